/*
 * Fills the objects of the kill-streak abilities, one builder per template name.
 * RegisterAbilityObjects ties names to builders, and a builder gets the root object and hangs
 * parts and components on it. The templates refer to one another by name: the helicopter executer
 * names the helicopter, and the missile names its explosion. The small helpers Part and Paint make
 * the visible shapes, while colliders, sounds and behaviour go on the root or on dedicated child
 * objects. Inside a builder the order matters where one component needs another, as with the
 * helicopter's network view.
 */
#include "content/modes/AbilityObjects.h"

#include <memory>
#include <string>

#include "content/Layers.h"
#include "content/effects/ParticleLooks.h"
#include "content/ui/Widgets.h"
#include "match/hud/kx_ClampIcon.h"
#include "modes/killstreaks/kx_HelicopterSupport.h"
#include "modes/killstreaks/kx_HelicopterSupportAI.h"
#include "modes/killstreaks/kx_Missile.h"
#include "modes/killstreaks/kx_MissileGust.h"
#include "modes/killstreaks/kx_UAV.h"
#include "weapons/projectiles/kx_ExplosionDamage.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
namespace KS = Vantor::Addon::KillStreak;

namespace content::modes {

namespace {

// Parents first and places second, so position and scale are read in the parent's space. The part
// gets a mesh and a material but no collider: it is seen, and contact is left to whatever the root
// carries, such as the missile's sphere.
GameObject* Part(GameObject* parent, const char* name, const Vector3& at, const Vector3& scale,
                 const std::shared_ptr<Material>& material, PrimitiveType shape = PrimitiveType::Cube) {
    GameObject* part = GameObject::Create(name);
    part->transform()->SetParent(parent->transform(), false);
    part->transform()->SetLocalPosition(at);
    part->transform()->SetLocalScale(scale);
    part->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(shape));
    part->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return part;
}

// Every call makes a new material. Parts meant to share one must be given the same pointer, as the
// helicopter's cabin and tail are.
std::shared_ptr<Material> Paint(const std::string& name, const Color& colour) {
    auto m = Material::Create("Standard");
    m->SetName(name);
    m->SetColor(colour);
    return m;
}

// The strike's pointer: a red ring with a dot, 32 pixels, pointing at (10, 10).
std::shared_ptr<Texture2D> StrikeCursor() {
    // Drawn on the first call and kept for the life of the thread, so later executers get the same
    // texture. A change to its pixels would show in all of them.
    thread_local std::shared_ptr<Texture2D> picture;
    if (picture) return picture;
    constexpr int kSide = 32;
    picture = Texture2D::Create(kSide, kSide);
    picture->SetName("strike_cursor");
    const Vector2 centre(10, kSide - 1 - 10);  // rows count from the bottom
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float d = Vector2::Distance(Vector2(static_cast<float>(x), static_cast<float>(y)), centre);
            // Distance from the centre (10, 21) picks the pixel: (10, 21) is at 0 and belongs to
            // the dot, (15, 21) is at 5 and stays transparent, (18, 21) is at 8 and belongs to the
            // ring.
            const bool ink = d < 2.0f || (d > 7.0f && d < 9.5f);
            picture->SetPixel(x, y, ink ? Color(1, 0.15f, 0.1f, 1) : Color(0, 0, 0, 0));
        }
    picture->Apply();
    return picture;
}

// Puts the strike logic and the icon clamp on the root and the mark on a canvas of its own below
// it. The strike holds the clamp and the clamp holds the mark's rectangle, so the mark has to
// exist before the clamp is wired. Both start switched off.
void BuildMissileGustExecuter(GameObject& root) {
    auto* strike = root.AddComponent<KS::kx_MissileGust>();
    strike->cursorIcon = StrikeCursor();
    // The chosen point's mark, kept on the screen's edge while the point is off it.
    GameObject* canvasObject = GameObject::Create("Strike Mark");
    canvasObject->transform()->SetParent(root.transform(), false);
    canvasObject->AddComponent<ui::Canvas>()->sortingOrder = 5;
    ui::Image* mark = widgets::Picture(canvasObject, "Mark", widgets::Rect::UI);
    mark->raycastTarget = false;
    widgets::Shape(mark->gameObject(), ui::BuiltinSprites::kRoundedFrame, Color(1, 0.2f, 0.1f, 0.9f));
    ui::RectTransform::Of(mark->gameObject())->SetSizeDelta(Vector2(36, 36));
    auto* clamp = root.AddComponent<Vantor::kx_ClampIcon>();
    clamp->icon = ui::RectTransform::Of(mark->gameObject());
    clamp->SetEnabled(false);  // until the point is chosen
    mark->gameObject()->SetActive(false);
    strike->clampIcon = clamp;
}

// The root carries the physics and the capsule is only its look. Continuous dynamic detection
// sweeps the body between steps, which keeps a fast missile from passing through thin geometry in
// one step. The blast is linked by template name, so that name must be registered by the time the
// missile uses it.
void BuildMissile(GameObject& root) {
    root.SetTag("Projectile");
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(50);
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    root.AddComponent<SphereCollider>()->SetRadius(0.4f);
    Part(&root, "Body", {0, 0, 0}, {0.4f, 1.6f, 0.4f}, Paint("Missile", Color(0.35f, 0.37f, 0.33f, 1)),
         PrimitiveType::Capsule);
    auto* missile = root.AddComponent<KS::kx_Missile>();
    missile->explosionTemplate = kMissileExplosion;
}

// A missile's blast: wider and harder than a launcher rocket's.
void BuildMissileExplosion(GameObject& root) {
    root.AddComponent<AudioSource>()->playOnAwake = false;
    content::effects::Blast(*root.AddComponent<ParticleSystem>(), Color(1.0f, 0.5f, 0.1f, 0.9f), 2.0f, 60, true);
    auto* blast = root.AddComponent<Vantor::kx_ExplosionDamage>();
    blast->explosionDamage = 150;
    blast->explosionRadius = 10;
    blast->DisappearIn = 3;
    // As every blast: players through the player pass, bots through their boxes.
    const int hitBoxes = Layers::Bit(LayerMask::NameToLayer("Player"));
    // The player layer's bit is cleared here and given to botLayers alone, so the two masks share
    // no layer and a bot's box is not found by both.
    blast->detectLayers = Layers::DefaultRaycastLayers & ~hitBoxes;
    blast->botLayers = hitBoxes;
    blast->shakerKey = "explosion";
}

// A sound that cleans up after itself: the clip is made with a length of 2.5 and the object is
// destroyed after 3, which leaves half a second so the end is not cut off.
void BuildIncomingMissile(GameObject& root) {
    auto* source = root.AddComponent<AudioSource>();
    source->clip = AudioClip::Create("missile_incoming", 2.5f);
    source->playOnAwake = true;
    Destroy(&root, 3);
}

// Body and rotor are separate unscaled children, so their parts keep the sizes written here and
// the AI can turn the rotor without turning the hull.
void BuildHelicopter(GameObject& root) {
    // The network view first: the helicopter registers its calls on it when it wakes.
    auto* view = root.AddComponent<net::NetworkView>();
    const auto hull = Paint("Helicopter", Color(0.2f, 0.24f, 0.2f, 1));
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(root.transform(), false);
    Part(body, "Cabin", {0, 0, 0}, {2.2f, 2, 4.5f}, hull);
    // With a unit cube the tail runs from z -7 to -2 and the cabin's back is at -2.25, so the two
    // overlap by 0.25 and show no gap.
    Part(body, "Tail", {0, 0.3f, -4.5f}, {0.5f, 0.5f, 5}, hull);
    GameObject* rotor = GameObject::Create("Rotor");
    rotor->transform()->SetParent(root.transform(), false);
    rotor->transform()->SetLocalPosition({0, 1.3f, 0});
    const auto blade = Paint("Rotor", Color(0.1f, 0.1f, 0.1f, 1));
    Part(rotor, "Blade A", {0, 0, 0}, {0.3f, 0.05f, 10}, blade);
    Part(rotor, "Blade B", {0, 0, 0}, {10, 0.05f, 0.3f}, blade);
    GameObject* muzzle = GameObject::Create("Fire Point");
    muzzle->transform()->SetParent(root.transform(), false);
    // Just outside the cabin, whose underside is at y -1 and whose nose is at z 2.25. A fire point
    // moved inside would start its shots within the hull.
    muzzle->transform()->SetLocalPosition({0, -1.3f, 2.4f});
    auto* fireSource = muzzle->AddComponent<AudioSource>();
    fireSource->playOnAwake = false;
    fireSource->loop = true;
    fireSource->spatialBlend = 1;
    auto* ai = root.AddComponent<KS::kx_HelicopterSupportAI>();
    ai->helixTransform = rotor->transform();
    ai->firePoint = muzzle->transform();
    ai->fireAudio = AudioClip::Create("helicopter_fire", 0.5f);
    fireSource->clip = ai->fireAudio;
    ai->helicopterMemeSound = AudioClip::Create("helicopter_arrival", 3.0f);
    // The map's own geometry blocks the sight; bodies and vehicles do not.
    ai->detectionLayers = Layers::Bit(layers::kDefault) | Layers::Bit(layers::kEnvironment);
    // Comes last because the view can observe the AI only once that component exists.
    view->AddObserved(ai);
}

}  // namespace

// Must run before anything asks for these objects by name. The order of the lines is free, as the
// builders that refer to other templates store just the name.
void RegisterAbilityObjects() {
    Templates::Register(kUAVExecuter, [](GameObject& root) { root.AddComponent<KS::kx_UAV>(); });
    Templates::Register(kMissileGustExecuter, BuildMissileGustExecuter);
    Templates::Register(kHelicopterExecuter, [](GameObject& root) {
        root.AddComponent<KS::kx_HelicopterSupport>()->helicopterTemplate = kHelicopter;
    });
    Templates::Register(kMissile, BuildMissile);
    Templates::Register(kMissileExplosion, BuildMissileExplosion);
    Templates::Register(kIncomingMissile, BuildIncomingMissile);
    Templates::Register(kHelicopter, BuildHelicopter);
}

}  // namespace content::modes
