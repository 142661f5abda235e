// The parts of a vehicle that work on one client without a room: where a
// seated player sits, the steering wheel, the vehicle camera and the map's
// "vehicles" section.

#include <cmath>

#include "content/maps/MapFile.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/PlayerTestSupport.h"
#include "vehicles/VehicleSteerWheel.h"
#include "platform/physics/BoxCollider.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/camera/kx_VehicleCameraHolder.h"
#include "vehicles/camera/kx_VehicleCameraRig.h"
#include "vehicles/seats/VehicleSeat.h"

using engine::Vector3;
using Vantor::Internal::Vehicles::VehicleSeat;
using namespace Vantor::Runtime::Vehicles;

namespace {

// Checks axis by axis within 1e-4, so a failure names the axis that is off. The checks are
// non-fatal: a table test goes on to its next case.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

// Runs SeatedPosition over a table. The shift applies only when a seat lets its passenger shoot,
// is not the driver's, and is seen locally in first person. Each of the last four cases breaks one
// of these conditions and expects the plain seat position.
TEST(VehicleSeatPlace, AShootingPassengerInFirstPersonSitsBesideTheSeatFacingIt) {
    struct Case {
        const char* what;
        float rotationY;
        bool canShoot, driver, remote, thirdPerson;
        Vector3 expected;
    };
    // The expected places are this seat plus an offset. Turned backwards it is (+0.165, -0.34,
    // +0.145), so x goes from 0.5 to 0.665. Forwards, x and z change sign and the drop of 0.34
    // stays, so x becomes 0.335. The turn is a strict comparison: 161 is backwards, 160 is not.
    const Vector3 seat{0.5f, 1, -1};
    const Case cases[] = {
        {"backwards, local, first person", 180, true, false, false, false, {0.665f, 0.66f, -0.855f}},
        {"forwards, local, first person", 0, true, false, false, false, {0.335f, 0.66f, -1.145f}},
        {"just past the turn (161)", 161, true, false, false, false, {0.665f, 0.66f, -0.855f}},
        {"at the turn (160) counts as forwards", 160, true, false, false, false, {0.335f, 0.66f, -1.145f}},
        {"third person", 180, true, false, false, true, seat},
        {"a remote copy", 180, true, false, true, false, seat},
        {"the driver's seat", 180, true, true, false, false, seat},
        {"a seat without shooting", 180, false, false, false, false, seat},
    };
    for (const Case& c : cases) {
        VehicleSeat s;
        s.Position = seat;
        s.Rotation = {0, c.rotationY, 0};
        s.PlayerCanShoot = c.canShoot;
        s.IsDriver = c.driver;
        ExpectNear(s.SeatedPosition(c.remote, c.thirdPerson), c.expected, c.what);
    }
}

// An empty seat holds -1 as its actor number, so a lookup for -1 must be refused rather than match
// every empty seat.
TEST(VehicleSeatPlace, AnOccupantIsKnownByActorNumberUntilItLeaves) {
    VehicleSeat s;
    EXPECT_FALSE(s.IsPlayerInSeat(-1)) << "nobody is -1";
    s.PlayerInSeatActorNumber = 3;
    EXPECT_TRUE(s.IsPlayerInSeat(3));
    EXPECT_FALSE(s.IsPlayerInSeat(4));
    s.isUtilized = true;
    // Called without a player, it must still free the seat: both the flag and the actor number are
    // reset, or the seat would stay taken.
    s.GetPlayerOut(nullptr);
    EXPECT_FALSE(s.isUtilized);
    EXPECT_EQ(s.PlayerInSeatActorNumber, -1);
    ExpectNear(s.GetExitPoint(nullptr), s.ExitPoint, "without a reference the exit point is as it is");
}

namespace {

// Gives each test a camera, and a car with or without a rig. The pointers do not own their objects
// and stay null until BuildCamera runs; rig stays null after BuildCamera(false).
class VehicleClient : public playertest::ClientTest {
protected:
    // isMobile is shared by all tests in the process, so it goes back to the phone default here,
    // even after a failed assertion ended the test early.
    ~VehicleClient() override { Vantor::kx_UtilityHelper::isMobile = true; }

    // A vehicle camera (its camera object inactive until used) and a car with a rig looking at (0, 1.5, 0).
    void BuildCamera(bool withRig = true) {
        engine::GameObject* holder = engine::GameObject::Create("Vehicle Camera");
        // The holder is inactive while its component is added and given its references, so it is
        // first activated with both already set.
        holder->SetActive(false);
        engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
        cameraObject->transform()->SetParent(holder->transform(), false);
        auto* cam = cameraObject->AddComponent<engine::Camera>();
        camera = holder->AddComponent<kx_VehicleCamera>();
        camera->cameraTransform = cameraObject;
        camera->cameraRef = cam;
        holder->SetActive(true);
        car = engine::GameObject::Create("Car");
        // Without a rig the car is a bare object at the origin, which is what the warning test
        // needs.
        if (!withRig) return;
        engine::GameObject* rigObject = engine::GameObject::Create("Camera Rig");
        rigObject->transform()->SetParent(car->transform(), false);
        rig = rigObject->AddComponent<kx_VehicleCameraRig>();
        engine::GameObject* look = engine::GameObject::Create("Look At");
        look->transform()->SetParent(rigObject->transform(), false);
        // With the car unturned at the origin, these local points are world points too. The look
        // target at height 1.5 and the camera at (0, 3, -6) lie about 6.18 m apart, the square
        // root of 1.5 squared plus 6 squared.
        look->transform()->SetLocalPosition({0, 1.5f, 0});
        engine::GameObject* rest = engine::GameObject::Create("Camera Position");
        rest->transform()->SetParent(rigObject->transform(), false);
        rest->transform()->SetLocalPosition({0, 3, -6});
        rig->LookAtTarget = look->transform();
        rig->CameraPosition = rest->transform();
        // Comes last because both rig points have to be assigned first.
        rig->SetCameraLookAtTarget();
    }
    // Euler angles may be read as 0 to 360, so a turn to the left comes back as 315. This makes it
    // -45, comparable with a signed expectation.
    static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

    kx_VehicleCamera* camera = nullptr;
    kx_VehicleCameraRig* rig = nullptr;
    engine::GameObject* car = nullptr;
};

}  // namespace

TEST_F(VehicleClient, TheSteeringWheelTurnsTowardMinusTheMaxAngleTimesTheSteer) {
    engine::GameObject* wheelObject = engine::GameObject::Create("Steering Wheel");
    VehicleSteerWheel wheel;
    wheel.Update(0.5f, 1.0f / 60);  // without a wheel: nothing happens
    wheel.SteerWheel = wheelObject->transform();
    wheel.Update(0.5f, 1.0f / 60);
    const float first = Signed(wheelObject->transform()->localEulerAngles().z);
    // The target for a steer of 0.5 is -45, which makes the full lock 90. One frame covers 4/60 of
    // the way, so the first step is about -3 degrees.
    EXPECT_NEAR(first, -45 * (4.0f / 60), 0.05f) << "a step of frame time x 4 toward -45";
    // Five seconds' worth of frames: the wheel must settle at the target and neither overshoot nor
    // drift.
    for (int i = 0; i < 300; ++i) wheel.Update(0.5f, 1.0f / 60);
    EXPECT_NEAR(Signed(wheelObject->transform()->localEulerAngles().z), -45, 0.05f);
    EXPECT_NEAR(wheelObject->transform()->localEulerAngles().x, 0, 1e-3f) << "x and y keep their angles";
}

TEST_F(VehicleClient, TheOrbitTurnsHalfADegreePerTouchUnitAndOneDegreePerMouseUnitWithinItsYawLimit) {
    BuildCamera();
    struct Case {
        bool phone;
        float delta;
        float expectedYaw;
    };
    // Default settings: 0.5 on phones, 1 with a mouse; 45 degrees from the heading at most.
    for (const Case& c : {Case{true, 10, 5}, Case{false, 10, 10}, Case{true, -20, -10}, Case{false, 100, 45},
                          Case{false, -60, -45}, Case{true, 200, 45}}) {
        Vantor::kx_UtilityHelper::isMobile = c.phone;
        camera->SetCarTarget(car->transform());
        // Every case starts from the heading again; otherwise the yaw left by the case before
        // would add to this one.
        camera->SetYaw(0);
        camera->SetPitch(0);
        camera->OrbitStep(c.delta, 0, 1.0f / 60);
        EXPECT_NEAR(Signed(camera->Yaw()), c.expectedYaw, 0.01f)
            << (c.phone ? "phone" : "mouse") << ", delta " << c.delta;
    }
    // The pitch is held to 15 degrees from the vehicle's in the same step.
    camera->SetYaw(0);
    // 40 units upset only the pitch here, and the result must already be at the limit after this
    // one step, not ease back to it later.
    camera->OrbitStep(0, 40, 1.0f / 60);
    EXPECT_NEAR(Signed(camera->Pitch()), 15, 0.01f);
    // The pose the orbit gives is written back into the rig's resting point.
    EXPECT_NEAR(Vector3::Distance(rig->CameraPosition->position(), camera->cameraTransform->transform()->position()), 0, 1e-4f);
}

TEST_F(VehicleClient, TheEntryFlightHoldsTheCameraUntilItArrivesAndDisableInItLeavesHoldClear) {
    BuildCamera();
    engine::GameObject* from = engine::GameObject::Create("Player Camera");
    from->transform()->SetPosition({10, 2, 10});
    // A start transform is what asks for a flight. It lies far from the rig's point, so two frames
    // cannot finish it and Disable below really interrupts it.
    camera->SetCarTarget(car->transform(), from->transform());
    EXPECT_TRUE(camera->Hold);
    EXPECT_TRUE(camera->InUse());
    Frame();
    Frame();
    const Vector3 during = camera->cameraTransform->transform()->position();
    EXPECT_GT(Vector3::Distance(during, rig->TargetPosition()), 0.1f) << "still on its way";
    camera->Disable();
    EXPECT_FALSE(camera->Hold);
    EXPECT_FALSE(camera->InUse());
    EXPECT_EQ(camera->CurrentRigTarget(), nullptr);
    ExpectNear(rig->CameraPosition->position(), during, "the rig keeps the pose the view was left at");
    // 60 frames outlast a whole flight, which is over within 40 further down, so a flight that was
    // still running would show up here.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(camera->Hold) << "the stopped flight never clears or sets it again";

    // A whole flight ends at the rig's point and clears Hold.
    camera->SetCarTarget(car->transform(), from->transform());
    // The end is compared with the rig's own target and not with (0, 3, -6), because Disable has
    // moved the resting point.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(camera->Hold);
    ExpectNear(camera->cameraTransform->transform()->position(), rig->TargetPosition(), "arrived");
}

TEST_F(VehicleClient, AVehicleWithoutARigWarnsAndShowsTheCameraWithoutFlight) {
    BuildCamera(false);
    // No start transform and no rig: the camera must still come into use, and Hold must stay clear
    // since no flight would ever end it.
    camera->SetCarTarget(car->transform(), nullptr);
    EXPECT_TRUE(Logged("Can't found camera rig references on child's."));
    EXPECT_FALSE(camera->Hold);
    EXPECT_TRUE(camera->InUse());
    const Vector3 before = camera->cameraTransform->transform()->position();
    for (int i = 0; i < 10; ++i) Frame();
    ExpectNear(camera->cameraTransform->transform()->position(), before, "no rig, no following");
}

// Guards against a jump in the picture when one zoom replaces another: the second must take the
// field of view as it is now, not the value from before the first.
TEST_F(VehicleClient, AZoomStartedDuringAnotherStartsFromTheCurrentFieldOfView) {
    BuildCamera();
    camera->SetCarTarget(car->transform());
    engine::Camera* cam = camera->CurrentVehicleCamera();
    ASSERT_NE(cam, nullptr);
    ZoomTransition in;
    in.TargetZoom = 30;
    in.TransitionDuration = 1;
    in.Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    camera->SetZoom(in);
    // Half of the one-second zoom. The bounds are loose on purpose; the exact value is read and
    // used as the next start.
    for (int i = 0; i < 30; ++i) Frame();
    const float halfway = cam->fieldOfView;
    EXPECT_LT(halfway, 60);
    EXPECT_GT(halfway, 30);
    ZoomTransition out = in;
    out.TargetZoom = 90;
    // With a halfway value of 45, the first step gives 45 + 45/60 = 45.75. A restart from 60 would
    // give 60.5, far outside the tolerance.
    camera->SetZoom(out);
    // Its first step runs at once: one frame's share of the way from where the last zoom was.
    EXPECT_NEAR(cam->fieldOfView, halfway + (90 - halfway) / 60, 0.05f);
    // Ten frames more than the transition takes, so the zoom must have ended and stayed at its
    // target.
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_NEAR(cam->fieldOfView, 90, 0.01f);
}

TEST_F(VehicleClient, AHolderLendsTheCameraItsSettingsAndFollowTypeWhileEnabled) {
    BuildCamera();
    auto tight = std::make_shared<kx_VehicleCameraSettings>();
    tight->YawLimit = 10;
    engine::GameObject* object = engine::GameObject::Create("Holder");
    // Kept inactive until the fields are filled in, because enabling the holder is what hands its
    // settings to the camera.
    object->SetActive(false);
    object->transform()->SetPosition({3, 4, 5});
    auto* holder = object->AddComponent<kx_VehicleCameraHolder>();
    holder->cameraSettings = tight;
    holder->cameraFollowType = VehicleCameraFollowType::Follow;
    holder->moveToPosition = true;
    // Adding and filling in an inactive holder must not touch the camera yet. Without this check,
    // the change after activation would prove little.
    ASSERT_EQ(camera->CameraFollowType, VehicleCameraFollowType::Orbit) << "the vehicles' follow type";
    object->SetActive(true);
    EXPECT_EQ(camera->YawLimit(), 10);
    EXPECT_EQ(camera->CameraFollowType, VehicleCameraFollowType::Follow);
    ExpectNear(camera->cameraTransform->transform()->position(), {3, 4, 5}, "moved to the holder");
    // Disabling gives back both borrowed values: the yaw limit returns from 10 to 45 and the
    // follow type to Orbit.
    object->SetActive(false);
    EXPECT_EQ(camera->YawLimit(), 45);
    EXPECT_EQ(camera->CameraFollowType, VehicleCameraFollowType::Orbit);
}

TEST_F(VehicleClient, FollowingStopsWhileTheCameraTouchesAnObstacleNearerThanTheRigDistance) {
    BuildCamera();
    camera->CameraFollowType = VehicleCameraFollowType::Follow;
    camera->SetCarTarget(car->transform());
    // The distance an obstacle is measured against, about 6.18 m for this rig. The wall at 2 m is
    // nearer and therefore blocks.
    camera->CameraTargetDistance = rig->GetDistanceBetweenCameraAndTarget();
    engine::Transform* pose = camera->cameraTransform->transform();
    // A wall the camera stands in, 2 m from the look target: nearer than the rig's distance.
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1.5f, -2});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.5f});
    // This trigger sits at the rig's resting point, where following leads the camera, so counting
    // triggers as obstacles would block it there.
    engine::GameObject* trigger = engine::GameObject::Create("Trigger");
    trigger->transform()->SetPosition({0, 3, -6});
    trigger->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Frame();
    // Placed after the frame, with FollowStep called by hand from here on, so no frame update
    // moves the camera between the checks.
    pose->SetPosition({0, 1.5f, -2});
    camera->FollowStep(0.02f);
    EXPECT_TRUE(camera->Interrup) << "inside the wall";
    const Vector3 blocked = pose->position();
    camera->FollowStep(0.02f);
    camera->FollowStep(0.02f);
    ExpectNear(pose->position(), blocked, "it does not move while blocked");
    // Out of the wall (a trigger does not count), it follows again.
    pose->SetPosition({0, 3, -5.5f});
    // Reset by hand, so the check after the step shows that the trigger does not set the flag
    // again, not that FollowStep clears it.
    camera->Interrup = false;
    camera->FollowStep(0.02f);
    EXPECT_FALSE(camera->Interrup);
    // The camera was put 0.5 m short of the resting point, so a distance below 0.5 means that it
    // moved towards it.
    EXPECT_LT(engine::Vector3::Distance(pose->position(), rig->TargetPosition()), 0.5f);
}

TEST(VehicleMapSection, UnknownTemplatesAndBadNumbersRefuseTheMap) {
    struct Case {
        const char* what;
        const char* entry;
        const char* error;  // empty: read
    };
    // The error texts are fragments, searched for in the full message. 1e300 is a valid JSON
    // number but far beyond a float's range of about 3.4e38.
    const Case cases[] = {
        {"a car", R"({"template": "Car", "name": "Car 1", "position": [1, 0, 2], "rotation": [0, 90, 0]})", ""},
        {"a tank", R"({"template": "Tank", "name": "T", "position": [0, 0, 0], "rotation": [0, 90, 0]})", ""},
        {"an unknown template", R"({"template": "Boat", "name": "T", "position": [0, 0, 0]})", "unknown vehicle template 'Boat'"},
        {"a coordinate past the map's bounds", R"({"template": "Car", "name": "C", "position": [1e300, 0, 0]})", "out of bounds"},
        {"a rotation that is not three numbers", R"({"template": "Car", "name": "C", "position": [0, 0, 0], "rotation": [0, "x", 0]})", "three numbers"},
        {"no position", R"({"template": "Car", "name": "C"})", "'position' is missing"},
        {"no name", R"({"template": "Car", "position": [0, 0, 0]})", "'name' is missing"},
        {"not an object", R"(3)", "not an object"},
    };
    for (const Case& c : cases) {
        // Each entry becomes the only element of the list, which is why every refusal has to name
        // vehicles[0].
        const std::string text = std::string(R"({"version": 1, "vehicles": [)") + c.entry + "]}";
        std::string error;
        const auto map = content::maps::ParseMapFile(text, "Test.json", error);
        if (*c.error == '\0') {
            // Fatal, because the next lines dereference the map; a failure here also skips the
            // remaining cases.
            ASSERT_TRUE(map) << c.what << ": " << error;
            ASSERT_EQ(map->level.vehicles.size(), 1u);
            EXPECT_EQ(map->level.vehicles[0].templateName, std::string(c.entry).find("Tank") != std::string::npos ? "Tank" : "Car");
            // Both readable entries give a yaw of 90. A new readable case needs the same rotation,
            // or this check fails.
            EXPECT_EQ(map->level.vehicles[0].rotation.y, 90);
        } else {
            EXPECT_FALSE(map) << c.what;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
            EXPECT_NE(error.find("vehicles[0]"), std::string::npos) << c.what << ": " << error;
        }
    }
    std::string error;
    // Each entry is valid by itself and they stand in different places; the shared name alone must
    // refuse the map.
    EXPECT_FALSE(content::maps::ParseMapFile(
        R"({"version": 1, "vehicles": [{"template": "Car", "name": "A", "position": [0, 0, 0]},
                                         {"template": "Car", "name": "A", "position": [5, 0, 0]}]})",
        "Test.json", error));
    EXPECT_NE(error.find("used twice"), std::string::npos) << error;
}
