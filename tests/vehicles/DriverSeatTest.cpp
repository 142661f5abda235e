// The driver seat on three clients of one room (0 the master, 1 and 2 beside
// it): entering and leaving, what the others and a newcomer see, the
// reactions to death, leaving and team changes, the checks of the vehicle
// call and two enters at once.

#include <cmath>
#include <limits>

#include "VehicleScenario.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/kx_VehicleHealth.h"

using namespace vehicletest;
using engine::net::NetHashtable;
using engine::net::NetValue;
using Target = kx_VehicleSeatTrigger::TriggerTarget;

namespace {

// Each test starts from the same three-client room and moves players with inherited helpers such
// as Drive, Ride, StandIn and Interact, then lets simulated time pass so calls can reach the other
// clients. It then reads the outcome through Get and Do, whose lambdas run on the named client, so
// one car is checked separately as each client sees it. Drivers are compared by view ID and owners
// by actor number, two kinds of ID that must not be mixed. Races are made by raising latency and
// pressing keys in one frame, and refusals are recognised by counting log text.
class DriverSeat : public VehicleScenario {
protected:
    // Clients 0 and 1 start in Team1 and client 2 in Team2, which the team change tests rely on:
    // moving client 0 or 1 to Team2 is a real change. The wrapper turns a fatal failure inside the
    // helper into one of SetUp, so no test body runs on a half-built room.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PlayWithVehicles({Team::Team1, Team::Team1, Team::Team2}, true, 1)); }
    int ActorOf(int i) { return Get<int>(i, [] { return engine::net::Network().LocalPlayer()->actorNumber(); }); }
    // Reads the owner from client i's own copy of the car, so a transfer that reached only some
    // clients shows up as a mismatch with ActorOf.
    int OwnerOn(int i) { return Get<int>(i, [] { return Car()->GetComponent<engine::net::NetworkView>()->ownerActorNr(); }); }
    // Client i calls "VehicleRpc" on Car 1 for everyone.
    void Send(int i, std::int32_t call, const NetHashtable& data) {
        Do(i, [&] {
            Car()->GetComponent<engine::net::NetworkView>()->RPC(kx_VehicleManager::VEHICLE_RPC_NAME,
                                                                 engine::net::RpcTarget::All, call, data);
        });
    }
    // Static, so the captureless lambdas given to Get can call it; it looks at the car of
    // whichever client the lambda runs on. The array holds passenger seats only: with a driver in,
    // Seat(0) is still expected to be false. The index is cast without a check, so pass only seats
    // the car has.
    static bool Seat(int seat) { return Car()->VehicleSeats()->seats[static_cast<std::size_t>(seat)].isUtilized; }
};

}  // namespace

TEST_F(DriverSeat, TheMasterDrivesAndEveryoneSeesItsBodyInTheSeatAndTheViewOwnedByIt) {
    Drive(0);
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
    EXPECT_EQ(StateOf(0), VehicleState::UseByLocal);
    // Client 0 is left out because the state is relative to the viewer: the same driver is
    // UseByLocal on its own machine and UseByRemote on the others.
    for (int i : {1, 2}) {
        EXPECT_EQ(StateOf(i), VehicleState::UseByRemote) << "client " << i;
        EXPECT_EQ(DriverViewOn(i), ViewOf(0)) << "client " << i;
        EXPECT_TRUE(SeatedOn(i, 0)) << "the driver's body sits in the car on client " << i;
        EXPECT_EQ(OwnerOn(i), ActorOf(0)) << "client " << i;
    }
    ExpectNoExceptions();
}

TEST_F(DriverSeat, ADrivenCarOffersNoDriverSeatAndItsPassengerSeatsTravelToEveryoneAndToANewcomer) {
    Drive(0);
    // Client 1 at the driver's door of the car client 0 drives: no prompt, and "Interact" does nothing.
    StandIn(1, Target::Driver);
    EXPECT_EQ(PromptOf(1), "");
    EXPECT_EQ(LocalStateOf(1), LocalVehicleState::Idle);
    Interact(1);
    Seconds(0.3f);
    // Client 1's own copy is checked too, so an entry that it applied locally without telling
    // anyone would also fail.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DriverViewOn(i), ViewOf(0)) << "client " << i;
    EXPECT_EQ(StateOf(1), VehicleState::UseByRemote);

    // Client 1 takes passenger seat 1: the prompt reads "TOUCH" on a phone; client 2 sees the seat taken.
    StandIn(1, Target::Passenger, 1);
    EXPECT_EQ(PromptOf(1), "TOUCH");
    Interact(1);
    Seconds(0.3f);
    EXPECT_EQ(LocalStateOf(1), LocalVehicleState::PlayerInPassenger);
    for (int i : {0, 2}) {
        EXPECT_TRUE(Get<bool>(i, [] { return Seat(1); })) << "client " << i;
        // Taking seat 1 must mark that seat alone; an index that is off by one on the receiving
        // side would set 0 or 2.
        EXPECT_FALSE(Get<bool>(i, [] { return Seat(0) || Seat(2); })) << "client " << i;
        EXPECT_TRUE(SeatedOn(i, 1)) << "client " << i;
    }

    // A newcomer is told the state, the driver, the health and the taken seat.
    Do(0, [] { Car()->VehicleHealth()->CurrentHealth = 64.5f; });
    ASSERT_NO_FATAL_FAILURE(Join(3));
    // The car may not exist yet on the newcomer, so Car() is tested before its driver is read.
    // Waiting for the driver, with 600 as the limit, keeps the checks below from running before
    // the state has arrived.
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(3, [] { return Car() && Car()->DriverPlayer; }); }, 600));
    EXPECT_EQ(StateOf(3), VehicleState::UseByRemote);
    EXPECT_EQ(DriverViewOn(3), ViewOf(0));
    EXPECT_TRUE(SeatedOn(3, 0));
    EXPECT_TRUE(SeatedOn(3, 1));
    // The health was set directly on client 0's copy just before the join, so the newcomer has to
    // be given the current value and not a starting one.
    EXPECT_FLOAT_EQ(Get<float>(3, [] { return Car()->VehicleHealth()->CurrentHealth; }), 64.5f);
    EXPECT_TRUE(Get<bool>(3, [] { return Seat(1) && !Seat(0) && !Seat(2); }));
    EXPECT_EQ(Count(3, "is not listed"), 0);
    ExpectNoExceptions();
}

TEST_F(DriverSeat, LeavingTheSeatMakesTheCarIdleEverywhereAndItStaysWithItsLastDriver) {
    Drive(1);
    // Client 1 is not the master, so this proves that ownership really moved before the loop below
    // checks that it stays there after the exit.
    EXPECT_EQ(OwnerOn(0), ActorOf(1));
    Interact(1);
    Seconds(0.3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StateOf(i), VehicleState::Idle) << "client " << i;
        EXPECT_EQ(DriverViewOn(i), -1) << "client " << i;
        EXPECT_FALSE(SeatedOn(i, 1)) << "client " << i;
        EXPECT_EQ(OwnerOn(i), ActorOf(1)) << "the master does not take it back; client " << i;
    }
    EXPECT_EQ(LocalStateOf(1), LocalVehicleState::Idle);
    // Out at the driver's exit point, beside the car.
    const engine::Vector3 exit = Get<engine::Vector3>(1, [] { return Car()->driverSeat.GetExitPoint(Car()->transform()); });
    // The exit point is worked out from the car's transform on client 1 after the exit, and half a
    // unit of distance is allowed for the body settling.
    EXPECT_LT(engine::Vector3::Distance(Get<engine::Vector3>(1, [] { return Local()->Position(); }), exit), 0.5f);
}

TEST_F(DriverSeat, DyingInTheDriverSeatRunsTheWholeExit) {
    Drive(0);
    Do(0, [] { Vantor::kx_Vantor::LocalPlayer::Suicide(false); });
    Seconds(0.5f);
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::Idle);
    // The vehicle camera belongs to the driver's own machine, so its release can be checked only
    // on client 0.
    EXPECT_FALSE(Get<bool>(0, [] { return Vantor::Runtime::Vehicles::kx_VehicleCamera::Instance()->InUse(); }));
    for (int i : {1, 2}) {
        EXPECT_EQ(StateOf(i), VehicleState::Idle) << "the leave reached client " << i;
        EXPECT_EQ(DriverViewOn(i), -1) << "client " << i;
    }
}

TEST_F(DriverSeat, TheDriverLeavingTheRoomLeavesTheCopiesIdleAndAPassengerSeatedWhoCanStillGetOut) {
    Drive(0);
    Ride(1, 1);
    ASSERT_EQ(LocalStateOf(1), LocalVehicleState::PlayerInPassenger);
    // Client 0 is both driver and master here, so the room loses both at once and no exit by key
    // comes first. The remaining clients have to clear the driver themselves.
    Do(0, [] { engine::net::Network().LeaveRoom(); });
    Seconds(1);
    for (int i : {1, 2}) {
        EXPECT_EQ(StateOf(i), VehicleState::Idle) << "client " << i;
        EXPECT_EQ(DriverViewOn(i), -1) << "client " << i;
    }
    EXPECT_EQ(LocalStateOf(1), LocalVehicleState::PlayerInPassenger) << "the passenger is still in its seat";
    // The passenger's exit now has to work without the old master, and client 2 must still hear of
    // it, which the last two checks confirm.
    Interact(1);
    Seconds(0.3f);
    EXPECT_EQ(LocalStateOf(1), LocalVehicleState::Idle);
    EXPECT_FALSE(SeatedOn(2, 1));
    EXPECT_FALSE(Get<bool>(2, [] { return Seat(1); }));
}

TEST_F(DriverSeat, ATeamChangeInsideResetsTheStatesAndLeavesTheBodyWhereItIs) {
    Drive(0);
    Do(0, [] {
        engine::net::Network().LocalPlayer()->SetCustomProperties(
            {{Vantor::PropertiesKeys::TeamKey, NetValue(static_cast<std::int32_t>(Vantor::Team::Team2))}});
    });
    Seconds(0.3f);
    // Exactly one line is expected: the reaction must run once per change, not again for a
    // repeated notification.
    EXPECT_EQ(Count(0, "Local player team changed and inside"), 1);
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::Idle);
    EXPECT_EQ(StateOf(0), VehicleState::Idle);
    // The body is still seated although both states read Idle, so after a team change a driver's
    // state does not tell where its body is.
    EXPECT_TRUE(SeatedOn(0, 0)) << "only the states were reset";
}

TEST_F(DriverSeat, ForgedAndMalformedCallsAreLoggedAndChangeNothing) {
    Drive(0);
    Ride(1, 1);
    // The forger, client 2, sits nowhere. Its own view ID is used in the seat number cases so that
    // the sender check cannot be what refuses them.
    const int driver = ViewOf(0), forger = ViewOf(2);
    using Call = Vantor::Internal::Vehicles::VehicleCall;
    struct Case {
        const char* what;
        std::int32_t call;
        NetHashtable data;
        // A fragment of the expected message, not the whole line. Several cases share one, so it
        // tells which check refused the call but not which case.
        const char* logged;  // on client 1
    };
    // Each case breaks one rule and keeps the rest of the call plausible, so that the intended
    // check is the one that answers. For example, "a mistyped enter" carries the forger's own view
    // but an int32 1 where a bool belongs, and it must be refused as mistyped, not read as true.
    const Case cases[] = {
        {"a leave naming the driver", static_cast<std::int32_t>(Call::DriverState),
         {{"enter", NetValue(false)}, {"viewID", NetValue(driver)}}, "which is not its sender's"},
        {"an enter naming the driver", static_cast<std::int32_t>(Call::DriverState),
         {{"enter", NetValue(true)}, {"viewID", NetValue(driver)}}, "which is not its sender's"},
        {"a state for a newcomer from a player", static_cast<std::int32_t>(Call::VehicleInit),
         {{"state", NetValue(std::int32_t{0})}}, "who is not the master client"},
        {"a seat change naming the passenger", static_cast<std::int32_t>(Call::SeatChange),
         {{"seatID", NetValue(std::int32_t{1})}, {"enter", NetValue(false)}, {"viewID", NetValue(ViewOf(1))}},
         "which is not its sender's"},
        {"a seat the car does not have", static_cast<std::int32_t>(Call::SeatChange),
         {{"seatID", NetValue(std::int32_t{9})}, {"enter", NetValue(true)}, {"viewID", NetValue(forger)}}, "has no seat 9"},
        {"a negative seat", static_cast<std::int32_t>(Call::SeatChange),
         {{"seatID", NetValue(std::int32_t{-1})}, {"enter", NetValue(true)}, {"viewID", NetValue(forger)}}, "has no seat -1"},
        {"a driver change without its view", static_cast<std::int32_t>(Call::DriverState),
         {{"enter", NetValue(false)}}, "is missing or mistyped"},
        {"a mistyped enter", static_cast<std::int32_t>(Call::DriverState),
         {{"enter", NetValue(std::int32_t{1})}, {"viewID", NetValue(forger)}}, "is missing or mistyped"},
        {"an unknown kind", 7, {}, "unknown kind 7"},
    };
    for (const Case& c : cases) {
        // The log grows over the whole test and fragments repeat: the second case expects the same
        // text as the first, so a plain test for more than zero would pass on the first case's
        // line.
        const int before = Count(1, c.logged);
        Send(2, c.call, c.data);
        Seconds(0.2f);
        EXPECT_GT(Count(1, c.logged), before) << c.what;
        // The call goes to everyone, its sender included, so all three copies must have refused
        // it, not just client 1, whose log is read.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(DriverViewOn(i), driver) << c.what << ", client " << i;
            EXPECT_TRUE(Get<bool>(i, [] { return Seat(1) && !Seat(0) && !Seat(2); })) << c.what << ", client " << i;
        }
        // The occupants' local states are checked apart from the shared ones, since a forged leave
        // could throw a player out on its own machine alone.
        EXPECT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn) << c.what;
        EXPECT_EQ(LocalStateOf(1), LocalVehicleState::PlayerInPassenger) << c.what;
    }
    // A malformed call as a whole (one argument) is refused too.
    Do(2, [] {
        // Calls RPC directly because Send always passes both a kind and a table; here the table is
        // left out, so the argument list itself is wrong.
        Car()->GetComponent<engine::net::NetworkView>()->RPC(kx_VehicleManager::VEHICLE_RPC_NAME,
                                                             engine::net::RpcTarget::All, std::int32_t{0});
    });
    Seconds(0.2f);
    EXPECT_GT(Count(1, "Ignored a malformed \"VehicleRpc\" call"), 0);
    ExpectNoExceptions();
}

TEST_F(DriverSeat, TheStateStreamSkipsShortAndNonFiniteUpdates) {
    struct Case {
        const char* what;
        // The order is throttle, steer, velocity, and the reader depends on both position and
        // type. One bad value rejects the whole update, even when the others are good.
        engine::net::NetArray values;
        bool applied;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"a whole update", {NetValue(0.5f), NetValue(-0.25f), NetValue(engine::Vector3{1, 0, 2})}, true},
        {"a short update", {NetValue(0.9f), NetValue(0.9f)}, false},
        {"a non-finite throttle", {NetValue(nan), NetValue(0.1f), NetValue(engine::Vector3{1, 0, 2})}, false},
        {"an infinite velocity",
         {NetValue(0.2f), NetValue(0.1f), NetValue(engine::Vector3{std::numeric_limits<float>::infinity(), 0, 0})}, false},
        {"a mistyped steer", {NetValue(0.2f), NetValue(std::int32_t{1}), NetValue(engine::Vector3{1, 0, 2})}, false},
    };
    for (const Case& c : cases) {
        Do(1, [&] {
            kx_VehicleManager* car = Car();
            // Cleared before each case, because the first one leaves 0.5 and -0.25 behind; without
            // this, a skipped update would look as if it had been applied.
            car->Acceleration = 0;
            car->Steering = 0;
            // The stream is built from the case's values and handed straight to the car, so no
            // network timing is involved and each case can be checked at once.
            auto stream = engine::net::NetStream::ForReading(c.values);
            car->OnSerializeView(stream, engine::net::MessageInfo{});
            // A rejected update must still be consumed. Values left behind would be taken by the
            // next reader of the same stream, shifting everything after them.
            EXPECT_EQ(stream.Remaining(), 0u) << c.what << ": the update is taken off the stream whole";
            // Exact comparison is fine here: 0.5 and -0.25 have exact float forms, and they are
            // expected only when the whole update was accepted.
            EXPECT_EQ(car->Acceleration == 0.5f && car->Steering == -0.25f, c.applied) << c.what;
            EXPECT_TRUE(std::isfinite(car->Acceleration) && std::isfinite(car->Steering)) << c.what;
        });
    }
}

TEST_F(DriverSeat, TwoPlayersEnteringOneIdleCarInTheSameFrameLeaveOneDriverEverywhere) {
    // The opposite offsets, -0.3 and 0.3, let both players stand at one door in different places.
    // The two asserts that follow make sure both were offered the seat, or there would be no race.
    StandIn(1, Target::Driver, 0, "Car 1", -0.3f);
    StandIn(2, Target::Driver, 0, "Car 1", 0.3f);
    ASSERT_EQ(LocalStateOf(1), LocalVehicleState::PlayerInTrigger);
    ASSERT_EQ(LocalStateOf(2), LocalVehicleState::PlayerInTrigger);
    // Slower links: both enters leave before either machine hears of the other.
    for (int i : {1, 2}) Do(i, [] { Net().SetLatency(200); });
    // Press and release are separate steps so that both keys are down during the single frame
    // stepped between them.
    InteractKey(1, true);
    InteractKey(2, true);
    harness->StepFrames(1);
    InteractKey(1, false);
    InteractKey(2, false);
    Seconds(1);
    // The sum is tested because either client may lose. A total of 0 would mean that no conflict
    // was noticed, and 2 that both gave way and the car has no driver.
    EXPECT_EQ(Count(1, "was entered first by") + Count(2, "was entered first by"), 1) << "the second enter got out again";
    for (int i : {1, 2}) Do(i, [] { Net().SetLatency(0); });
    Seconds(0.5f);
    const bool oneDrives = LocalStateOf(1) == LocalVehicleState::PlayerIn;
    const bool twoDrives = LocalStateOf(2) == LocalVehicleState::PlayerIn;
    // On two bools this is an exclusive or. It has to be fatal, since the winner and loser picked
    // below mean nothing if both drive or neither does.
    ASSERT_NE(oneDrives, twoDrives) << "exactly one of them drives";
    const int winner = oneDrives ? 1 : 2, loser = oneDrives ? 2 : 1;
    EXPECT_EQ(LocalStateOf(loser), LocalVehicleState::Idle);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(DriverViewOn(i), ViewOf(winner)) << "client " << i;
        EXPECT_TRUE(SeatedOn(i, winner)) << "client " << i;
        EXPECT_FALSE(SeatedOn(i, loser)) << "client " << i;
    }
    EXPECT_EQ(OwnerOn(0), ActorOf(winner));
    // The loser had entered on its own machine before it learned of the other, so its camera must
    // have been given back as well.
    EXPECT_EQ(Get<bool>(loser, [] { return Vantor::Runtime::Vehicles::kx_VehicleCamera::Instance()->InUse(); }), false);
    ExpectNoExceptions();
}

TEST_F(DriverSeat, AnIdleCarFreezesTwoSecondsAfterItBecameIdleUnlessItWasEnteredMeanwhile) {
    // Just past the two seconds, counted from the start of the test: a car nobody has used yet
    // freezes as well.
    Seconds(2.1f);
    auto frozen = [&](int i) {
        return Get<bool>(i, [] { return Car()->GetComponent<engine::Rigidbody>()->constraints() == engine::FreezeAll; });
    };
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(frozen(i)) << "client " << i;
    StandIn(0, Target::Driver);
    InteractKey(0, true);
    harness->StepFrames(1);
    InteractKey(0, false);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
    // Checked after one frame and only on the client that entered; the others get 0.3 s to hear of
    // the entry before they are checked.
    EXPECT_FALSE(frozen(0)) << "free from the frame of the entry on";
    Seconds(0.3f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(frozen(i)) << "entered: client " << i;
    // Out, and in again 1.5 s later: the freeze due at 2 s never comes.
    Interact(0);
    // Together with the time the next two calls take, this puts the second entry shortly before
    // the freeze from the first exit would be due.
    Seconds(1.4f);
    StandIn(0, Target::Driver);
    Interact(0);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
    // Each frame is checked, not only the last, so a leftover freeze that was lifted again a
    // moment later would still be caught.
    for (int frame = 0; frame < 90; ++frame) {
        harness->StepFrames(1);
        ASSERT_FALSE(frozen(0)) << "frame " << frame << " after the second entry";
    }
    // Out for good: frozen 2 s later.
    Interact(0);
    Seconds(2.2f);
    EXPECT_TRUE(frozen(0));
}

TEST_F(DriverSeat, AnOfferedSeatThatSomeoneElseTakesFirstIsOfferedNoMore) {
    // Client 2 waits at the driver's door when client 0 gets in.
    StandIn(2, Target::Driver, 0, "Car 1", 0.4f);
    // Asserted first so that the empty prompt later proves an offer was withdrawn, not that none
    // was ever made.
    ASSERT_EQ(PromptOf(2), "TOUCH");
    StandIn(0, Target::Driver, 0, "Car 1", -0.3f);
    Interact(0);
    Seconds(0.3f);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
    // Client 2 has not moved, so the change has to come from the seat being taken, not from
    // leaving the door.
    EXPECT_EQ(PromptOf(2), "") << "the driver seat is taken";
    EXPECT_EQ(LocalStateOf(2), LocalVehicleState::Idle);
    Interact(2);
    Seconds(0.3f);
    EXPECT_EQ(DriverViewOn(2), ViewOf(0));
    // Tells this apart from the race tests: there the loser gets in and is sent out again with
    // this message, while here the key press must not start an entry at all.
    EXPECT_EQ(Count(2, "was entered first by"), 0) << "client 2 never got in";

    // Client 2 waits at passenger door 1 when client 1 sits down there.
    StandIn(2, Target::Passenger, 1, "Car 1", 0.3f);
    ASSERT_EQ(PromptOf(2), "TOUCH");
    StandIn(1, Target::Passenger, 1, "Car 1", -0.3f);
    Interact(1);
    Seconds(0.3f);
    ASSERT_EQ(LocalStateOf(1), LocalVehicleState::PlayerInPassenger);
    EXPECT_EQ(PromptOf(2), "") << "seat 1 is taken";
    Interact(2);
    Seconds(0.3f);
    EXPECT_EQ(LocalStateOf(2), LocalVehicleState::Idle) << "client 2 does not sit on client 1";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SeatedOn(i, 1)) << "client " << i;
    // Looks at client 2 from client 0's side, in case client 2 sent out an entry that its own
    // state does not show.
    EXPECT_FALSE(SeatedOn(0, 2));
    ExpectNoExceptions();
}

TEST_F(DriverSeat, TwoPlayersTakingOnePassengerSeatInTheSameFrameLeaveOneOccupantEverywhere) {
    StandIn(1, Target::Passenger, 1, "Car 1", -0.3f);
    StandIn(2, Target::Passenger, 1, "Car 1", 0.3f);
    ASSERT_EQ(PromptOf(1), "TOUCH");
    ASSERT_EQ(PromptOf(2), "TOUCH");
    for (int i : {1, 2}) Do(i, [] { Net().SetLatency(200); });
    InteractKey(1, true);
    InteractKey(2, true);
    harness->StepFrames(1);
    InteractKey(1, false);
    InteractKey(2, false);
    Seconds(1);
    // As with the driver seat, either client may lose, but exactly one of them must give way.
    EXPECT_EQ(Count(1, "was taken first by") + Count(2, "was taken first by"), 1) << "the second enter got out again";
    for (int i : {1, 2}) Do(i, [] { Net().SetLatency(0); });
    Seconds(0.5f);
    const bool oneSits = LocalStateOf(1) == LocalVehicleState::PlayerInPassenger;
    const bool twoSits = LocalStateOf(2) == LocalVehicleState::PlayerInPassenger;
    ASSERT_NE(oneSits, twoSits) << "exactly one of them sits";
    const int winner = oneSits ? 1 : 2, loser = oneSits ? 2 : 1;
    // -1 stands for no seat; a leftover 1 here would leave the loser still tied to the winner's
    // seat.
    EXPECT_EQ(Get<int>(loser, [] { return Car()->VehicleSeats()->CurrentSeatID; }), -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SeatedOn(i, winner)) << "client " << i;
        EXPECT_FALSE(SeatedOn(i, loser)) << "client " << i;
        // The loser's exit concerns the same seat number as the winner's entry, so it must not
        // mark the seat free while the winner sits in it.
        EXPECT_TRUE(Get<bool>(i, [] { return Seat(1); })) << "the seat stays taken on client " << i;
    }
    // The occupant gets out: the seat is free everywhere.
    Interact(winner);
    Seconds(0.3f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Get<bool>(i, [] { return Seat(1); })) << "client " << i;
    ExpectNoExceptions();
}

TEST_F(DriverSeat, ANewcomerSeesTheMasterInItsPassengerSeat) {
    Ride(0, 2);
    ASSERT_EQ(LocalStateOf(0), LocalVehicleState::PlayerInPassenger);
    ASSERT_NO_FATAL_FAILURE(Join(3));
    // Waits for the seat and not for a driver, because nobody drives in this test and a wait for
    // DriverPlayer would run out.
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(3, [] { return Car() && Seat(2); }); }, 600));
    // The seat flag can arrive before the body is placed, so some time passes before SeatedOn is
    // checked.
    Seconds(0.5f);
    EXPECT_TRUE(SeatedOn(3, 0));
    // A passenger alone does not count as use: the state follows the driver seat only.
    EXPECT_EQ(StateOf(3), VehicleState::Idle) << "nobody drives";
    EXPECT_EQ(Count(3, "is not listed"), 0);
}

TEST_F(DriverSeat, APassengersTeamChangeFreesItsSeatAndLeavesTheDriverDriving) {
    Drive(0);
    Ride(1, 1);
    ASSERT_EQ(LocalStateOf(1), LocalVehicleState::PlayerInPassenger);
    Do(1, [] {
        engine::net::Network().LocalPlayer()->SetCustomProperties(
            {{Vantor::PropertiesKeys::TeamKey, NetValue(static_cast<std::int32_t>(Vantor::Team::Team2))}});
    });
    Seconds(0.3f);
    EXPECT_EQ(Count(1, "Local player team changed and inside"), 1);
    EXPECT_EQ(LocalStateOf(1), LocalVehicleState::Idle);
    // Unlike the driver's own team change, which sets the car to Idle on its machine, a
    // passenger's must leave the car's state alone.
    EXPECT_EQ(StateOf(1), VehicleState::UseByRemote) << "client 0 still drives";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(DriverViewOn(i), ViewOf(0)) << "client " << i;
        // The seat must be free on all three clients, so the change has to be sent out and not
        // just applied on client 1.
        EXPECT_FALSE(Get<bool>(i, [] { return Seat(1); })) << "the seat is free on client " << i;
    }
    EXPECT_EQ(LocalStateOf(0), LocalVehicleState::PlayerIn);
}
