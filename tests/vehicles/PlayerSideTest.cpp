// The player's side of riding on two clients (0 rides, 1 watches): what the
// driver's and a passenger's own parts do, the copy the other client sees,
// the enter triggers and their prompt, and the room's vehicle option.

#include "VehicleScenario.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/weapon/kx_AmmoIndicatorUI.h"
#include "match/level/kx_DeathZone.h"
#include "platform/physics/BoxCollider.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "player/animation/kx_BodyIKHandler.h"
#include "player/animation/kx_PlayerAnimationsBase.h"
#include "player/animation/kx_PlayerIKBase.h"
#include "player/controller/MouseLook.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/input/kx_Input.h"
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/seats/kx_VehicleSettings.h"
#include "vehicles/seats/kx_VehicleUI.h"

using namespace vehicletest;
using engine::Vector3;
using Target = kx_VehicleSeatTrigger::TriggerTarget;
using Vantor::Runtime::Vehicles::kx_VehicleCamera;

namespace {

// Shows what it is asked to show, unless blocked.
class RecordingCrosshair : public Vantor::kx_CrosshairBase {
    KX_BEHAVIOUR(RecordingCrosshair)
public:
    bool shown = true;
    void Show(bool show) override {
        // While Block is set a Show call leaves shown at its last value. The driver test expects
        // shown false together with Block true, so the hide has to arrive before the block; in the
        // reverse order shown would stay true.
        if (!Block) shown = show;
    }
    void OnAim(bool) override {}
    void OnHit() override {}
    void OnFire() override {}
    void SetupCrosshairForWeapon(Vantor::kx_Gun*) override {}
    void SetupCrosshairForWeapon(Vantor::GunType) override {}
    void AllowFade(bool) override {}
};

// Two clients on opposite teams, started in SetUp. The static helpers read the running client's
// own singletons and local player, so the tests call them inside Do or Get. The recording
// crosshair is made on client 0 alone, and Crosshair() is used there.
class PlayerSide : public VehicleScenario {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs on a half-started match.
        ASSERT_NO_FATAL_FAILURE(PlayWithVehicles({Team::Team1, Team::Team2}));
        Do(0, [] {
            // Other crosshairs are destroyed first, inactive ones included, so that Instance() can
            // resolve to the recording one. If it returned another kind, the cast in Crosshair()
            // would give null and the tests would dereference it.
            for (auto* c : engine::FindObjectsOfType<Vantor::kx_CrosshairBase>(true))
                if (!dynamic_cast<RecordingCrosshair*>(c)) engine::DestroyImmediate(c);
            engine::GameObject::Create("Crosshair")->AddComponent<RecordingCrosshair>();
        });
        harness->StepFrames(1);
    }
    void TearDown() override {
        // The prompt test sets isMobile to false on client 0. It goes back to true here, the value
        // that test needs when it first expects "TOUCH".
        for (int i = 0; i < harness->size(); ++i) Do(i, [] { Vantor::kx_UtilityHelper::isMobile = true; });
    }
    static RecordingCrosshair* Crosshair() { return dynamic_cast<RecordingCrosshair*>(Vantor::kx_CrosshairBase::Instance()); }
    static Vantor::PlayerController::MouseLook* Look() {
        // GetMouseLook() is cast to the concrete class because the tests read its ClampHorizontal
        // and horizontalClamp.
        return dynamic_cast<Vantor::PlayerController::MouseLook*>(Local()->firstPersonController->GetMouseLook());
    }
    static Vantor::kx_PlayerCameraSwitcher* Switcher() { return Local()->GetComponent<Vantor::kx_PlayerCameraSwitcher>(); }
    static bool UsesVehicleCamera() {
        kx_VehicleCamera* camera = kx_VehicleCamera::Instance();
        engine::AudioListener* ears = engine::AudioListener::active();
        // The view and the ears must both have moved: the main camera is the vehicle's and the
        // active listener sits on the vehicle camera's object. The null check on ears has to stand
        // before its use.
        return camera->InUse() && engine::Camera::main() == camera->cameraRef.get() && ears &&
               ears->gameObject() == camera->cameraTransform.get();
    }
    static bool UsesPlayerCamera() {
        engine::Camera* own = Local()->playerCamera.get();
        engine::AudioListener* ears = engine::AudioListener::active();
        // This is not the plain opposite of UsesVehicleCamera(): if the view and the ears were
        // split between two cameras, both would return false. That is why the tests assert the one
        // they expect to be true.
        return engine::Camera::main() == own && ears && ears->gameObject() == own->gameObject();
    }
};

}  // namespace

// Follows one full ride: the state on foot, the state at the wheel on the driver's client and on
// the watcher's copy, then the same items again after the exit. Something newly changed on
// entering belongs in both halves.
TEST_F(PlayerSide, TheDriverSitsWithHandsOnTheWheelAndGivesEverythingBackOnTheWayOut) {
    const int driverView = ViewOf(0);
    // Taken before the drive because the copy's collider need not start enabled. The check after
    // the exit compares with this value instead of assuming true.
    const bool copyColliderBefore =
        Get<bool>(1, [driverView] { return PlayerWithView(driverView)->characterController->enabled(); });
    ASSERT_TRUE(Get<bool>(0, [] { return UsesPlayerCamera(); }));
    Drive(0);
    Do(0, [] {
        Vantor::kx_PlayerReferences* hub = Local();
        EXPECT_FALSE(Crosshair()->shown);
        EXPECT_TRUE(Crosshair()->Block);
        // The watcher's copy is expected to show the same 9 in BodyState, and both are expected to
        // be 0 after the exit. The casts compare raw numbers, so reordering the enum values would
        // break these checks.
        EXPECT_EQ(static_cast<int>(hub->firstPersonController->State), 9);
        EXPECT_FALSE(Switcher()->CanManualySwitchView);
        EXPECT_FALSE(hub->characterController->enabled());
        auto arms = hub->playerIK()->CustomArmsIKHandler;
        // An ASSERT inside the lambda leaves just the lambda, which is enough to protect the
        // dereferences below; the test itself carries on with client 1. The size is asserted for
        // the same reason before allBones is indexed.
        ASSERT_TRUE(arms);
        ASSERT_EQ(arms->allBones.size(), 2u);
        engine::Transform* wheel = Car()->steerWheel.SteerWheel.get();
        // Hands belong 0.1 to either side of the wheel's centre along its own right axis. With the
        // centre at (0, 1, 0) and right at (1, 0, 0), the left hand is at (-0.1, 1, 0) and the
        // right at (0.1, 1, 0). Using the wheel's axis keeps this true however the car is turned.
        EXPECT_LT(Vector3::Distance(arms->allBones[0]->GetPosition(), wheel->position() - wheel->right() * 0.1f), 1e-4f)
            << "the left hand";
        EXPECT_LT(Vector3::Distance(arms->allBones[1]->GetPosition(), wheel->position() + wheel->right() * 0.1f), 1e-4f)
            << "the right hand";
        EXPECT_EQ(hub->playerIK()->HeadLookTarget(), kx_VehicleCamera::Instance()->headLook.get());
        EXPECT_TRUE(UsesVehicleCamera()) << "the vehicle camera is the main camera with the ears";
    });
    Do(1, [driverView] {
        Vantor::kx_PlayerReferences* copy = PlayerWithView(driverView);
        EXPECT_EQ(static_cast<int>(copy->playerAnimations->BodyState), 9);
        EXPECT_FALSE(copy->characterController->enabled());
        EXPECT_TRUE(copy->playerIK()->CustomArmsIKHandler) << "the copy's hands are on the wheel too";
    });

    // The same action that takes a seat also leaves it. The pause lets the exit finish here and
    // reach client 1 before either side is checked.
    Interact(0);
    Seconds(0.3f);
    Do(0, [] {
        Vantor::kx_PlayerReferences* hub = Local();
        EXPECT_EQ(static_cast<int>(hub->firstPersonController->State), 0);
        EXPECT_FALSE(Look()->ClampHorizontal);
        EXPECT_TRUE(Crosshair()->shown);
        EXPECT_FALSE(Crosshair()->Block);
        EXPECT_TRUE(Switcher()->CanManualySwitchView);
        EXPECT_TRUE(hub->characterController->enabled());
        EXPECT_FALSE(hub->playerIK()->CustomArmsIKHandler);
        // Tests just that the head has let go of the vehicle camera's target, and leaves open
        // which target it follows on foot.
        EXPECT_NE(hub->playerIK()->HeadLookTarget(), kx_VehicleCamera::Instance()->headLook.get());
        EXPECT_EQ(hub->transform()->parent(), nullptr);
        // The exit point is worked out from where the car is now. The half-unit tolerance leaves
        // room for movement during the 0.3 seconds since the exit.
        EXPECT_LT(Vector3::Distance(hub->Position(), Car()->driverSeat.GetExitPoint(Car()->transform())), 0.5f);
        EXPECT_TRUE(UsesPlayerCamera()) << "the player's camera has the view and the ears back";
    });
    Do(1, [driverView, copyColliderBefore] {
        Vantor::kx_PlayerReferences* copy = PlayerWithView(driverView);
        EXPECT_EQ(copy->characterController->enabled(), copyColliderBefore) << "the copy's collider is as it was";
        EXPECT_EQ(static_cast<int>(copy->playerAnimations->BodyState), 0);
        EXPECT_FALSE(copy->playerIK()->CustomArmsIKHandler);
    });
    ExpectNoExceptions();
}

TEST_F(PlayerSide, ACarWithoutASteeringWheelGetsNoArmIk) {
    // Each client has its own car object, so the wheel is removed on both, and before the drive,
    // since the hands are placed on entering.
    for (int i : {0, 1}) Do(i, [] { Car()->steerWheel.SteerWheel = nullptr; });
    Drive(0);
    // Without this check a failed entry would also leave the arm handler empty and the test would
    // pass for the wrong reason.
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
    EXPECT_FALSE(Get<bool>(0, [] { return static_cast<bool>(Local()->playerIK()->CustomArmsIKHandler); }));
    const int driverView = ViewOf(0);
    EXPECT_FALSE(Get<bool>(1, [driverView] { return static_cast<bool>(PlayerWithView(driverView)->playerIK()->CustomArmsIKHandler); }));
}

TEST_F(PlayerSide, AFirstPersonShootingPassengerKeepsItsCrosshairAndLooksWithinTheSeatsClamp) {
    Ride(0, 0);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerInPassenger);
    Do(0, [] {
        EXPECT_TRUE(Crosshair()->shown);
        EXPECT_FALSE(Crosshair()->Block);
        EXPECT_TRUE(Look()->ClampHorizontal);
        // The seat's limits are not symmetrical: -60 on one side and 80 on the other, a span of
        // 140. Swapping x and y or their signs would show up here.
        EXPECT_EQ(Look()->horizontalClamp.x, -60);
        EXPECT_EQ(Look()->horizontalClamp.y, 80);
        // A seated passenger is on the car's update list; the second half of the test checks that
        // leaving takes it off again.
        EXPECT_TRUE(Car()->InUpdateList(Local()->PlayerVehicle()));
        EXPECT_FALSE(kx_VehicleCamera::Instance()->InUse()) << "a first-person shooter keeps its own camera";
        EXPECT_TRUE(UsesPlayerCamera());
        // The rider's own body is offset from the seat point, while the copy on client 1 is
        // expected at seats[0].Position itself. The two positions differ on purpose, so don't
        // merge the checks.
        EXPECT_LT(Vector3::Distance(Local()->LocalPosition(), {0.235f, 0.16f, -0.245f}), 1e-3f)
            << "beside the seat point, facing forwards";
    });
    const int view = ViewOf(0);
    EXPECT_TRUE(Get<bool>(1, [view] {
        return PlayerWithView(view)->transform()->localPosition() == Car()->VehicleSeats()->seats[0].Position;
    })) << "a copy sits at the seat point";
    Interact(0);
    Seconds(0.3f);
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::Idle);
    Do(0, [] {
        EXPECT_FALSE(Look()->ClampHorizontal);
        EXPECT_FALSE(Car()->InUpdateList(Local()->PlayerVehicle()));
        EXPECT_EQ(Local()->transform()->parent(), nullptr);
    });
    // Read on client 1, so it shows that the freed seat was passed on to the other client and not
    // just cleared locally.
    EXPECT_FALSE(Get<bool>(1, [] { return Car()->VehicleSeats()->seats[0].isUtilized; }));
}

TEST_F(PlayerSide, TheDriverTriggerBlocksThePassengerTriggersButNotTheReverse) {
    // In the driver trigger, a passenger trigger is not taken.
    StandIn(0, Target::Driver);
    // SetTrigger is called by hand to act out overlapping triggers without moving the player. A
    // seatTrigger and a CurrentSeatID of -1 both mean that no passenger seat is offered.
    Do(0, [] {
        TriggerOf(Car(), Target::Passenger, 0)->SetTrigger(true);
        EXPECT_EQ(Car()->VehicleSeats()->seatTrigger, -1);
        EXPECT_TRUE(Car()->IsDriverTrigger());
        EXPECT_EQ(Vantor::Runtime::Vehicles::kx_VehicleUI::Instance()->CurrentSeatID(), -1);
    });
    // In a passenger trigger, the driver trigger takes over.
    Teleport(0, {0, 0, -10});
    StandIn(0, Target::Passenger, 0);
    Do(0, [] {
        EXPECT_EQ(Car()->VehicleSeats()->seatTrigger, 0);
        EXPECT_EQ(Vantor::Runtime::Vehicles::kx_VehicleUI::Instance()->CurrentSeatID(), 0);
        TriggerOf(Car(), Target::Driver)->SetTrigger(true);
        EXPECT_TRUE(Car()->IsDriverTrigger());
        EXPECT_EQ(Car()->localVehicleState, LocalVehicleState::PlayerInTrigger);
        EXPECT_EQ(Vantor::Runtime::Vehicles::kx_VehicleUI::Instance()->CurrentSeatID(), -1);
        EXPECT_EQ(Car()->VehicleSeats()->seatTrigger, -1) << "the passenger seat is no longer offered";
    });
    // "Interact" takes the seat the prompt offers: the driver's.
    Interact(0);
    // Had the passenger seat still been on offer underneath, this would read PlayerInPassenger
    // instead.
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
}

TEST_F(PlayerSide, APromptReadsTouchOnPhonesAndTheKeyElsewhereAndATakenSeatShowsNone) {
    StandIn(0, Target::Passenger, 2);
    EXPECT_EQ(PromptOf(0), "TOUCH");
    // The player leaves before isMobile changes, so the next prompt has to be built anew with the
    // new value.
    Teleport(0, {0, 0, -10});
    EXPECT_EQ(PromptOf(0), "") << "leaving the trigger hides it";
    Do(0, [] { Vantor::kx_UtilityHelper::isMobile = false; });
    StandIn(0, Target::Driver);
    // The expected text comes from the input binding itself, so changing the key does not break
    // the test. The next check makes sure the two wordings really differ.
    EXPECT_EQ(PromptOf(0), Get<std::string>(0, [] { return Vantor::kx_Input::GetButtonName("Interact"); }));
    EXPECT_NE(PromptOf(0), "TOUCH");
    Teleport(0, {0, 0, -10});
    // Client 1 takes seat 1 (once client 0's copy has left the car): client 0 gets no prompt there.
    Seconds(0.5f);
    Ride(1, 1);
    // Confirms that seat 1 is really taken; otherwise the empty prompt below would prove nothing.
    ASSERT_EQ(LocalStateOf(1), LocalVehicleState::PlayerInPassenger);
    StandIn(0, Target::Passenger, 1);
    EXPECT_EQ(PromptOf(0), "");
    EXPECT_EQ(Get<int>(0, [] { return Car()->VehicleSeats()->seatTrigger; }), -1);
    // With no seat on offer the key must do nothing, so client 0 stays Idle and does not push
    // client 1 out.
    Interact(0);
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::Idle);
}

TEST_F(PlayerSide, TheAmmoWarningHidesOnEnteringAndADeathZoneCountsTheCarCarryingTheLocalPlayer) {
    // A zone far from everything; its trigger calls are made by hand with the car's body parts.
    auto makeZone = [] {
        engine::GameObject* object = engine::GameObject::Create("Car Zone");
        object->transform()->SetPosition({0, -50, 0});
        object->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        return object->AddComponent<Vantor::kx_DeathZone>();
    };
    // Finds a collider of the car by its object's name. Both returns are cast to Collider* so that
    // the lambda has a single return type. An unknown name gives null, which the callers
    // dereference, so the names must match the car's parts.
    auto part = [](const char* name) {
        for (auto* box : Car()->GetComponentsInChildren<engine::BoxCollider>(true))
            if (box->gameObject()->name() == name) return static_cast<engine::Collider*>(box);
        return static_cast<engine::Collider*>(nullptr);
    };
    auto zone = [] {
        for (auto* z : engine::FindObjectsOfType<Vantor::kx_DeathZone>())
            if (z->gameObject()->name() == "Car Zone") return z;
        return static_cast<Vantor::kx_DeathZone*>(nullptr);
    };
    for (int i : {0, 1}) Do(i, [&] { makeZone(); });

    // The ammunition warning shows "OUT OF AMMO" on foot and hides when the player gets in.
    Do(0, [] {
        Vantor::kx_Gun* gun = Local()->gunManager->GetCurrentWeapon();
        ASSERT_TRUE(gun);
        // Automatic reloading is turned off so that the emptied magazine stays empty and the
        // warning stays up until the player gets in.
        gun->AutoReload = false;
        gun->SetBulletsLeft(0);
    });
    auto warning = [] {
        for (auto* w : engine::FindObjectsOfType<Vantor::Runtime::UI::kx_AmmoIndicatorUI>())
            if (w->isShowing()) return true;
        return false;
    };
    ASSERT_TRUE(Get<bool>(0, warning));

    Drive(0);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
    EXPECT_FALSE(Get<bool>(0, warning)) << "hidden on entering";
    Do(0, [&] {
        // Two parts enter and leave one at a time. The zone has to keep track of the parts inside:
        // after Body leaves, Windshield still holds it on, and it goes off when that leaves too.
        // Switching off at the first exit would fail here.
        zone()->OnTriggerEnter(*part("Body"));
        zone()->OnTriggerEnter(*part("Windshield"));
        EXPECT_TRUE(zone()->mOn) << "the driver's car counts";
        zone()->OnTriggerExit(*part("Body"));
        EXPECT_TRUE(zone()->mOn) << "the windshield is still inside";
        zone()->OnTriggerExit(*part("Windshield"));
        EXPECT_FALSE(zone()->mOn) << "the whole car left";
    });
    // Client 1 stands outside: client 0's car in its zone is nothing to it.
    Do(1, [&] {
        // Client 1 uses its own zone and its own copy of the car, so client 0's calls above have
        // not touched this zone.
        zone()->OnTriggerEnter(*part("Body"));
        EXPECT_FALSE(zone()->mOn);
    });
    Interact(0);
    Seconds(0.3f);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::Idle);
    Do(0, [&] {
        zone()->OnTriggerEnter(*part("Body"));
        EXPECT_FALSE(zone()->mOn) << "an empty car starts nothing";
    });

    // Client 1 drives, client 0 rides: the car is not client 0's, its seat is.
    Drive(1);
    Ride(0, 1);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerInPassenger);
    Do(0, [&] {
        zone()->OnTriggerEnter(*part("Body"));
        EXPECT_TRUE(zone()->mOn) << "a passenger's car counts";
    });
    Do(1, [&] {
        // This zone was already told of Body while client 1 was on foot, with no exit since. The
        // second enter must still count, so who is in the car has to be judged at each call and
        // not just at a part's first entry.
        zone()->OnTriggerEnter(*part("Body"));
        EXPECT_TRUE(zone()->mOn) << "and the driver's";
    });
    ExpectNoExceptions();
}

// Crosses the ways in (key and prompt) with the ways out (key and exit button) for both kinds of
// seat, all in one match, so that anything remembered from an earlier ride would spoil a later
// tap.
TEST_F(PlayerSide, TheExitButtonLeavesAtTheFirstTapHoweverThePlayerGotIn) {
    using Vantor::Runtime::Vehicles::kx_VehicleUI;
    auto tapExit = [&] {
        Do(0, [] { kx_VehicleUI::Instance()->OnExitVehicleClick(); });
        Seconds(0.3f);
    };
    // A passenger seat taken with the key, then the driver seat through the prompt's tap.
    Ride(0, 0);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerInPassenger);
    tapExit();
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::Idle) << "a passenger who got in by key";
    StandIn(0, Target::Driver);
    Do(0, [] { kx_VehicleUI::Instance()->OnEnterVehicleClick(); });
    Seconds(0.3f);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
    tapExit();
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::Idle) << "the driver who got in through the prompt";
    // A passenger seat through the prompt's tap, left with the key; then the driver seat.
    StandIn(0, Target::Passenger, 2);
    Do(0, [] { kx_VehicleUI::Instance()->OnEnterVehicleClick(); });
    Seconds(0.3f);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerInPassenger);
    Interact(0);
    Seconds(0.3f);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::Idle);
    Drive(0);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
    tapExit();
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::Idle) << "the passenger seat left before is forgotten";
    tapExit();
    // The last tap comes with nobody seated and should just log this message. Expecting exactly 1
    // also shows that none of the earlier taps was taken for one on foot.
    EXPECT_EQ(Count(0, "Intent to exit a vehicle when is not registered as inside a vehicle."), 1) << "a tap on foot";
}

namespace {

// A single client in a room whose properties ask for third person. There is no SetUp: each test
// calls Play first and chooses the force setting there.
class ThirdPersonRoom : public VehicleScenario {
protected:
    void Play(bool force) {
        ASSERT_NO_FATAL_FAILURE(PlayWithVehicles({Team::Team1}, true, 0,
                                                 {{"cVm", engine::net::NetValue("Third Person Perspective")}}));
        Do(0, [force] {
            // settings is a copy, so changing its field has no effect until Override hands it
            // back. This is done after the match has started and before the ride that depends on
            // it.
            Vantor::Runtime::Vehicles::kx_VehicleSettings settings = Vantor::Runtime::Vehicles::kx_VehicleSettings::Instance();
            settings.forceFPModeForPassengers = force;
            Vantor::Runtime::Vehicles::kx_VehicleSettings::Override(settings);
        });
    }
    Vantor::MPlayerViewMode View() {
        return Get<Vantor::MPlayerViewMode>(0, [] { return Local()->GetComponent<Vantor::kx_PlayerCameraSwitcher>()->playerViewMode; });
    }
};

}  // namespace

TEST_F(ThirdPersonRoom, AForcedPassengerGoesToFirstPersonAndBack) {
    ASSERT_NO_FATAL_FAILURE(Play(true));
    // Makes sure the player starts in third person, so that the first-person view below is a real
    // switch and the last check a real return.
    ASSERT_EQ(View(), Vantor::MPlayerViewMode::ThirdPerson);
    Ride(0, 1);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerInPassenger);
    EXPECT_EQ(View(), Vantor::MPlayerViewMode::FirstPerson);
    Interact(0);
    Seconds(0.3f);
    EXPECT_EQ(View(), Vantor::MPlayerViewMode::ThirdPerson);
}

TEST_F(ThirdPersonRoom, WithoutTheForceAPassengerKeepsThirdPersonAndRidesOnTheVehicleCamera) {
    ASSERT_NO_FATAL_FAILURE(Play(false));
    Ride(0, 1);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerInPassenger);
    EXPECT_EQ(View(), Vantor::MPlayerViewMode::ThirdPerson);
    // The counterpart of the first-person passenger, who keeps its own camera and leaves the
    // vehicle camera unused.
    EXPECT_TRUE(Get<bool>(0, [] { return kx_VehicleCamera::Instance()->InUse(); }));
}

namespace {
// Adds nothing to the scenario; it gives the test a fixture without a SetUp that would start a
// match with vehicles.
class NoVehicles : public VehicleScenario {};
}  // namespace

TEST_F(NoVehicles, ARoomWithoutVehiclesSaysSoAndHidesTheCars) {
    ASSERT_NO_FATAL_FAILURE(PlayWithVehicles({Team::Team1}, false));
    EXPECT_EQ(Count(0, "Room supports vehicles --> False"), 1);
    EXPECT_TRUE(Get<bool>(0, [] {
        // The search includes inactive objects, since hidden cars would otherwise not be found.
        const auto cars = engine::FindObjectsOfType<kx_VehicleManager>(true);
        // The count is checked first because the loop would pass on an empty list, making missing
        // cars look like hidden ones.
        if (cars.size() != 3) return false;  // the map's two cars and its tank
        for (auto* car : cars)
            if (car->gameObject()->activeInHierarchy()) return false;
        return true;
    }));
}
