// The tank's parts on one client: the driving model with the constructor's
// values on a flat floor (both modes), the tracks' visuals, the turret's and
// cannon's aim, the cannon's fire rules in an offline room, the shell, the
// interior camera, the hull icon, the dust, the engine sound and the tank sync.

#include <cmath>

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/pool/kx_MathUtility.h"
#include "foundation/update/kx_UpdateManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/input/InputSystem.h"
#include "player/input/kx_TouchHelper.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "support/PlayerTestSupport.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/sync/kx_TankSyncer.h"
#include "vehicles/tank/kx_ParticlePlayer.h"
#include "vehicles/tank/kx_TankAudio.h"
#include "vehicles/tank/kx_TankCannon.h"
#include "vehicles/tank/kx_TankController.h"
#include "vehicles/tank/kx_TankFX.h"
#include "vehicles/tank/kx_TankInput.h"
#include "vehicles/tank/kx_TankInteriorCamera.h"
#include "vehicles/tank/kx_TankProjectile.h"
#include "vehicles/tank/kx_TankStateUI.h"
#include "vehicles/tank/kx_TankTrack.h"
#include "vehicles/tank/kx_TankTurret.h"
#include "weapons/projectiles/BulletData.h"

using engine::Quaternion;
using engine::Vector3;
using namespace Vantor::Runtime::Vehicles;
using Vantor::kx_MathUtility;

namespace {

// Doubles as the frame time and as the time factor in the expected values, so 50 frames make one
// second. A test that passes another value to Frame can't reuse expectations built on this one.
constexpr float kStep = 0.02f;

// Holds the scene shared by the tests: the driver component, the floor and the camera come from
// SetUp, but the tank doesn't. A test calls BuildTank itself, because the driving mode has to be
// chosen before the tank's first frame.
class TankModel : public playertest::ClientTest {
protected:
    void SetUp() override {
        engine::GameObject::Create("Update Manager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        // The box is 1 high, so a centre at -0.5 puts its top face at y = 0, and heights in the
        // tests can be read as heights above the ground.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
        BuildCamera();
    }
    // Positions are local: the object is parented without keeping its world place and then set to
    // the offset, so "at" is measured in the parent's axes.
    static engine::GameObject* Child(engine::GameObject* parent, const char* name, const Vector3& at = Vector3::zero()) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(at);
        return go;
    }
    void BuildCamera() {
        engine::GameObject* holder = engine::GameObject::Create("Vehicle Camera");
        // The holder stays inactive while the component's references are filled in and is switched
        // on last, so activation finds the camera and the look target already in place.
        holder->SetActive(false);
        engine::GameObject* eye = Child(holder, "Camera");
        auto* cam = eye->AddComponent<engine::Camera>();
        vehicleCamera = holder->AddComponent<kx_VehicleCamera>();
        vehicleCamera->cameraTransform = eye;
        vehicleCamera->cameraRef = cam;
        // A child of the eye, 20 ahead of it. AimAt later moves this same transform, which is how
        // the tests steer the turret without turning the camera.
        look = Child(eye, "Head Look", {0, 0, 20})->transform();
        vehicleCamera->headLook = look;
        holder->SetActive(true);
    }
    // A tank body on the floor with two tracks of two wheels (collider, model and bone each, a
    // renderer for each track's texture), the turret and the cannon, in the mode asked.
    void BuildTank(bool realWheels) {
        root = engine::GameObject::Create("Tank");
        // With the root at 0.1 the hull box spans from 0.6 to 1.6 above the floor, so the wheels
        // touch the ground and the hull doesn't.
        root->transform()->SetPosition({0, 0.1f, 0});
        body = root->AddComponent<engine::Rigidbody>();
        body->SetMass(8000);
        Child(root, "Hull", {0, 1.0f, 0})->AddComponent<engine::BoxCollider>()->SetSize({2.6f, 1, 6});
        tank = root->AddComponent<kx_TankController>();
        // Must be set before the Frame at the end of this method: the tests read the mode's drag
        // on the body (2 or 0) straight after BuildTank returns.
        tank->realWheels = realWheels;
        // Left comes first at x = -1.3, then right at 1.3. The same flag picks the side, the
        // track's isRightTrack and the tank's field, so the three can't disagree.
        for (bool right : {false, true}) {
            const float x = right ? 1.3f : -1.3f;
            engine::GameObject* t = Child(root, right ? "Right Track" : "Left Track");
            auto* track = t->AddComponent<kx_TankTrack>();
            track->isRightTrack = right;
            engine::GameObject* band = Child(root, "Band", {x, 0.5f, 0});
            band->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Primitive(engine::PrimitiveType::Cube));
            auto* renderer = band->AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterial(engine::Material::Create("Standard"));
            // The scroll offset is written to this renderer's material. Both tracks need their own
            // renderer, since they scroll in opposite directions when the tank turns in place.
            track->caterpillaMotion.trackMesh = renderer;
            for (float z : {-1.5f, 1.5f}) {
                // The wheel's centre is 0.6 above the floor at the start. Radius 0.4 plus
                // suspension 0.25 reaches 0.65 down, 0.05 past the floor, so the wheel can find
                // the ground.
                engine::GameObject* w = Child(root, "Wheel", {x, 0.5f, z});
                auto* collider = w->AddComponent<engine::WheelCollider>();
                collider->SetRadius(0.4f);
                collider->SetSuspensionDistance(0.25f);
                kx_TrackWheel wheel;
                wheel.WheelCollider = collider;
                wheel.WheelModel = Child(root, "Wheel Model", {x, 0.5f, z})->transform();
                // The bone hangs under the band, not the root: 0.5 - 0.4 puts it 0.1 above the
                // root, level with the bottom of the wheel's 0.4 radius.
                wheel.TrackBone = Child(band, "Bone", {0, -0.4f, z})->transform();
                track->Wheels.push_back(wheel);
            }
            (right ? tank->rightTrack : tank->leftTrack) = track;
        }
        turret = root->AddComponent<kx_TankTurret>();
        engine::GameObject* pivot = Child(root, "Turret Pivot", {0, 1.6f, 0});
        // The cannon's pivot hangs from the turret's, so yaw carries the cannon along and pitch
        // stays separate. In the root's space the pivot is at (0, 2, 1), the fire point at (0, 2,
        // 4) and the look-at point at (0, 2, 51).
        engine::GameObject* cannonPivot = Child(pivot, "Cannon Pivot", {0, 0.4f, 1});
        turret->turretPivot = pivot->transform();
        turret->cannonPivot = cannonPivot->transform();
        turret->firePoint = Child(cannonPivot, "Fire Point", {0, 0, 3})->transform();
        turret->barrelLookAt = Child(cannonPivot, "Look At", {0, 0, 50})->transform();
        // One frame lets the new components start before a test reads or drives them.
        Frame(kStep);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Frame(kStep);
    }
    // Relative to the hull and signed: a turret 30 degrees to the left reads 330 as an Euler angle
    // and -30 after wrapping, which the limit checks depend on.
    float Yaw() const { return kx_MathUtility::WrapAngle(turret->turretPivot->localEulerAngles().y); }
    // Positive means the barrel points down, so the upper limit of the aim is the negative one.
    float Pitch() const { return kx_MathUtility::WrapAngle(turret->cannonPivot->localEulerAngles().x); }
    // The camera's look target at this yaw and pitch from the turret's pivot.
    void AimAt(float yaw, float pitch) {
        // The angles given here are world angles while Yaw() and Pitch() are local ones; they
        // agree as long as the hull isn't turned. At 20000 m the cannon pivot's 0.4 m of extra
        // height shifts the pitch by about 0.001 degrees, below the tightest tolerance used.
        const Vector3 from = turret->turretPivot->position();
        // Far enough that the muzzle's offset from the pivot does not count.
        look->SetPosition(from + Quaternion::Euler(pitch, yaw, 0) * Vector3(0, 0, 20000));
    }

    kx_VehicleCamera* vehicleCamera = nullptr;
    engine::Transform* look = nullptr;
    // Null until BuildTank has run, as are the three pointers below. The scene holds the objects;
    // the fixture doesn't delete them.
    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    kx_TankController* tank = nullptr;
    kx_TankTurret* turret = nullptr;
};

}  // namespace

// Calls Move directly and checks the body's velocity after it, so the numbers come from the
// driving model alone. The steps build on each other: the acceleration gathered in one part is the
// start of the next.
TEST_F(TankModel, TheDefaultModeSetsTheSpeedFromTheAccumulatedAccelerationAndTurnsInPlaceAtACreep) {
    BuildTank(false);
    // This drag belongs to the default mode; with real wheels the same body gets 0.
    EXPECT_FLOAT_EQ(body->drag(), 2);
    EXPECT_FLOAT_EQ(tank->angularTorque, 150);
    // Level ground, no vertical motion (no physics step runs between the moves below).
    body->SetVelocity(Vector3::zero());
    // Standing (and below 0.05, which counts as no motion) the step divides by the koefficient's floor 0.1.
    tank->Move(1, 0);
    // The numbers give 0.02 × 0.05 / 0.1 = 0.01 for one call, seven and a half times the gain of a
    // call once the tank is moving.
    EXPECT_NEAR(tank->accumulateAcceleration, kStep * 0.05f / 0.1f, 1e-6f);
    while (tank->accumulateAcceleration <= 0.05f) tank->Move(1, 0);
    // The loop's last call may still have used the standing divisor, so one more call goes by
    // before the moving rate is measured.
    tank->Move(1, 0);
    // Moving on the level the koefficient is 0.75: 0.05 / 0.75 a second.
    EXPECT_NEAR(tank->verticalKoefficient, 0.75f, 1e-4f);
    const float first = tank->accumulateAcceleration;
    for (int i = 0; i < 50; ++i) tank->Move(1, 0);
    // A call now adds 0.02 × 0.05 / 0.75, about 0.00133, so 50 calls add about 0.067.
    EXPECT_NEAR(tank->accumulateAcceleration, first + 50 * kStep * 0.05f / 0.75f, 1e-5f);
    // Brings the world velocity into the hull's axes, where z is forward, so a slight tilt or turn
    // of the hull doesn't spoil the comparison.
    const Vector3 forward = root->transform()->InverseTransformDirection(body->velocity());
    EXPECT_NEAR(forward.z, 0.75f * tank->accumulateAcceleration, 1e-4f);
    // Half throttle: half the speed; the cap is maxAcceleration, 0.75 m/s at full throttle.
    tank->Move(0.5f, 0);
    // The accumulated value is read after the call, because the half-throttle call changes it as
    // well.
    EXPECT_NEAR(root->transform()->InverseTransformDirection(body->velocity()).z, 0.75f * tank->accumulateAcceleration * 0.5f, 1e-4f);
    // One more step of about 0.00133 would give 1.0003, so this start shows the clamp to exactly 1
    // rather than a value that merely comes near it.
    tank->accumulateAcceleration = 0.999f;
    tank->Move(1, 0);
    EXPECT_FLOAT_EQ(tank->accumulateAcceleration, 1);
    EXPECT_NEAR(root->transform()->InverseTransformDirection(body->velocity()).z, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(tank->Revs, tank->m_GearFactor);
    EXPECT_EQ(tank->m_GearNum, 0);

    // Turning in place creeps at 0.1 × 0.75 m/s; full reverse mirrors the turn, partial reverse does not.
    struct Turn {
        float vertical;
        float sign;  // of the turn rate about up
        // Expected forward speed in m/s. The -1 in the reversing cases isn't a speed: it switches
        // the check off.
        float creep;
    };
    // The cases sit on both sides of a threshold: a throttle of -1 flips the turn, while -0.9
    // still turns the same way as standing.
    for (const Turn& t : {Turn{0, 1, 0.075f}, Turn{-1, -1, -1}, Turn{-0.9f, 1, -1}}) {
        // Starts each case with nothing accumulated, so the creep can't come from acceleration
        // gathered before.
        tank->accumulateAcceleration = 0;
        tank->Move(t.vertical, 1);
        const Vector3 turn = root->transform()->InverseTransformDirection(body->angularVelocity());
        // The 150 is angularTorque, checked above. 150 × 1.2 × 0.03 is 5.4, multiplied by the
        // coefficient the call just used, which is why it is read back instead of being written as
        // a number.
        EXPECT_NEAR(turn.y, t.sign * 150 * 1.2f * 0.03f * tank->verticalKoefficient, 1e-3f) << t.vertical;
        if (t.creep > 0) {
            EXPECT_NEAR(root->transform()->InverseTransformDirection(body->velocity()).z, t.creep, 1e-4f);
        }
    }
}

// In this mode Move acts on the wheel colliders instead of setting the body's speed, so the checks
// read torques. The velocities are put on the body by hand to reach the top speed or a standstill
// without driving there.
TEST_F(TankModel, RealWheelsGiveMotorTorqueBelowTopSpeedAndBrakeAfterHalfASecondOrAtOnceWhileTheWheelSpins) {
    BuildTank(true);
    EXPECT_FLOAT_EQ(body->drag(), 0);
    engine::WheelCollider* wheel = tank->leftTrack->Wheels[0].WheelCollider.get();
    // The left track takes its first wheel's collider as its reference.
    ASSERT_EQ(tank->leftTrack->wheelReference.get(), wheel);
    tank->accumulateAcceleration = 0.5f;
    tank->Move(1, 0);
    EXPECT_FLOAT_EQ(wheel->motorTorque(), 1500 * tank->CurrentAcceleration);
    EXPECT_FLOAT_EQ(wheel->brakeTorque(), 0);
    // Above the top speed no motor torque; the throttle still counts as driving (no brake).
    body->SetVelocity({0, 0, 26});
    // At 26 m/s the drive is cut on the left track's first wheel, and the brake is looked at on
    // the right track's second one, so both sides are covered.
    tank->Move(1, 0);
    EXPECT_FLOAT_EQ(wheel->motorTorque(), 0);
    EXPECT_FLOAT_EQ(tank->rightTrack->Wheels[1].WheelCollider->brakeTorque(), 0);
    EXPECT_FLOAT_EQ(tank->Revs, tank->m_GearFactor);
    // Keeps the equality above from passing merely because both values are 0.
    EXPECT_GT(tank->Revs, 0);

    // Off the throttle at rest: the brakes close 0.5 s after the last throttle.
    body->SetVelocity(Vector3::zero());
    tank->accumulateAcceleration = 0.5f;
    tank->Move(1, 0);
    // Time moves only with Frame, so this is the same moment the throttle call saw.
    const float throttleAt = engine::Time::time();
    tank->Move(0, 0);
    // No time has passed since the throttle, so releasing it doesn't brake yet.
    EXPECT_FLOAT_EQ(wheel->brakeTorque(), 0);
    while (engine::Time::time() - throttleAt < 0.45f) Frame(kStep);
    tank->Move(0, 0);
    // The loop stops at the first frame at or past 0.45 s, still short of the half second.
    // Together with the check after 0.5 s it pins the delay between the two.
    EXPECT_FLOAT_EQ(wheel->brakeTorque(), 0);
    while (engine::Time::time() - throttleAt < 0.5f) Frame(kStep);
    tank->Move(0, 0);
    EXPECT_FLOAT_EQ(wheel->brakeTorque(), 75000);
    EXPECT_FLOAT_EQ(tank->rightTrack->Wheels[0].WheelCollider->brakeTorque(), 75000);
}

// Feeds UpdateWheelPoses chosen velocities and turns instead of driving, then compares the change
// of the scroll offset.
TEST_F(TankModel, TheTracksScrollFromTheSpeedValueAndSkipWhatTheyLack) {
    BuildTank(false);
    struct Case {
        Vector3 velocity;
        float turn;
        float left, right;  // expected offset change
    };
    // Driving at 2 m/s changes both offsets by -0.015 × 4 × 0.02 = -0.0012, and reversing gives
    // +0.0012. Turning on the spot moves the tracks against each other: 0.0036 on the left and
    // -0.0036 on the right.
    for (const Case& c : {Case{{0, 0, 2}, 0, -0.015f * 4 * kStep, -0.015f * 4 * kStep},
                          Case{{0, 0, -2}, 0, 0.015f * 4 * kStep, 0.015f * 4 * kStep},
                          Case{{0, 0, 0}, 1, 0.18f * kStep, -0.18f * kStep}}) {
        // The offsets carry over from case to case, so the check is on the difference and not on
        // the value.
        const float left = tank->leftTrack->caterpillaMotion.offset, right = tank->rightTrack->caterpillaMotion.offset;
        tank->UpdateWheelPoses(c.velocity, c.turn);
        EXPECT_NEAR(tank->leftTrack->caterpillaMotion.offset - left, c.left, 1e-6f) << c.velocity.z << "/" << c.turn;
        EXPECT_NEAR(tank->rightTrack->caterpillaMotion.offset - right, c.right, 1e-6f);
        // The offset must reach the material as well as the field, and on the y axis alone.
        EXPECT_FLOAT_EQ(tank->leftTrack->caterpillaMotion.Material()->mainTextureOffset().y, tank->leftTrack->caterpillaMotion.offset);
        EXPECT_FLOAT_EQ(tank->leftTrack->caterpillaMotion.Material()->mainTextureOffset().x, 0);
    }

    // A track without a renderer warns once at start and never scrolls; wheels missing parts skip those steps.
    engine::GameObject* bare = Child(root, "Bare Track");
    auto* track = bare->AddComponent<kx_TankTrack>();
    engine::Transform* onlyModel = Child(root, "Only Model")->transform();
    engine::Transform* onlyBone = Child(root, "Only Bone", {0, 0.3f, 0})->transform();
    kx_TrackWheel modelWheel, boneWheel, emptyWheel;
    modelWheel.WheelModel = onlyModel;
    boneWheel.TrackBone = onlyBone;
    // The three wheels have just a model, just a bone, and nothing at all. The list is filled
    // before Init, which looks through it for a reference collider.
    track->Wheels = {modelWheel, boneWheel, emptyWheel};
    track->Init(tank);
    EXPECT_TRUE(Logged("Track mesh has not been assigned yet!"));
    // None of the three wheels has a collider, so the reference stays empty and the later update
    // has to cope with that.
    EXPECT_FALSE(track->wheelReference);
    track->WheelUpdate(0, 3);
    EXPECT_FLOAT_EQ(track->caterpillaMotion.offset, 0);
    // 3 × 20 × 0.02 = 1.2. The spin needs the model alone, while placing the model or moving the
    // bone needs a collider.
    EXPECT_FLOAT_EQ(track->Wheels[0].AngularVelocityMagnitude, 3 * 20 * kStep) << "a model spins";
    EXPECT_EQ(onlyModel->localPosition(), Vector3::zero()) << "no collider: not placed";
    EXPECT_EQ(onlyBone->localPosition(), Vector3(0, 0.3f, 0)) << "no collider: the bone stays";
}

TEST_F(TankModel, TheTurretTurnsAtMost21DegreesASecondAndTheCannonPitchesAt50WithinItsLimits) {
    BuildTank(false);
    // With smoothing off the turret moves at a constant rate, so the angle after n frames can be
    // worked out by multiplication.
    turret->smoothMovement = false;
    // The frame moves the clock and the two calls do the aiming, so one pass should give one step:
    // 21 × 0.02 = 0.42 degrees of yaw.
    auto frame = [this] {
        Frame(kStep);
        turret->TurretRotation();
        turret->CannonRotation();
    };
    AimAt(90, 0);
    frame();
    const float before = Yaw();
    for (int i = 0; i < 25; ++i) frame();
    // 25 frames are half a second, so 10.5 degrees. The target at 90 is too far to be reached,
    // which keeps the turret at its full rate throughout.
    EXPECT_NEAR(Yaw() - before, 21 * 25 * kStep, 0.05f);

    // A pitch error under a degree closes in one frame; a larger one at 50 degrees a second.
    AimAt(Yaw(), 0);
    // Aiming at the yaw already reached leaves just the pitch to settle, and ten frames bring it
    // to 0 before the pitch cases begin.
    for (int i = 0; i < 10; ++i) frame();
    struct Case {
        float target, expectAfterOne;  // degrees (positive: down)
    };
    // The second case goes on from where the first ended: 0.6 degrees plus 50 × 0.02 = 1 gives
    // 1.6, far short of the 10 asked for.
    for (const Case& c : {Case{0.6f, 0.6f}, Case{10, 0.6f + 50 * kStep}}) {
        AimAt(Yaw(), c.target);
        frame();
        EXPECT_NEAR(Pitch(), c.expectAfterOne, 0.1f) << c.target;
    }
    // The limits: -60 up, 15 down.
    for (const Case& c : {Case{40, 15}, Case{-80, -60}}) {
        AimAt(Yaw(), c.target);
        for (int i = 0; i < 200; ++i) frame();
        EXPECT_NEAR(Pitch(), c.expectAfterOne, 0.01f) << c.target;
    }
    // With the horizontal limit the yaw stays in -30..30.
    turret->limitHorizontalRotation = true;
    AimAt(120, 0);
    // 6 s at 21 degrees a second would cover 126 degrees, so stopping at 30 is the limit's doing
    // and not a lack of time. The way back to -30 needs about 2.9 s of the 8 s given.
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_NEAR(Yaw(), 30, 0.01f);
    AimAt(-120, 0);
    for (int i = 0; i < 400; ++i) frame();
    EXPECT_NEAR(Yaw(), -30, 0.01f);

    // No aiming while the interior camera is on.
    engine::GameObject* inside = Child(turret->turretPivot->gameObject(), "Interior");
    auto* interior = inside->AddComponent<kx_TankInteriorCamera>();
    interior->pitchClamp = {-90, 90};  // keeps the cannon where it is
    turret->interiorCamera = interior;
    const float yaw = Yaw(), pitch = Pitch();
    // The new target differs from both held angles, yaw -30 and pitch 0, so a turret still
    // following it would have moved within the 20 frames.
    AimAt(0, 5);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_FLOAT_EQ(Yaw(), yaw);
    EXPECT_FLOAT_EQ(Pitch(), pitch);
}

TEST_F(TankModel, TheInteriorCameraAimsWithTheLookInputWithinItsClampAndTheHullIconTurnsByTheYawDifference) {
    BuildTank(false);
    engine::GameObject* inside = Child(turret->turretPivot->gameObject(), "Interior");
    // Kept inactive until its camera and its curve are set, because switching it on is what hands
    // the view over to it.
    inside->SetActive(false);
    auto* cam = inside->AddComponent<engine::Camera>();
    auto* interior = inside->AddComponent<kx_TankInteriorCamera>();
    interior->cameraReference = cam;
    // The curve takes degrees off the largest pitch according to the turret's z angle: 0 gives 0,
    // 45 gives 4.5 and 90 gives 9.
    interior->pitchClampAngleModifier = engine::AnimationCurve::Linear(0, 0, 90, 9);
    inside->SetActive(true);
    EXPECT_EQ(vehicleCamera->CurrentVehicleCamera(), cam);
    // The input is scaled: 10 sideways gives 7 degrees of yaw, and -20 gives 8 degrees of pitch,
    // with the sign turned round so that a negative input lowers the barrel.
    interior->Look(10, -20);
    EXPECT_NEAR(Yaw(), 7, 1e-3f);
    EXPECT_NEAR(Pitch(), 10 + 0, 1e-3f) << "8 clamped up to the minimum 10";
    struct Case {
        float turretZ, mouseY, pitch;
    };
    // An input of -100 adds 40 degrees, so from the minimum 10 it already passes the maximum and
    // the result is the clamp itself: 40, 35.5 or 31. An input of 200 takes off 80 and ends at the
    // minimum 10.
    for (const Case& c : {Case{0, -100, 40}, Case{45, -100, 40 - 4.5f}, Case{90, -100, 31}, Case{0, 200, 10}}) {
        interior->turretRotation.z = c.turretZ;
        interior->Look(0, 0);  // puts the turret at that z
        interior->Look(0, c.mouseY);
        EXPECT_NEAR(Pitch(), c.pitch, 1e-3f) << c.turretZ << " / " << c.mouseY;
    }
    inside->SetActive(false);
    // Switching the interior off gives the view back to the vehicle camera's own camera.
    EXPECT_EQ(vehicleCamera->CurrentVehicleCamera(), vehicleCamera->cameraRef.get());

    // The hull icon: unrotated when view and hull face alike, else turned by minus the signed yaw.
    engine::GameObject* hud = engine::GameObject::Create("Tank State");
    auto* state = hud->AddComponent<kx_TankStateUI>();
    engine::GameObject* icon = Child(hud, "Hull Icon");
    state->tankBaseIconRect = engine::ui::RectTransform::Of(icon);
    engine::Transform* view = engine::GameObject::Create("View")->transform();
    state->SetupTank(view, root->transform());
    for (float viewYaw : {0.0f, 30.0f, -50.0f}) {
        // The view is also pitched by 10 degrees, to show that yaw alone counts. With the view at
        // 30 and the hull at 0, the hull is at -30 seen from the view, and its negative turns the
        // icon by +30.
        view->SetRotation(Quaternion::Euler(10, viewYaw, 0));
        state->UpdateUI();
        EXPECT_NEAR(kx_MathUtility::WrapAngle(icon->transform()->eulerAngles().z), viewYaw, 1e-2f) << viewYaw;
    }
}

TEST_F(TankModel, TheDustStopsAtTheNextSixthFrameAndTheEngineUsesOnlyItsStylesSources) {
    BuildTank(false);
    auto* fx = root->AddComponent<kx_TankFX>();
    fx->tank = tank;
    engine::GameObject* dust = Child(root, "Dust");
    auto* ps = Child(dust, "Particles")->AddComponent<engine::ParticleSystem>();
    // Without this the system could start by itself, and the playing check below would pass
    // without UpdateParticles having done anything.
    ps->main().playOnAwake = false;
    auto* player = dust->AddComponent<kx_ParticlePlayer>();
    fx->onMoveParticles.emplace_back(player);
    body->SetVelocity({0, 0, 3});
    fx->UpdateParticles();
    EXPECT_TRUE(player->IsPlaying());
    body->SetVelocity(Vector3::zero());
    // A kinematic body isn't pushed by forces or gravity, so the speed stays at 0 while the frames
    // run and the dust has no reason to go on.
    body->SetIsKinematic(true);
    int frames = 0;
    // The bound of 12 ends the loop if the dust never stops, so the test fails instead of hanging.
    while (player->IsPlaying() && frames < 12) {
        Frame(kStep);
        ++frames;
    }
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_LE(frames, 6);

    struct Style {
        kx_TankAudio::EngineAudioOptions style;
        // Whether the style uses four sources; the other styles play through HighAccel alone.
        bool four;
    };
    for (const Style& s : {Style{kx_TankAudio::EngineAudioOptions::FourChannel, true},
                           Style{kx_TankAudio::EngineAudioOptions::Simple, false},
                           Style{kx_TankAudio::EngineAudioOptions::Curve, false}}) {
        // A fresh object for each style, so sources made for the previous style can't be counted
        // here.
        engine::GameObject* other = engine::GameObject::Create("Engine");
        auto* model = other->AddComponent<kx_TankController>();
        auto* audio = other->AddComponent<kx_TankAudio>();
        audio->engineSoundStyle = s.style;
        for (auto* clip : {&audio->lowAccelClip, &audio->lowDecelClip, &audio->highAccelClip, &audio->highDecelClip})
            *clip = engine::AudioClip::Create("Loop", 1);
        // Gives the new components a frame to start. The revs and the acceleration are set after
        // it, so the sound is worked out from exactly these zeros.
        Frame(kStep);
        model->Revs = 0;
        model->CurrentAcceleration = 0;
        audio->ControlSound();
        ASSERT_TRUE(audio->HighAccel());
        EXPECT_EQ(audio->LowAccel() != nullptr, s.four);
        if (s.four) {
            // With no revs and no throttle the mix is entirely the low deceleration loop; the
            // other three sources are silent.
            EXPECT_FLOAT_EQ(audio->LowDecel()->volume, 1);
            EXPECT_FLOAT_EQ(audio->LowAccel()->volume, 0);
            EXPECT_FLOAT_EQ(audio->HighAccel()->volume, 0);
            EXPECT_FLOAT_EQ(audio->HighDecel()->volume, 0);
        } else {
            EXPECT_FLOAT_EQ(audio->HighAccel()->volume, 1);
            // Counting the components shows that the three unused sources weren't created at all,
            // rather than just muted.
            EXPECT_EQ(other->GetComponents<engine::AudioSource>().size(), 1u);
        }
    }
}

TEST_F(TankModel, TheTankSyncReadsItsFourValuesDropsNonFiniteOnesAndSlerpsThePivotsBy12PerStep) {
    BuildTank(false);
    auto* syncer = root->AddComponent<kx_TankSyncer>();
    syncer->tankController = tank;
    syncer->tankTurret = turret;
    // Builds a message of the four tank values followed by a marker 7 that belongs to the next
    // reader, and returns whether that marker comes out next. A false result means the syncer took
    // too many or too few values.
    auto read = [syncer](const Vector3& velocity, float turn, const Vector3& turretAngles, const Vector3& cannonAngles) {
        engine::net::NetStream stream = engine::net::NetStream::ForReading(engine::net::NetArray{engine::net::NetValue(velocity), engine::net::NetValue(turn),
                                              engine::net::NetValue(turretAngles), engine::net::NetValue(cannonAngles),
                                              engine::net::NetValue(static_cast<std::int32_t>(7))});
        syncer->OnSerializeView(stream, engine::net::MessageInfo{});
        // The next observed component's value is still in place.
        const engine::net::NetValue next = stream.ReceiveNext();
        // The type is checked before the value is read through the pointer, so a value of another
        // type gives false.
        return next.Get<std::int32_t>() && *next.Get<std::int32_t>() == 7;
    };
    EXPECT_TRUE(read({0, 0, 3}, 0.5f, {0, 40, 0}, {-10, 0, 0}));
    EXPECT_EQ(syncer->netLocalVelocity, Vector3(0, 0, 3));
    EXPECT_FLOAT_EQ(syncer->netAngular, 0.5f);
    const float nan = std::nanf("");
    // The bad number is in the velocity, yet the good turret angle of 90 must not be taken over
    // either: an update is dropped as a whole.
    EXPECT_TRUE(read({0, 0, nan}, 0, {0, 90, 0}, {0, 0, 0}));
    // Here the bad value is in the turret's angles instead. The marker must still be next, so a
    // refused message is consumed in full.
    EXPECT_TRUE(read({0, 0, 1}, 0, {0, std::numeric_limits<float>::infinity(), 0}, {0, 0, 0}));
    EXPECT_EQ(CountLogged("Ignored a malformed or non-finite tank update"), 2);
    EXPECT_EQ(syncer->netBaseTurretAngle, Vector3(0, 40, 0)) << "the last good values stay";

    // A copy's pivots turn toward the received angles by the physics step × 12 each step.
    const Quaternion start = turret->turretPivot->localRotation();
    turret->SetBaseAngle(syncer->netBaseTurretAngle);
    // The factor is 0.02 × 12 = 0.24, so one call covers 0.24 × 40 = 9.6 degrees from yaw 0.
    const Quaternion expected = Quaternion::Slerp(start, Quaternion::Euler(0, 40, 0), kStep * 12);
    EXPECT_NEAR(Quaternion::Angle(turret->turretPivot->localRotation(), expected), 0, 0.01f);
    EXPECT_NEAR(Yaw(), 40 * kStep * 12, 0.05f);
}

namespace {

// The tank in an offline room (its calls run here at once), the local player's view id set, a
// shell template whose blast is a plain marker.
class OfflineTank : public TankModel {
protected:
    void SetUp() override {
        // The base scene comes first because the room needs the update driver and BuildTank needs
        // the camera.
        TankModel::SetUp();
        auto& net = engine::net::Network();
        net.SetOfflineMode(true);
        ASSERT_TRUE(net.CreateRoom("offline", engine::net::RoomOptions{}));
        Frame(kStep);
        ASSERT_TRUE(net.InRoom());
        // The ids follow actor number × 1000 + 1, so actor 1 gets 1001. Calls carrying this id
        // count as the local player's own.
        ownView = net.LocalPlayer()->actorNumber() * 1000 + 1;
        Vantor::kx_Vantor::LocalPlayer::SetViewID(ownView);
        // The blast does nothing by itself; Blasts() finds its copies by name.
        engine::Templates::Register("Test Blast", [](engine::GameObject&) {});
        engine::Templates::Register("Test Shell", [](engine::GameObject& shell) {
            // Without gravity a shell flies straight, so its place after n frames can be worked
            // out.
            shell.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            shell.AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
            shell.AddComponent<kx_TankProjectile>()->explosionTemplate = "Test Blast";
        });
        BuildTank(false);
        // 900 can't equal an actor number × 1000 + 1, so the tank's view doesn't clash with the
        // player's.
        root->AddComponent<engine::net::NetworkView>()->SetViewId(900);
        cannon = root->AddComponent<kx_TankCannon>();
        cannon->ShellTemplate = "Test Shell";
        // Shots follow the cannon unless a test switches to the camera's aim.
        cannon->fireTargetMode = kx_TankCannon::FireTargetMode::CannonTarget;
        Frame(kStep);
    }
    // The id is static and outlives the test, so it is put back to 0 for the next one.
    void TearDown() override { Vantor::kx_Vantor::LocalPlayer::SetViewID(0); }
    static int Blasts() {
        int n = 0;
        for (auto* go : engine::FindObjectsOfType<engine::Transform>())
            if (go->gameObject()->name() == "Test Blast(Clone)") ++n;
        return n;
    }
    // Makes a shell without going through the cannon, so neither the fire rate nor the ammunition
    // is involved. The direction must have length 1 for the speed to be 20 m/s, which is 0.4 m per
    // 20 ms frame. With "copy" set it stands for a shell fired by another client.
    kx_TankProjectile* Shell(const Vector3& at, const Vector3& direction, bool copy) {
        engine::GameObject* go = engine::Templates::Instantiate("Test Shell", at, Quaternion::LookRotation(direction));
        auto* shell = go->GetComponent<kx_TankProjectile>();
        Vantor::BulletData record;
        record.isNetwork = copy;
        shell->InitProjectile(record);
        go->GetComponent<engine::Rigidbody>()->SetVelocity(direction * 20);
        return shell;
    }

    int ownView = 0;
    kx_TankCannon* cannon = nullptr;
};

}  // namespace

TEST_F(OfflineTank, ShotsCloserThanTheFireRateAreDroppedAndAHundredShellsAreAll) {
    ASSERT_EQ(cannon->bulletLeft, 100);
    // The first shot may go once the fire rate has passed since the start's mark (0.17 s).
    Frame(0.34f);
    cannon->DoLocalFire();
    EXPECT_EQ(cannon->ShellsSpawned, 1);
    EXPECT_EQ(cannon->bulletLeft, 99);
    Frame(0.16f);
    cannon->DoLocalFire();
    EXPECT_EQ(cannon->ShellsSpawned, 1) << "0.16 s after the last shot";
    Frame(0.02f);
    cannon->DoLocalFire();
    // 0.16 + 0.02 = 0.18 s since the last shot that went off. The refused call in between must not
    // restart the wait, or this one would be refused too.
    EXPECT_EQ(cannon->ShellsSpawned, 2);
    // 98 shells are left for 120 tries, and 0.2 s is longer than the fire rate, so the last 22
    // tries can fail just for want of ammunition.
    for (int i = 0; i < 120; ++i) {
        Frame(0.2f);
        cannon->DoLocalFire();
    }
    EXPECT_EQ(cannon->ShellsSpawned, 100);
    EXPECT_EQ(cannon->bulletLeft, 0);
}

TEST_F(OfflineTank, TheViewsRayAimsTheShellAtWhatItHitsAndWithoutAHitTheShellGoesAlongTheMuzzle) {
    cannon->fireTargetMode = kx_TankCannon::FireTargetMode::CameraTarget;
    // All layer bits are set, so the ray can hit the wall whatever layer it is on.
    cannon->hittableLayers = ~0;
    engine::Transform* eye = vehicleCamera->cameraTransform->transform();
    struct Case {
        bool wall;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        engine::GameObject* wall = nullptr;
        if (c.wall) {
            wall = engine::GameObject::Create("Wall");
            wall->transform()->SetPosition({8, 5, 40});
            wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 1});
        }
        // The view looks up into the open sky, or at the wall.
        eye->SetPosition({0, 5, 0});
        eye->SetRotation(c.wall ? Quaternion::LookRotation(Vector3(8, 0, 40)) : Quaternion::Euler(-60, 0, 0));
        // 0.3 s is longer than the fire rate, so neither case loses its shot to the wait.
        Frame(0.3f);
        const int before = cannon->ShellsSpawned;
        cannon->DoLocalFire();
        ASSERT_EQ(cannon->ShellsSpawned, before + 1);
        kx_TankProjectile* newest = nullptr;
        // The shell from the first case may still be flying. Time hasn't moved since the shot, so
        // an exact match of the creation time picks out the new one.
        for (auto* shell : engine::FindObjectsOfType<kx_TankProjectile>())
            if (shell->instanceTime == engine::Time::time()) newest = shell;
        ASSERT_TRUE(newest);
        const engine::Transform* muzzle = turret->firePoint.get();
        // The wall's near face is at 40 - 0.5 = 39.5. The view's ray meets it at x = 7.9 rather
        // than 8, which seen from the muzzle about 36 m away is less than 0.2 degrees, well inside
        // the tolerance of 0.5.
        const Quaternion expected = c.wall ? Quaternion::LookRotation(Vector3(8, 5, 39.5f) - muzzle->position()) : muzzle->rotation();
        EXPECT_LT(Quaternion::Angle(newest->transform()->rotation(), expected), 0.5f) << c.wall;
        if (wall) engine::DestroyImmediate(wall);
    }
}

TEST_F(OfflineTank, AShellPassesItsShootersBodyACopyPassesItsFirstFiveMillisecondsAndWithoutContactItIsGoneAfterFiveSeconds) {
    // The shooter's own body (owned here) in the path of its own shell: it passes.
    engine::GameObject* me = engine::GameObject::Create("Me");
    me->transform()->SetPosition({0, 20, 3});
    me->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
    auto* view = me->AddComponent<engine::net::NetworkView>();
    // The player's own id on this view makes the body count as the shooter's, which is what lets
    // the shell through.
    view->SetViewId(ownView);
    me->AddComponent<Vantor::kx_PlayerNetwork>();
    Frame(kStep);
    ASSERT_TRUE(view->isMine());
    kx_TankProjectile* own = Shell({0, 20, 0}, Vector3::forward(), false);
    // The Ref turns false once the shell is destroyed, so it can be tested later, where the plain
    // pointer could not.
    engine::Ref<kx_TankProjectile> ownRef(own);
    // 20 frames are 0.4 s or 8 m, well past the box that spans z = 2.5 to 3.5, so the shell really
    // has gone through it.
    for (int i = 0; i < 20; ++i) Frame(kStep);
    EXPECT_TRUE(ownRef) << "still flying";
    EXPECT_EQ(Blasts(), 0);

    // A plain box: the blast, and the shell is gone.
    engine::GameObject* box = engine::GameObject::Create("Box");
    // The parts of this test use separate lanes at x = 0, 10, -10 and -30, all 20 m up, so no
    // shell meets the tank or another part's box.
    box->transform()->SetPosition({10, 20, 3});
    box->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
    engine::Ref<kx_TankProjectile> hit(Shell({10, 20, 0}, Vector3::forward(), false));
    for (int i = 0; i < 20; ++i) Frame(kStep);
    EXPECT_FALSE(hit);
    EXPECT_EQ(Blasts(), 1);

    // A copy ignores what it touches within 5 ms of its creation.
    kx_TankProjectile* copy = Shell({-10, 20, 0}, Vector3::forward(), true);
    engine::Ref<kx_TankProjectile> copyRef(copy);
    // Called in the same moment the shell was made, so its age is 0 ms and the contact is ignored.
    copy->OnHit(engine::Collision{});
    Frame(kStep);
    EXPECT_TRUE(copyRef);
    EXPECT_EQ(Blasts(), 1);
    // The frame in between made it 20 ms old, so the same empty contact now counts.
    copy->OnHit(engine::Collision{});
    Frame(kStep);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(Blasts(), 2);

    // Flying through nothing: gone at 5 s.
    engine::Ref<kx_TankProjectile> lone(Shell({-30, 20, 0}, Vector3::up(), false));
    const float born = engine::Time::time();
    while (engine::Time::time() - born < 4.9f) Frame(0.1f);
    EXPECT_TRUE(lone);
    while (engine::Time::time() - born < 5.05f) Frame(0.05f);
    EXPECT_FALSE(lone);
    // Running out of time removes the shell without a blast, so the total stays at the two from
    // the contacts.
    EXPECT_EQ(Blasts(), 2);
}

TEST_F(OfflineTank, TheBarrelKicksBackIn50MillisecondsAndIsBackAThirdOfASecondLater) {
    engine::Transform* pivot = turret->cannonPivot.get();
    const Vector3 origin = pivot->localPosition();
    // The kick goes 0.4 m back along the barrel, measured from the pivot's resting place, so the
    // way there and back is long enough for the tolerances to tell apart.
    cannon->barrelKickbackPosition = origin + Vector3(0, 0, -0.4f);
    Frame(0.01f);
    cannon->RpcTankFire(Vector3::forward(), Quaternion::identity(), ownView, engine::net::MessageInfo{});
    // The first step runs with the call; four more frames of 10 ms reach the kick.
    for (int i = 0; i < 3; ++i) Frame(0.01f);
    // Three frames after the call make four steps or 40 ms, just short of the full kick; the
    // fourth frame brings it to 50 ms.
    EXPECT_GT(Vector3::Distance(pivot->localPosition(), cannon->barrelKickbackPosition), 0.001f);
    Frame(0.01f);
    EXPECT_LT(Vector3::Distance(pivot->localPosition(), cannon->barrelKickbackPosition), 1e-4f);
    // The return is caught between two points: at 0.25 s it isn't finished, and at 0.37 s, past a
    // third of a second, it is.
    for (int i = 0; i < 25; ++i) Frame(0.01f);
    EXPECT_GT(Vector3::Distance(pivot->localPosition(), origin), 0.01f) << "a quarter second on";
    for (int i = 0; i < 12; ++i) Frame(0.01f);
    EXPECT_LT(Vector3::Distance(pivot->localPosition(), origin), 1e-4f);
    EXPECT_EQ(cannon->bulletLeft, 99) << "the shooter's own call";
}

TEST_F(TankModel, OnPhonesOnlyTheTouchControlsDriveTheTankElsewhereTheKeysDo) {
    BuildTank(false);
    auto* input = root->AddComponent<kx_TankInput>();
    input->tankController = tank;
    input->tankTurret = turret;
    auto& keys = engine::Engine::Current().GetService<engine::InputSystem>();
    struct Case {
        bool phone;
        float keyVertical;  // what holding W gives
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        Vantor::kx_UtilityHelper::isMobile = c.phone;
        keys.PressKey(engine::KeyCode::W);
        Frame(kStep);
        Frame(kStep);
        EXPECT_FLOAT_EQ(input->vertical, c.keyVertical) << (c.phone ? "phone" : "desktop");
        // Released before the next case, so the desktop case sees a new press and not one left
        // over from the phone case.
        keys.ReleaseKey(engine::KeyCode::W);
        Frame(kStep);
    }
    // The vehicle direction of the touch controls sets both axes.
    Vantor::kx_UtilityHelper::isMobile = true;
    // Raising the event stands in for the touch stick: x becomes the horizontal axis and y the
    // vertical one.
    Vantor::kx_TouchHelper::OnVehicleDirection.Raise(engine::Vector2(-0.5f, 1));
    Frame(kStep);
    EXPECT_FLOAT_EQ(input->horizontal, -0.5f);
    EXPECT_FLOAT_EQ(input->vertical, 1);
    // Move isn't called here, so the value can have reached the tank just through the frame.
    EXPECT_GT(tank->m_verticalInput, 0.99f) << "the physics step drives with them";
}

TEST_F(TankModel, WithoutTheTankHudInTheSceneEnteringWarnsOnceAndTheTankGoesOn) {
    BuildTank(false);
    // Three rounds of getting in and out, with the aim and view switch called in between, would
    // give three of each warning if they weren't held back after the first.
    for (int i = 0; i < 3; ++i) {
        tank->OnEnterVehicle();
        turret->CannonRotation();
        turret->SwitchCameraView();
        tank->OnExitVehicle();
    }
    EXPECT_EQ(CountLogged("The scene has no tank crosshair"), 1);
    EXPECT_EQ(CountLogged("The scene has no tank state display"), 1);
    // The missing display must not stop the driving model, so the tank still gathers speed.
    tank->Move(1, 0);
    EXPECT_GT(tank->accumulateAcceleration, 0);
}

TEST_F(TankModel, HoldingAimZoomsTheVehicleCameraToTheTurretsAimZoomAndLettingGoZoomsBack) {
    BuildTank(false);
    auto* input = root->AddComponent<kx_TankInput>();
    input->tankController = tank;
    input->tankTurret = turret;
    vehicleCamera->SetCurrentVehicleCamera(nullptr);
    engine::Camera* cam = vehicleCamera->CurrentVehicleCamera();
    // Clearing the current camera must still leave one to zoom, since the checks below read its
    // field of view.
    ASSERT_TRUE(cam);
    // Both zooms are measured against the default, so the camera starts exactly there.
    cam->fieldOfView = vehicleCamera->defaultFov;
    Vantor::kx_UtilityHelper::isMobile = false;
    auto& keys = engine::Engine::Current().GetService<engine::InputSystem>();
    keys.PressKey(engine::KeyCode::Mouse1);
    for (int i = 0; i < 40; ++i) Frame(kStep);  // 0.8 s: past the turret's 0.6 s
    EXPECT_TRUE(input->isAiming);
    EXPECT_NEAR(cam->fieldOfView, turret->aimZoom, 0.01f);
    keys.ReleaseKey(engine::KeyCode::Mouse1);
    for (int i = 0; i < 35; ++i) Frame(kStep);  // 0.7 s: past the 0.5 s way back
    EXPECT_FALSE(input->isAiming);
    EXPECT_NEAR(cam->fieldOfView, vehicleCamera->defaultFov, 0.01f);
    // On phones the aim button toggles it.
    Vantor::kx_UtilityHelper::isMobile = true;
    input->OnMobileButton(Vantor::Mobile::FPSMobileButton::Aim);
    EXPECT_TRUE(input->isAiming);
    // A button other than Aim must leave the toggle alone; a second press of Aim then switches it
    // off, with no need to hold it.
    input->OnMobileButton(Vantor::Mobile::FPSMobileButton::Reload);
    EXPECT_TRUE(input->isAiming) << "another button";
    input->OnMobileButton(Vantor::Mobile::FPSMobileButton::Aim);
    EXPECT_FALSE(input->isAiming);
}
