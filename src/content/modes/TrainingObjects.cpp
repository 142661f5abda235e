/*
 * Sets up target practice from a map's target and drone entries. BuildTrainingRange makes one
 * range object whose manager is shared by all targets, then creates the drones from a template and
 * gives each its own firing values. The templates must be registered before that call, because
 * drones are made by name and their builder looks up the bullet template. The manager also gets
 * the score text it writes to, which lives on a separate HUD canvas.
 */
#include "content/modes/TrainingObjects.h"

#include <memory>
#include <string>

#include "content/Layers.h"
#include "content/effects/ParticleLooks.h"
#include "content/ui/Widgets.h"
#include "modes/training/DroneShooter.h"
#include "modes/training/zt_TargetController.h"
#include "modes/training/zt_TargetManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;

namespace content::modes {

namespace {

// One size for the colliders of all targets: wide and tall but thin, so a target is meant to be
// hit from the front or back.
const Vector3 kTargetSize(1.0f, 1.8f, 0.2f);

std::shared_ptr<Material> Paint(const char* name, const Color& color) {
    auto material = Material::Create("Standard");
    material->SetName(name);
    material->SetColor(color);
    return material;
}

// The scale sits on the Body child and not on the root, so the fire point's offset is not squashed
// with it. The firing values are not set here, since they differ per drone and come from the map.
void BuildTrainingDrone(GameObject& root) {
    GameObject* body = Child(&root, "Body");
    body->transform()->SetLocalScale({0.8f, 0.25f, 0.8f});
    body->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(Paint("Drone Body", Color(0.2f, 0.22f, 0.25f, 1)));
    GameObject* firePoint = Child(&root, "Fire Point");
    // The body is 0.8 deep, so its front is at 0.4 and shots start 0.1 ahead of it.
    firePoint->transform()->SetLocalPosition({0, 0, 0.5f});
    GameObject* muzzle = Child(firePoint, "Muzzle");
    content::effects::MuzzleFlash(*muzzle->AddComponent<ParticleSystem>());
    root.AddComponent<AudioSource>()->playOnAwake = false;
    auto* shooter = root.AddComponent<Vantor::DroneShooter>();
    // Looked up by name while the drone is being built, so the bullet has to be registered by
    // then.
    shooter->bulletTemplate = Templates::Get(kDroneBullet);
    shooter->firePoint = firePoint->transform();
    // The shooter gets the muzzle object itself, not its particle system. As a child of the fire
    // point it moves and turns with it.
    shooter->weaponVFX = muzzle;
    shooter->shootSFX = AudioClip::Create("drone_shot", 0.2f);
}

// The root can be scaled directly because it has no children. There is no collider or damage here;
// speed and lifetime belong to the drone that fires it.
void BuildDroneBullet(GameObject& root) {
    root.transform()->SetLocalScale({0.15f, 0.15f, 0.15f});
    root.AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Sphere));
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(Paint("Drone Bullet", Color(1.0f, 0.55f, 0.1f, 1)));
}

// Makes the range object first, since every target is parented to it and reports to its manager.
// The hit sound's source is on the same object, so one source serves all targets.
Vantor::zt_TargetManager* BuildRange(const std::vector<maps::MapTarget>& targets) {
    GameObject* range = GameObject::Create(kRangeObject);
    auto* hits = range->AddComponent<AudioSource>();
    hits->playOnAwake = false;
    hits->clip = AudioClip::Create("target_hit", 0.15f);
    auto* manager = range->AddComponent<Vantor::zt_TargetManager>();
    // Shared by all targets, so a colour change made on the material itself shows on the whole
    // range.
    const auto material = Paint("Target", Color(0.85f, 0.2f, 0.15f, 1));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const maps::MapTarget& entry = targets[i];
        GameObject* target = GameObject::Create("Target " + std::to_string(i + 1));
        target->transform()->SetParent(range->transform());
        // A world pose, as the map states it. It follows the parenting so that it is not shifted
        // by it.
        target->transform()->SetPositionAndRotation(entry.position, Quaternion::Euler(entry.rotation));
        target->SetTag("Target");
        target->SetLayer(layers::kDefault);
        target->AddComponent<BoxCollider>()->SetSize(kTargetSize);
        target->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        auto* controller = target->AddComponent<Vantor::zt_TargetController>();
        // The map's axis number is used directly as the enum's value, so the numbering in map
        // files and the order of the enumerators have to stay the same.
        controller->direction = static_cast<Vantor::zt_TargetController::Direction>(entry.axis);
        controller->nearestPoint = entry.nearestPoint;
        controller->farestPoint = entry.farestPoint;
        controller->spTargetManager = manager;
    }

    // The score on the HUD, under the room's name and mode at the top left.
    GameObject* hud = GameObject::Create("Range HUD");
    hud->AddComponent<ui::Canvas>();
    ScaleAsTheHud(hud);
    // The backing runs from x 60 to 260. The caption covers 70 to 160 and the value 170 to 260,
    // and both are 28 high in a 36 high box, with 4 left above and below.
    Fill(Place(Child(hud, "Range Score"), Vector2(0, 1), Vector2(60, -121), Vector2(200, 36)), Color(0, 0, 0, 0.45f));
    Place(Label(hud, "Range Score Caption", "SCORE")->gameObject(), Vector2(0, 1), Vector2(70, -125), Vector2(90, 28));
    ui::Text* score = Label(hud, "Range Score Value", "0");
    Place(score->gameObject(), Vector2(0, 1), Vector2(170, -125), Vector2(90, 28));
    // The manager writes the score through this pointer, so the label must last as long as the
    // range does.
    manager->scoreValue = score;
    return manager;
}

}  // namespace

// Targets and drones are independent: a map with drones alone gets no range object and no score
// display.
void BuildTrainingRange(const maps::MapFile& map) {
    if (map.targets.empty() && map.drones.empty()) return;
    if (!map.targets.empty()) BuildRange(map.targets);
    int drones = 0;
    for (std::size_t i = 0; i < map.drones.size(); ++i) {
        const maps::MapDrone& entry = map.drones[i];
        GameObject* drone = Templates::Instantiate(kTrainingDrone, entry.position, Quaternion::Euler(entry.rotation));
        // A drone that could not be created is skipped, and the rest are still made.
        if (!drone) continue;
        // Numbered by place in the map, not by success: if the second of three fails, the others
        // are named 1 and 3 and the log counts 2.
        drone->SetName(std::string(kTrainingDrone) + " " + std::to_string(i + 1));
        auto* shooter = drone->GetComponent<Vantor::DroneShooter>();
        // Set on this instance after it is made, so the template and the other drones keep their
        // own values.
        shooter->fireRate = entry.fireRate;
        shooter->bulletSpeed = entry.bulletSpeed;
        shooter->bulletLifetime = entry.bulletLifetime;
        ++drones;
    }
    Debug::LogFormat("Range: {0} targets, {1} drones", map.targets.size(), drones);
}

// The bullet goes first because the drone's builder fetches it by name.
void RegisterTrainingTemplates() {
    Templates::Register(kDroneBullet, BuildDroneBullet);
    Templates::Register(kTrainingDrone, BuildTrainingDrone);
}

}  // namespace content::modes
