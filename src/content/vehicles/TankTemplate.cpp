#include "content/vehicles/TankTemplate.h"

#include <string>

#include "content/Layers.h"
#include "content/effects/ParticleLooks.h"
#include "content/vehicles/VehicleParts.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "vehicles/camera/kx_VehicleCameraRig.h"
#include "vehicles/kx_VehicleCollision.h"
#include "vehicles/kx_VehicleHealth.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_VehicleSeats.h"
#include "vehicles/seats/kx_VehicleTriggersManager.h"
#include "vehicles/sync/kx_TankSyncer.h"
#include "vehicles/sync/kx_VehicleTransformView.h"
#include "vehicles/tank/kx_ParticlePlayer.h"
#include "vehicles/tank/kx_TankAudio.h"
#include "vehicles/tank/kx_TankCannon.h"
#include "vehicles/tank/kx_TankController.h"
#include "vehicles/tank/kx_TankFX.h"
#include "vehicles/tank/kx_TankInput.h"
#include "vehicles/tank/kx_TankInteriorCamera.h"
#include "vehicles/tank/kx_TankProjectile.h"
#include "vehicles/tank/kx_TankTrack.h"
#include "vehicles/tank/kx_TankTurret.h"
#include "weapons/fx/kx_ParticleFader.h"

using namespace engine;
using namespace content::vehicles::parts;
namespace V = Vantor::Runtime::Vehicles;

namespace content::vehicles {

namespace {

constexpr float kWheelRadius = 0.4f;
constexpr float kTrackX = 1.35f;
constexpr float kWheelY = 0.5f;
const float kWheelZ[6] = {-2.25f, -1.35f, -0.45f, 0.45f, 1.35f, 2.25f};

// One track: six road wheels (collider, drawn wheel, the track's bone over it) and the track
// band drawn with a material of its own, whose texture scrolls as the tank moves.
V::kx_TankTrack* BuildTrack(GameObject& root, GameObject& model, bool right) {
    const float x = right ? kTrackX : -kTrackX;
    GameObject* object = Child(root, right ? "Right Track" : "Left Track", {x, 0, 0});
    auto* track = object->AddComponent<V::kx_TankTrack>();
    track->isRightTrack = right;
    GameObject* band = Child(model, right ? "Right Track Band" : "Left Track Band", {x, kWheelY, 0});
    GameObject* bones = Child(*band, "Bones");
    GameObject* bandModel = Paint(*band, {0.6f, 0.9f, 5.6f}, Color(0.12f, 0.12f, 0.1f, 1));
    auto material = Material::Create("Standard");
    material->SetName("Track Band");
    material->SetColor(Color(0.12f, 0.12f, 0.1f, 1));
    material->SetMainTextureScale(Vector2(1, 6));
    auto* renderer = bandModel->GetComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    track->caterpillaMotion.trackMesh = renderer;
    for (int i = 0; i < 6; ++i) {
        const Vector3 at(x, kWheelY, kWheelZ[i]);
        GameObject* w = Child(root, std::string(right ? "Right" : "Left") + " Wheel " + std::to_string(i + 1), at);
        w->SetLayer(layers::kVehicle);
        auto* wheel = w->AddComponent<WheelCollider>();
        wheel->SetRadius(kWheelRadius);
        wheel->SetSuspensionDistance(0.25f);
        wheel->SetMass(60);
        JointSpring spring;
        spring.spring = 90000;
        spring.damper = 9000;
        wheel->SetSuspensionSpring(spring);
        GameObject* drawn = Child(model, w->name() + " Model", at);
        Paint(*drawn, {0.3f, 0.8f, 0.8f}, Color(0.2f, 0.22f, 0.18f, 1));
        GameObject* bone = Child(*bones, "Bone " + std::to_string(i + 1), {0, -kWheelRadius, kWheelZ[i]});
        V::kx_TrackWheel record;
        record.WheelCollider = wheel;
        record.WheelModel = drawn->transform();
        record.TrackBone = bone->transform();
        track->Wheels.push_back(record);
    }
    return track;
}

// The turret on the hull, the cannon on the turret, the interior camera in the turret.
V::kx_TankTurret* BuildTurret(GameObject& root, GameObject& model, const Color& paint) {
    auto* turret = root.AddComponent<V::kx_TankTurret>();
    GameObject* pivot = Child(root, "Turret Pivot", {0, 1.55f, -0.2f});
    Paint(*pivot, {2.2f, 0.8f, 2.6f}, paint)->transform()->SetLocalPosition({0, 0.4f, 0});
    GameObject* cannon = Child(*pivot, "Cannon Pivot", {0, 0.45f, 1.1f});
    Paint(*cannon, {0.25f, 0.25f, 3.0f}, paint * 0.8f)->transform()->SetLocalPosition({0, 0, 1.5f});
    turret->turretPivot = pivot->transform();
    turret->cannonPivot = cannon->transform();
    turret->firePoint = Child(*cannon, "Fire Point", {0, 0, 3.3f})->transform();
    turret->barrelLookAt = Child(*cannon, "Barrel Look At", {0, 0, 60})->transform();

    GameObject* inside = Child(*pivot, "Interior Camera", {0, 0.95f, 0.3f});
    inside->SetTag("MainCamera");
    auto* camera = inside->AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->depth = 3;
    camera->cullingMask &= ~layers::Bit(layers::kMiniMap);
    auto* interior = inside->AddComponent<V::kx_TankInteriorCamera>();
    interior->cameraReference = camera;
    interior->tankTurret = turret;
    // Looks a little up and down from the turret; the turret's own sides lower the top a little.
    interior->pitchClamp = {-15, 8};
    interior->pitchClampAngleModifier = AnimationCurve();
    interior->pitchClampAngleModifier.AddKey(0, 0);
    interior->pitchClampAngleModifier.AddKey(90, 3);
    interior->pitchClampAngleModifier.AddKey(180, 0);
    interior->pitchClampAngleModifier.AddKey(270, 3);
    interior->pitchClampAngleModifier.AddKey(360, 0);
    turret->interiorCamera = interior;
    // Off until the driver switches to it.
    inside->SetActive(false);
    // The turret's box on the hull (round enough that it needs not turn with the turret).
    BodyBox(root, model, "Turret", {0, 1.95f, -0.2f}, {2.2f, 0.8f, 2.2f}, paint);
    return turret;
}

void BuildTank(GameObject& root) {
    using Target = V::kx_VehicleSeatTrigger::TriggerTarget;
    auto* view = root.AddComponent<net::NetworkView>();
    view->ownershipTransfer = net::OwnershipOption::Takeover;
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(8000);
    root.SetLayer(layers::kVehicle);
    root.AddComponent<AudioSource>()->playOnAwake = false;

    const Color paint(0.32f, 0.38f, 0.24f, 1);
    GameObject* model = Child(root, "Vehicle Model");
    BodyBox(root, *model, "Hull", {0, 1.05f, 0}, {2.6f, 1.0f, 6.0f}, paint);

    auto* tank = root.AddComponent<V::kx_TankController>();
    tank->leftTrack = BuildTrack(root, *model, false);
    tank->rightTrack = BuildTrack(root, *model, true);
    tank->centerOfMass = {0, 0.6f, 0};
    // Values that drive: with the model's own (a cap of 1) the tank would creep at 0.75 m/s.
    tank->maxAcceleration = 6;   // 4.5 m/s on level ground
    tank->accelerationStep = 3;  // full speed in about 1.5 s
    tank->angularTorque = 12;    // tripled: about 50 degrees a second on the spot

    V::kx_TankTurret* turret = BuildTurret(root, *model, paint);
    auto* cannon = root.AddComponent<V::kx_TankCannon>();
    cannon->ShellTemplate = kTankShell;
    cannon->recoilForce = 400;  // a slight rock of the hull (the barrel kicks back visibly)
    cannon->barrelKickbackPosition = turret->cannonPivot->localPosition() + Vector3(0, 0, -0.35f);
    // What the view's ray aims at: the world and the other players' bodies; not the tank's own body nor
    // the local player's (the driver sits inside: a shot at it would burst in the tank).
    cannon->hittableLayers =
        layers::Bit(layers::kDefault) | layers::Bit(layers::kEnvironment) | layers::Bit(layers::kRemotePlayer);
    GameObject* barrel = turret->firePoint->gameObject();
    auto* barrelAudio = barrel->AddComponent<AudioSource>();
    barrelAudio->playOnAwake = false;
    barrelAudio->spatialBlend = 1;
    barrelAudio->maxDistance = 300;
    cannon->barrelSource = barrelAudio;
    cannon->shotSound = AudioClip::Create("Tank Shot", 1.2f);

    auto* input = root.AddComponent<V::kx_TankInput>();
    input->tankController = tank;
    input->tankTurret = turret;
    input->tankCannon = cannon;

    // Dust behind the tracks.
    auto* fx = root.AddComponent<V::kx_TankFX>();
    fx->tank = tank;
    for (float x : {-kTrackX, kTrackX}) {
        GameObject* dust = Child(root, x < 0 ? "Left Dust" : "Right Dust", {x, 0.2f, -3.0f});
        GameObject* system = Child(*dust, "Particles");
        auto* particles = system->AddComponent<ParticleSystem>();
        content::effects::Cloud(*particles, Color(0.6f, 0.52f, 0.4f, 0.5f), 0.9f, 10, 1.5f);
        particles->main().playOnAwake = false;
        auto* player = dust->AddComponent<kx_ParticlePlayer>();
        player->emissionRate = 14;
        fx->onMoveParticles.emplace_back(player);
    }
    auto* engineAudio = root.AddComponent<V::kx_TankAudio>();
    engineAudio->lowAccelClip = AudioClip::Create("Tank Engine Low Accel", 1.8f);
    engineAudio->lowDecelClip = AudioClip::Create("Tank Engine Low Decel", 1.8f);
    engineAudio->highAccelClip = AudioClip::Create("Tank Engine High Accel", 1.4f);
    engineAudio->highDecelClip = AudioClip::Create("Tank Engine High Decel", 1.4f);
    engineAudio->maxRolloffDistance = 150;

    GameObject* smoke = Child(root, "Damage Smoke", {0, 1.8f, -2.4f});
    auto* smokeParticles = smoke->AddComponent<ParticleSystem>();
    content::effects::Cloud(*smokeParticles, Color(0.2f, 0.2f, 0.2f, 0.6f), 1.4f, 12, 2.5f);
    auto* health = root.AddComponent<V::kx_VehicleHealth>();
    health->vehicleModel = model;
    health->damageParticle = smokeParticles;
    health->respawnOnDamage = true;
    auto* collision = root.AddComponent<V::kx_VehicleCollision>();
    collision->CollisionAudio = AudioClip::Create("Tank Impact", 0.5f);

    // The driver sits hidden inside; one passenger rides on top of the turret and can shoot.
    auto* seats = root.AddComponent<V::kx_VehicleSeats>();
    seats->seats = {Seat({0.6f, 2.35f, -1.6f}, {0, 0, 0}, {3.2f, 0, -1.6f}, true, false)};

    auto* manager = root.AddComponent<V::kx_VehicleManager>();
    manager->vehicle = tank;
    manager->driverSeat = Seat({-0.5f, 0.6f, 1.2f}, {0, 0, 0}, {-3.2f, 0, 1.2f}, false, true);
    manager->vehicleScripts = {Ref<Behaviour>(input)};
    manager->rigidbody = body;

    auto* syncer = root.AddComponent<V::kx_TankSyncer>();
    syncer->tankController = tank;
    syncer->tankTurret = turret;
    syncer->vehicleManager = manager;
    // The driver's input first, then the pose, then the tracks' motion and the turret.
    view->AddObserved(manager);
    view->AddObserved(root.AddComponent<V::kx_VehicleTransformView>());
    view->AddObserved(syncer);

    GameObject* triggers = Child(root, "Triggers");
    auto* switcher = triggers->AddComponent<V::kx_VehicleTriggersManager>();
    auto* area = Trigger(*triggers, "Area", {0, 1, 0}, {10, 3, 12}, Target::Area, 0);
    area->triggerManager = switcher;
    switcher->areaTrigger = area;
    Trigger(*triggers, "Driver Hatch", {-2.1f, 1, 1.2f}, {1.2f, 2, 1.6f}, Target::Driver, 0)->rayDetection = true;
    Trigger(*triggers, "Top Hatch", {2.1f, 1, -1.6f}, {1.2f, 2, 1.6f}, Target::Passenger, 0);

    GameObject* rig = Child(root, "Camera Rig");
    auto* cameraRig = rig->AddComponent<V::kx_VehicleCameraRig>();
    // A nearly level view: the view's ray (which the cannon aims along) meets the ground far ahead.
    cameraRig->LookAtTarget = Child(*rig, "Look At", {0, 3.4f, 0})->transform();
    cameraRig->CameraPosition = Child(*rig, "Camera Position", {0, 4.3f, -9.5f})->transform();
    auto settings = std::make_shared<V::kx_VehicleCameraSettings>();
    settings->Distance = 9;
    settings->YawLimit = 175;  // the turret turns all round after the view
    settings->PitchLimit = 20;
    settings->FieldOfView = 60;
    cameraRig->customCameraSettings = settings;
    cameraRig->SetCameraLookAtTarget();
}

void BuildShell(GameObject& root) {
    root.SetTag("Projectile");
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(5);  // 100 m/s from the cannon's impulse
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    root.AddComponent<SphereCollider>()->SetRadius(0.12f);
    Paint(root, {0.18f, 0.18f, 0.4f}, Color(0.25f, 0.2f, 0.1f, 1));
    auto* shell = root.AddComponent<V::kx_TankProjectile>();
    shell->explosionTemplate = kTankExplosion;
    GameObject* trail = Child(root, "Trail");
    auto* smoke = trail->AddComponent<ParticleSystem>();
    content::effects::Cloud(*smoke, Color(0.85f, 0.85f, 0.85f, 0.45f), 0.35f, 60, 0.6f);
    auto* fader = trail->AddComponent<Vantor::Runtime::Misc::kx_ParticleFader>();
    fader->Emission = 60;
    shell->trailFader = fader;
}

}  // namespace

void RegisterTankTemplates() {
    // Kept inactive like the car: the map names the copy and gives it its view id first.
    Templates::Register(kTank, BuildTank, TemplateOptions{false});
    Templates::Register(kTankShell, BuildShell);
}

}  // namespace content::vehicles
