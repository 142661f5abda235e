/*
 * Assembles the drivable car piece by piece as a template, and sets a map's vehicles into the
 * scene. Registration stores the builders under their names. Placement then wakes one copy per map
 * entry after naming and numbering it, lists it, and ends with one camera serving them all. Inside
 * the builder, components are wired by pointer, so each must exist before the one that refers to
 * it: body, controller and wheels, then input, seats and the manager that joins them.
 */
#include "content/vehicles/CarTemplate.h"

#include "content/vehicles/VehicleParts.h"
#include "content/vehicles/TankTemplate.h"

#include <string>

#include "content/Layers.h"
#include "content/effects/ParticleLooks.h"
#include "content/maps/MapLevel.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/camera/kx_VehicleCameraRig.h"
#include "vehicles/car/kx_CarAudio.h"
#include "vehicles/car/kx_CarController.h"
#include "vehicles/car/kx_CarInput.h"
#include "vehicles/car/kx_CarWheel.h"
#include "vehicles/kx_VehicleCollision.h"
#include "vehicles/kx_VehicleHealth.h"
#include "vehicles/kx_VehicleHitBox.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_VehicleSeatTrigger.h"
#include "vehicles/seats/kx_VehicleSeats.h"
#include "vehicles/seats/kx_VehicleTriggersManager.h"
#include "vehicles/sync/kx_VehicleTransformView.h"
#include "vehicles/zt_VehicleManager.h"

using namespace engine;
namespace V = Vantor::Runtime::Vehicles;
using namespace content::vehicles::parts;

namespace content::vehicles {

namespace {

// Positions are in the root's space, with +z the front and -x the left, as the wheel names show:
// "Wheel FL" stands at x -0.85, z 1.4. Solid parts hang from the root and the body's drawn twins
// from `model`.
void BuildCar(GameObject& root) {
    using Target = V::kx_VehicleSeatTrigger::TriggerTarget;
    auto* view = root.AddComponent<net::NetworkView>();
    view->ownershipTransfer = net::OwnershipOption::Takeover;
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(1200);
    // Low on purpose: 0.4 lies under the body box, whose lower face is at 0.85 - 0.35 = 0.5, which
    // helps the car stay upright in turns.
    body->SetCenterOfMass({0, 0.4f, 0});
    root.SetLayer(layers::kVehicle);

    const Color paint(0.85f, 0.65f, 0.15f, 1);
    GameObject* model = Child(root, "Vehicle Model");
    BodyBox(root, *model, "Body", {0, 0.85f, 0}, {2.0f, 0.7f, 4.2f}, paint);
    // An open car: the occupants (standing bodies without a sitting pose) show from the waist up
    // behind the windshield instead of through a roof.
    BodyBox(root, *model, "Windshield", {0, 1.5f, 0.85f}, {1.8f, 0.6f, 0.08f}, Color(0.3f, 0.35f, 0.4f, 1));

    auto* car = root.AddComponent<V::kx_CarController>();
    car->m_Rigidbody = body;
    // The same offset as set on the rigidbody above; change the two together.
    car->m_CentreOfMassOffset = {0, 0.4f, 0};
    // Values that drive: the driving model's own defaults (a torque of 1, no reverse, no brakes) barely move it.
    car->m_CarDriveType = V::CarDriveType::FourWheelDrive;
    car->m_FullTorqueOverAllWheels = 2400;
    car->m_ReverseTorque = 900;
    car->m_BrakeTorque = 6000;
    car->m_SpeedType = V::SpeedType::KPH;
    // Read in the unit of `m_SpeedType`, so 110 here is about 30.6 m/s. Changing the unit alone
    // would change the limit.
    car->m_Topspeed = 110;
    car->m_Downforce = 60;
    car->m_SlipLimit = 0.4f;
    // Positions and names are paired by index, and the same index picks the slot in the
    // controller's wheel and tyre arrays. Index 2 is the rear left wheel in all four, so a reorder
    // must touch both tables.
    const Vector3 wheelAt[4] = {{-0.85f, 0.5f, 1.4f}, {0.85f, 0.5f, 1.4f}, {-0.85f, 0.5f, -1.4f}, {0.85f, 0.5f, -1.4f}};
    const char* wheelNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = Child(root, wheelNames[i], wheelAt[i]);
        w->SetLayer(layers::kVehicle);
        auto* wheel = w->AddComponent<WheelCollider>();
        wheel->SetRadius(0.4f);
        wheel->SetSuspensionDistance(0.25f);
        wheel->SetMass(20);
        auto* carWheel = w->AddComponent<V::kx_CarWheel>();
        carWheel->wheelCollider = wheel;
        // The tyre's skid smoke, one puff per slipping step.
        GameObject* smoke = Child(*w, "Skid Smoke");
        auto* puffs = smoke->AddComponent<ParticleSystem>();
        content::effects::Cloud(*puffs, Color(0.8f, 0.8f, 0.8f, 0.5f), 0.6f, 0, 1.2f);
        carWheel->skidParticles = puffs;
        auto* skid = w->AddComponent<AudioSource>();
        skid->clip = AudioClip::Create("Tyre Skid", 0.8f);
        skid->loop = true;
        // The loop stays silent until something starts it, instead of screeching from the moment
        // the car wakes.
        skid->playOnAwake = false;
        skid->spatialBlend = 1;
        car->carWheels[static_cast<std::size_t>(i)] = carWheel;
        // The drawn tyre, placed at the wheel's pose every physics step.
        GameObject* tyre = Child(*model, std::string(wheelNames[i]) + " Tyre", wheelAt[i]);
        // The cube's 0.8 height and length are twice the collider's radius of 0.4, so the tyre
        // seems to touch the ground where the wheel does. A new radius needs a new size here.
        Paint(*tyre, {0.3f, 0.8f, 0.8f}, Color(0.08f, 0.08f, 0.08f, 1));
        car->m_WheelMeshes[static_cast<std::size_t>(i)] = tyre;
    }
    // The engine's four loops (low and high revs, on and off the throttle).
    auto* engineAudio = root.AddComponent<V::kx_CarAudio>();
    engineAudio->lowAccelClip = AudioClip::Create("Engine Low Accel", 1.6f);
    engineAudio->lowDecelClip = AudioClip::Create("Engine Low Decel", 1.6f);
    engineAudio->highAccelClip = AudioClip::Create("Engine High Accel", 1.2f);
    engineAudio->highDecelClip = AudioClip::Create("Engine High Decel", 1.2f);
    engineAudio->maxRolloffDistance = 120;
    auto* input = root.AddComponent<V::kx_CarInput>();
    input->car = car;
    // The smoke of a damaged engine, thickening below half health.
    GameObject* smoke = Child(root, "Damage Smoke", {0, 1.2f, 1.6f});
    auto* smokeParticles = smoke->AddComponent<ParticleSystem>();
    content::effects::Cloud(*smokeParticles, Color(0.2f, 0.2f, 0.2f, 0.6f), 1.2f, 12, 2.5f);
    auto* health = root.AddComponent<V::kx_VehicleHealth>();
    // The model carries only what is drawn of the body and tyres; hit boxes and wheel colliders
    // are outside it and are not affected by switching it off.
    health->vehicleModel = model;
    health->damageParticle = smokeParticles;
    // Depot's cars come back at their spawn pose 10 s after a wreck.
    health->respawnOnDamage = true;
    auto* collision = root.AddComponent<V::kx_VehicleCollision>();
    collision->CollisionAudio = AudioClip::Create("Car Impact", 0.4f);

    // An unscaled pivot 0.55 ahead of the driver's seat. Only the cube below it is flattened, so
    // the pivot can be turned without distorting anything.
    GameObject* wheel = Child(root, "Steering Wheel", {-0.4f, 1.35f, 0.45f});
    Paint(*wheel, {0.4f, 0.4f, 0.05f}, Color(0.1f, 0.1f, 0.1f, 1));

    // The exit points lie outside the seat triggers: a player who got out is not offered the seat again at once.
    auto* seats = root.AddComponent<V::kx_VehicleSeats>();
    // The order gives the passenger seat numbers used by the door triggers below: 0 front right, 1
    // rear left, 2 at the back, facing backwards through its 180 degree turn. For seat 0, the door
    // trigger ends at x 1.5 + 0.5 = 2.0 and the exit is at 2.7.
    seats->seats = {Seat({0.4f, 0.5f, -0.1f}, {0, 0, 0}, {2.7f, 0, -0.1f}, true, false),
                    Seat({-0.4f, 0.5f, -1.2f}, {0, 0, 0}, {-2.7f, 0, -1.4f}, true, false),
                    Seat({0.5f, 1.0f, -1.0f}, {0, 180, 0}, {0, 0, -4.0f}, true, false)};

    auto* manager = root.AddComponent<V::kx_VehicleManager>();
    manager->vehicle = car;
    // The driver's seat is kept apart from the list above, so passenger numbers start at 0 without
    // it. Unlike the passengers, the driver may not shoot.
    manager->driverSeat = Seat({-0.4f, 0.5f, -0.1f}, {0, 0, 0}, {-2.7f, 0, 0.2f}, false, true);
    manager->steerWheel.SteerWheel = wheel->transform();
    manager->vehicleScripts = {Ref<Behaviour>(input)};
    manager->rigidbody = body;
    // The driver's input first, the pose after it.
    view->AddObserved(manager);
    view->AddObserved(root.AddComponent<V::kx_VehicleTransformView>());

    GameObject* triggers = Child(root, "Triggers");
    auto* switcher = triggers->AddComponent<V::kx_VehicleTriggersManager>();
    // Wide enough to hold every door trigger and exit point: it reaches 4.5 to each side and 5.5
    // to front and back. It and the switcher refer to each other, so both links are set.
    auto* area = Trigger(*triggers, "Area", {0, 1, 0}, {9, 3, 11}, Target::Area, 0);
    area->triggerManager = switcher;
    switcher->areaTrigger = area;
    Trigger(*triggers, "Driver Door", {-1.5f, 1, 0.1f}, {1.0f, 2, 1.2f}, Target::Driver, 0)->rayDetection = true;
    // The last argument is the position in `seats->seats`; reordering that list without these
    // numbers would send a player to a seat away from the door used.
    Trigger(*triggers, "Front Passenger Door", {1.5f, 1, 0.1f}, {1.0f, 2, 1.2f}, Target::Passenger, 0);
    Trigger(*triggers, "Rear Door", {-1.5f, 1, -1.5f}, {1.0f, 2, 1.0f}, Target::Passenger, 1);
    Trigger(*triggers, "Tailgate", {0, 1, -2.8f}, {1.6f, 2, 1.0f}, Target::Passenger, 2);

    GameObject* rig = Child(root, "Camera Rig");
    auto* cameraRig = rig->AddComponent<V::kx_VehicleCameraRig>();
    cameraRig->LookAtTarget = Child(*rig, "Look At", {0, 1.5f, 0})->transform();
    cameraRig->CameraPosition = Child(*rig, "Camera Position", {0, 3.2f, -6.5f})->transform();
    // Comes after both points are set. They give a view from 6.5 behind, looking down 1.7 over
    // that length, about 15 degrees.
    cameraRig->SetCameraLookAtTarget();
}

}  // namespace

// Registers the car, the tank and the tank's shell together, so a map may use either vehicle after
// one call.
void RegisterVehicleTemplates() {
    // Kept inactive: the map gives each copy its view id and name before it wakes.
    Templates::Register(kCar, BuildCar, TemplateOptions{false});
    RegisterTankTemplates();
}

// Wrapping the name in a string compares the text, not the pointers. `name` must not be null. The
// tank's shell is a template too but gives false.
bool IsVehicleTemplate(const char* name) { return std::string(name) == kCar || std::string(name) == kTank; }

// An empty list returns before anything is made, so such a map gets neither the vehicle list nor
// the camera. With entries that all fail, both are still made and the result is 0.
int BuildVehicles(const std::vector<maps::MapVehicle>& entries) {
    if (entries.empty()) return 0;
    if (!Templates::Has(kCar) || !Templates::Has(kTank)) RegisterVehicleTemplates();
    GameObject* root = GameObject::Create("Vehicles");
    auto* list = root->AddComponent<V::zt_VehicleManager>();
    int placed = 0;
    for (const maps::MapVehicle& entry : entries) {
        // Scene roots: a seated player's root is the vehicle, whose view the others know.
        GameObject* object = Templates::Instantiate(entry.templateName, entry.position, Quaternion::Euler(entry.rotation));
        // Null covers two cases: no copy was made, or the copy has no vehicle component, as with
        // the tank's shell. The second leaves an object behind, which is destroyed below.
        auto* car = object ? object->GetComponent<V::kx_Vehicle>() : nullptr;
        if (!car) {
            Debug::LogError("The vehicle template " + entry.templateName + " is not registered; " + entry.name +
                            " is not placed");
            if (object) Destroy(object);
            continue;
        }
        object->SetName(entry.name);
        // Numbers rise only for vehicles really placed: if the second of three entries fails, the
        // others get 900 and 901. The ids therefore depend on the entries' order, which must be
        // the same for all players.
        object->GetComponent<net::NetworkView>()->SetViewId(kFirstVehicleViewId + placed++);
        object->SetActive(true);
        list->vehicles.emplace_back(car);
    }

    // The shared vehicle camera: in use it is the main camera and the scene's ears.
    GameObject* holder = GameObject::Create("Vehicle Camera");
    // Kept inactive while it is wired, so its parts wake at the end with their references already
    // set.
    holder->SetActive(false);
    GameObject* cameraObject = Child(*holder, "Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 60;
    // Below the tank's interior camera, which has depth 3 and so draws over this one.
    camera->depth = 2;
    camera->cullingMask &= ~layers::Bit(layers::kMiniMap);
    cameraObject->AddComponent<AudioListener>();
    auto* vehicleCamera = holder->AddComponent<V::kx_VehicleCamera>();
    vehicleCamera->cameraTransform = cameraObject;
    vehicleCamera->cameraRef = camera;
    vehicleCamera->headLook = Child(*cameraObject, "Head Look", {0, 0, 20})->transform();
    // The vehicle layer is left out, so the hit boxes of the car being followed do not count as
    // obstacles to the camera.
    vehicleCamera->collisionMask = layers::Bit(layers::kEnvironment) | layers::Bit(layers::kDefault);
    // The fallback for rigs without settings of their own: the car's rig sets none, while the
    // tank's brings custom ones.
    vehicleCamera->defaultCameraSettings = V::kx_VehicleCameraSettings::Load();
    holder->SetActive(true);
    return placed;
}

}  // namespace content::vehicles
