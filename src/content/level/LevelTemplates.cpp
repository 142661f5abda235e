/*
 * Registers the builders for the level's pick-ups, the drop caller and the supply delivery, each
 * under a template name. A builder receives a root object and adds the colliders, box models and
 * components to it. The six pick-ups share one function and differ in item class, colour and
 * whether they respawn. RegisterLevelTemplates has to run before any of these names is
 * instantiated.
 */
#include "content/level/LevelTemplates.h"

#include "content/maps/MapLevel.h"
#include "match/level/kx_DropCaller.h"
#include "match/level/kx_DropDelivery.h"
#include "match/level/kx_ItemFloater.h"
#include "match/level/kx_Pickups.h"
#include "platform/animation/Animator.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace content::level {

namespace {

// Makes a new material on each call, so recolouring one object leaves the others alone.
std::shared_ptr<Material> Tint(const char* name, const Color& c) {
    auto m = Material::Create("Standard");
    m->SetName(name);
    m->SetColor(c);
    return m;
}

constexpr float kBeamWidth = 0.12f;

// kMedical is also a switch: Pickup compares its colour with it to decide on the cross, so another
// item given this colour would get a cross too.
const Color kArmor(0.2f, 0.55f, 1.0f, 1), kMedical(0.8f, 0.15f, 0.15f, 1), kAmmo(0.85f, 0.7f, 0.2f, 1);

// A box drawn at the object's scale.
GameObject* Model(GameObject& parent, const char* name, const Vector3& localPosition, const Vector3& size,
                  const std::shared_ptr<Material>& material) {
    // The layer is copied from the parent at this moment, so a builder that wants a special layer
    // sets it on the root first. Position and size are local, so a model placed under another
    // model is scaled by it.
    GameObject* model = GameObject::Create(name);
    model->transform()->SetParent(parent.transform(), false);
    model->transform()->SetLocalPosition(localPosition);
    model->transform()->SetLocalScale(size);
    model->SetLayer(parent.layer());
    model->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    model->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return model;
}

// The trigger, the floating model and the item itself.
template <class Item>
Item* Pickup(GameObject& root, const Color& colour, bool respawns) {
    root.SetLayer(Layers::IgnoreRaycast);
    auto* trigger = root.AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    // A height of 1.6 centred at 0.8 reaches from the root's origin upwards, so the root belongs
    // at ground level.
    trigger->SetSize({1.2f, 1.6f, 1.2f});
    trigger->SetCenter({0, 0.8f, 0});
    GameObject* model = Model(root, "Model", {0, 0.5f, 0}, {0.5f, 0.35f, 0.5f}, Tint(root.name().c_str(), colour));
    if (colour == kMedical) {
        // A white cross on the kit's lid and sides.
        auto cross = Tint("Medical Cross", Color(0.95f, 0.95f, 0.95f, 1));
        // Sizes here are shares of the kit's box. The height 1.05 * 0.35 is about 0.368, which
        // with the small lift stands roughly 0.016 above the lid, so the two surfaces do not
        // flicker against each other.
        Model(*model, "Cross Bar", {0, 0.02f, 0}, {0.8f, 1.05f, 0.24f}, cross);
        Model(*model, "Cross Post", {0, 0.02f, 0}, {0.24f, 1.05f, 0.8f}, cross);
    }
    // The floater moves the model and not the root, so the trigger stays where it is and the cross
    // travels with the kit.
    auto* floater = model->AddComponent<Vantor::kx_ItemFloater>();
    floater->amount = 0.15f;
    floater->speed = 1.2f;
    floater->canRotate = true;
    floater->rotateSpeed = 45;
    auto* item = root.AddComponent<Item>();
    item->autoRespawn = respawns;
    return item;
}

void BuildDelivery(GameObject& root) {
    auto* delivery = root.AddComponent<Vantor::kx_DropDelivery>();
    // The marker: a thin, translucent beam from the drop point up to the falling package.
    auto* line = root.AddComponent<LineRenderer>();
    // Points are relative to the root, so the beam moves with the delivery.
    line->useWorldSpace = false;
    line->SetPositionCount(2);
    line->startWidth = line->endWidth = kBeamWidth;
    line->startColor = Color(1, 0.6f, 0.1f, 0.55f);
    line->endColor = Color(1, 0.6f, 0.1f, 0.05f);
    // The line's alpha falls from 0.55 to 0.05 along its length, which shows only with a material
    // that blends.
    auto beam = Material::Create("Unlit/Transparent");
    beam->SetName("Supply Beam");
    line->SetSharedMaterial(beam);
    // The package starts 500 units above the drop point, and the delivery gets its transform as
    // PackageHolder. Its scale of 1 leaves the label's offset undistorted: 1.5 up is 1 unit above
    // the box's top.
    GameObject* package = Model(root, "Package", {0, 500, 0}, {1, 1, 1}, Tint("Supply Package", Color(0.3f, 0.4f, 0.2f, 1)));
    delivery->PackageHolder = package->transform();
    // A cube flattened to 0.02 and raised by 0.02, so it lies between 0.01 and 0.03 above the
    // ground and does not flicker against it.
    GameObject* circle = Model(root, "Circle", {0, 0.02f, 0}, {1, 0.02f, 1}, Tint("Supply Circle", Color(1, 0.6f, 0, 0.6f)));
    auto* animator = circle->AddComponent<Animator>();
    // Added disabled, so the circle is not animated until something enables it.
    animator->SetEnabled(false);
    delivery->CircleTransform = circle->transform();
    // The time left, over the package.
    GameObject* label = GameObject::Create("Time");
    label->transform()->SetParent(package->transform(), false);
    label->transform()->SetLocalPosition({0, 1.5f, 0});
    label->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
    GameObject* text = ui::CreateUIObject("Text", label);
    delivery->TimeText = text->AddComponent<ui::Text>();
}

}  // namespace

// Lists the six pick-ups only, not the drop caller or the delivery. A new pick-up has to be added
// here as well as registered below.
std::vector<std::string> NetworkItemTemplates() {
    return {content::maps::kArmorKitTemplate, content::maps::kMedicalKitTemplate, content::maps::kAmmoBoxTemplate,
            kSupplyArmorKit, kSupplyMedicalKit, kSupplyAmmoBox};
}

void RegisterLevelTemplates() {
    Templates::Register(content::maps::kArmorKitTemplate,
                        [](GameObject& root) { Pickup<Vantor::kx_ArmorKit>(root, kArmor, true); });
    Templates::Register(content::maps::kMedicalKitTemplate,
                        [](GameObject& root) { Pickup<Vantor::kx_MedicalKit>(root, kMedical, true); });
    Templates::Register(content::maps::kAmmoBoxTemplate,
                        [](GameObject& root) { Pickup<Vantor::kx_Ammo>(root, kAmmo, true); });
    // The supply versions pass false, so unlike the map's own kits they do not respawn.
    Templates::Register(kSupplyArmorKit, [](GameObject& root) { Pickup<Vantor::kx_ArmorKit>(root, kArmor, false); });
    Templates::Register(kSupplyMedicalKit,
                        [](GameObject& root) { Pickup<Vantor::kx_MedicalKit>(root, kMedical, false); });
    Templates::Register(kSupplyAmmoBox, [](GameObject& root) { Pickup<Vantor::kx_Ammo>(root, kAmmo, false); });
    Templates::Register(kDropCaller, [](GameObject& root) {
        root.SetLayer(Layers::IgnoreRaycast);
        // Unlike the pick-ups' boxes this collider is not made a trigger, so together with the
        // Rigidbody the caller can land on and rest against surfaces.
        root.AddComponent<SphereCollider>()->SetRadius(0.12f);
        root.AddComponent<Rigidbody>();
        root.AddComponent<Vantor::kx_DropCaller>();
        Model(root, "Model", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, Tint("Drop Caller", Color(1, 0.2f, 0.2f, 1)));
    });
    Templates::Register(kSupplyDelivery, BuildDelivery);
}

}  // namespace content::level
