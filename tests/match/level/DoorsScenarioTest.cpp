// Doors and jump pads: the open direction from where the local player faces,
// two quick toggles on two clients playing Depot, a newcomer's door states
// (three fixture doors, so the text can be read whole), and Depot's jump pads
// reaching the wall tops.

#include <memory>

#include "LevelScenario.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/hud/kx_InputInteractionIndicator.h"
#include "match/level/kx_BasicDoor.h"
#include "match/level/kx_DeathZone.h"
#include "match/level/kx_DoorManager.h"
#include "match/level/kx_DoorStateSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "player/controller/kx_FirstPersonController.h"
#include "support/FacadeScenario.h"

using namespace Vantor;
using engine::Vector3;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Drives doors and jump pads on several simulated clients and compares what each one ends up with.
// An action runs on one client through Do, frames are stepped so that its events can travel, and
// Get reads the outcome from whichever client is of interest. One fixture plays a Depot match; the
// other builds its own doors in a plain room and lets the last client join late. In both, a door's
// id is its index in the manager's allDoors, so the list order has to agree between clients.
class DoorsScenario : public leveltest::LevelScenario {
protected:
    // Call it inside Do or Get, so that Instance() is looked up on the intended client. at()
    // throws on an id outside the list, and the cast requires each entry asked for to be a
    // kx_BasicDoor.
    static kx_BasicDoor* Door(int id) {
        return static_cast<kx_BasicDoor*>(kx_DoorManager::Instance()->allDoors.at(static_cast<std::size_t>(id)).get());
    }
    float Yaw(int i, int door) {
        return Get<float>(i, [door] {
            // Folds the angle into a signed one: 350 becomes -10, while 180 stays 180. Without it
            // a leaf a hair below zero would read almost 360 and fail the comparison with a closed
            // door.
            float y = Door(door)->doorPivot.get()->localEulerAngles().y;
            return y > 180 ? y - 360 : y;
        });
    }
    int State(int i, int door) { return Get<int>(i, [door] { return static_cast<int>(Door(door)->DoorState()); }); }
};

}  // namespace

TEST_F(DoorsScenario, ADoorOpensAwayFromThePlayerAndTwoQuickTogglesEndClosedEverywhere) {
    // A fatal assertion inside Play only returns from Play; this wrapper is what ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(Play({Team::Team1, Team::Team2}));
    // The ids used below are positions in this list, so a different number of doors stops the test
    // here.
    ASSERT_EQ(Get<int>(0, [] { return static_cast<int>(kx_DoorManager::Instance()->allDoors.size()); }), 2);
    // The north door faces +z: standing behind it (facing +z too) opens it to the outside.
    Do(0, [] {
        // Only the heading changes between the two expectations, not the position, so the answer
        // has to come from where the player faces.
        Local()->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 0));
        EXPECT_EQ(Door(0)->GetOpenDirection(), kx_DoorBase::State::OpenToOutside);
        Local()->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
        EXPECT_EQ(Door(0)->GetOpenDirection(), kx_DoorBase::State::OpenToInside);
        // Turned back to 0 so that the toggle below opens to the outside, which the wait for state
        // 1 relies on.
        Local()->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 0));
    });

    Do(0, [] { Door(0)->SwithState(); });
    ASSERT_TRUE(harness->StepUntil([&] { return State(0, 0) == 1 && State(1, 0) == 1; }));
    // Long enough for the leaf to have moved, short enough that it is still swinging when the
    // second toggle arrives.
    Seconds(0.2f);
    const float atSecond = Yaw(1, 0);
    EXPECT_GT(atSecond, 0.5f) << "under way to the outside";
    EXPECT_LT(atSecond, 60.0f);
    Do(0, [] { Door(0)->SwithState(); });
    // The second motion starts where the first one is: the door never swings further open.
    float widest = atSecond;
    // Sampled every frame, because a leaf that first jumped fully open and then closed would look
    // right at the end.
    for (int frame = 0; frame < 90; ++frame) {
        harness->StepFrames(1);
        widest = std::max(widest, Yaw(1, 0));
    }
    // The 15 degrees allow for the leaf still opening until the second event reaches client 1.
    // With atSecond below 60 the limit stays below 75, so a swing to 90 would fail.
    EXPECT_LT(widest, atSecond + 15.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(State(i, 0), 0) << "client " << i;
        EXPECT_NEAR(Yaw(i, 0), 0.0f, 0.01f) << "client " << i;
    }
}

TEST_F(DoorsScenario, TheCameraRayOnADoorOffersItsNextActionAndTappingItSwitchesTheDoor) {
    ASSERT_NO_FATAL_FAILURE(Play({Team::Team1, Team::Team2}));
    // A missing indicator and one that is not shown both give the same marker text, so the checks
    // need no null case.
    auto prompt = [&] {
        return Get<std::string>(0, [] {
            kx_InputInteractionIndicator* p = kx_InputInteractionIndicator::Instance();
            return p && p->isShown() ? p->descriptionText.get()->text() : std::string("<hidden>");
        });
    };
    auto looked = [&] { return Get<int>(0, [] { return static_cast<int>(kx_DoorManager::Instance()->toUpdateDoors.size()); }); };
    // In the zone before the north door, facing it: the zone switches the ray on and the ray finds the door.
    Face(0, 180);
    Teleport(0, {-0.4f, 0.1f, 6.2f}, 20);
    EXPECT_EQ(prompt(), "OPEN DOOR");
    EXPECT_EQ(looked(), 1) << "listed once, however many probes hit it";
    Do(0, [] { kx_InputInteractionIndicator::Instance()->OnClick(); });
    // Waits for any open state; the next check then tells which one, so a wrong direction fails
    // there rather than as a timeout.
    ASSERT_TRUE(harness->StepUntil([&] { return State(0, 0) != 0 && State(1, 0) != 0; }));
    EXPECT_EQ(State(1, 0), static_cast<int>(kx_DoorBase::State::OpenToInside)) << "away from the player facing it";
    Steps(6);
    EXPECT_EQ(prompt(), "CLOSE DOOR") << "the next probe, on the opening leaf";
    // Away from the door the prompt goes.
    Teleport(0, {-0.4f, 0.1f, 20}, 20);
    EXPECT_EQ(prompt(), "<hidden>");
    EXPECT_EQ(looked(), 0);
}

TEST_F(DoorsScenario, AJumpPadThrowsThePlayerUpToTheWallTopZone) {
    ASSERT_NO_FATAL_FAILURE(Play({Team::Team1, Team::Team2}));
    Teleport(0, {34.5f, 0.3f, 20}, 2);
    float highest = 0;
    bool counted = false;
    // The player may rise and land within these frames, so the height and the zone are recorded
    // frame by frame instead of read at the end.
    for (int frame = 0; frame < 90; ++frame) {
        harness->StepFrames(1);
        highest = std::max(highest, Get<float>(0, [] { return Local()->transform()->position().y; }));
        counted = counted || Get<bool>(0, [] {
                      for (auto* zone : engine::FindObjectsOfType<kx_DeathZone>())
                          if (zone->mOn) return true;
                      return false;
                  });
    }
    EXPECT_GT(highest, 4.0f) << "above the wall tops";
    EXPECT_TRUE(counted) << "the jump reaches the wall-top zone";
}

namespace {

// Three doors on each client's own scene, built before the client joins.
class NewcomerDoors : public foundationtest::FacadeScenario {
protected:
    // Run it on a client before that client enters the room. The loop order gives the ids, so
    // running the same function everywhere makes id 1 the same door on each client.
    static void BuildDoors() {
        engine::GameObject* root = engine::GameObject::Create("Doors");
        auto* manager = root->AddComponent<kx_DoorManager>();
        auto settings = std::make_shared<kx_DoorStateSettings>();
        settings->OpenSound = engine::AudioClip::Create("Open", 0.5f);
        settings->CloseSound = engine::AudioClip::Create("Close", 0.5f);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* door = engine::GameObject::Create("Door " + std::to_string(i));
            engine::GameObject* pivot = engine::GameObject::Create("Pivot");
            pivot->transform()->SetParent(door->transform(), false);
            // Keeps the source quiet on its own, so that isPlaying later reports a door sound and
            // nothing else.
            door->AddComponent<engine::AudioSource>()->playOnAwake = false;
            auto* basic = door->AddComponent<kx_BasicDoor>();
            basic->doorPivot = pivot->transform();
            basic->doorSettings = settings;
            manager->allDoors.emplace_back(basic);
        }
    }
    static kx_BasicDoor* Door(int id) {
        return static_cast<kx_BasicDoor*>(kx_DoorManager::Instance()->allDoors.at(static_cast<std::size_t>(id)).get());
    }
};

}  // namespace

TEST_F(NewcomerDoors, ANewcomerGetsEveryDoorAtOnceAndSilently) {
    Start(3);
    ASSERT_NO_FATAL_FAILURE(ConnectAll());
    Do(0, [] { BuildDoors(); });
    ASSERT_NO_FATAL_FAILURE(CreateRoom());
    Do(1, [] { BuildDoors(); });
    ASSERT_NO_FATAL_FAILURE(JoinRoom(1));
    Steps(5);
    // Doors 2 and 3 open to the outside, by events like any door.
    Do(1, [] {
        kx_DoorManager::SentDoorStateToAll(Door(1), kx_DoorBase::State::OpenToOutside);
        kx_DoorManager::SentDoorStateToAll(Door(2), kx_DoorBase::State::OpenToOutside);
    });
    // Lets both leaves finish their swing before the newcomer arrives.
    harness->StepFrames(90);

    auto received = std::make_shared<std::vector<std::string>>();
    // The callback is registered before joining, so the first door event cannot slip past it. The
    // list is shared because the callback outlives this lambda.
    ASSERT_NO_FATAL_FAILURE(JoinRoom(2, [received] {
        BuildDoors();
        kx_RoomNetwork::AddNetworkCallback(EventCodes::Doors, nullptr, [received](const NetHashtable& data, std::int32_t) {
            received->push_back(data.ValueOr<std::string>("data", "<none>"));
        });
    }));
    ASSERT_TRUE(harness->StepUntil([&] { return !received->empty(); }));
    EXPECT_EQ(*received, std::vector<std::string>{"0|1|1|"});
    Do(2, [] {
        EXPECT_EQ(Door(0)->DoorState(), kx_DoorBase::State::Close);
        for (int id : {1, 2}) {
            EXPECT_EQ(Door(id)->DoorState(), kx_DoorBase::State::OpenToOutside);
            // No frame is stepped between receiving the text and this check, so a leaf still
            // swinging towards 90 would be caught.
            EXPECT_NEAR(Door(id)->doorPivot.get()->localEulerAngles().y, 90.0f, 0.01f) << "at once";
            EXPECT_FALSE(Door(id)->GetComponent<engine::AudioSource>()->isPlaying()) << "silently";
        }
    });

    // Command 0 from anybody but the master, ids and states out of range: ignored.
    Do(1, [] {
        kx_RoomNetwork* net = kx_RoomNetwork::Instance();
        net->SendDataOverNetwork(EventCodes::Doors, {{"cmd", NetValue(0)}, {"data", NetValue("0|0|0|")}});
        // Ids run from 0 to 2, so 3 is the first one past the end.
        net->SendDataOverNetwork(EventCodes::Doors, {{"cmd", NetValue(1)}, {"id", NetValue(3)}, {"state", NetValue(1)}});
        net->SendDataOverNetwork(EventCodes::Doors, {{"cmd", NetValue(1)}, {"id", NetValue(0)}, {"state", NetValue(7)}});
        // The command is text instead of a number, and no id or state comes with it.
        net->SendDataOverNetwork(EventCodes::Doors, {{"cmd", NetValue("1")}});
    });
    Steps(10);
    for (int i = 0; i < 3; ++i)
        Do(i, [i] {
            EXPECT_EQ(Door(0)->DoorState(), kx_DoorBase::State::Close) << "client " << i;
            EXPECT_EQ(Door(1)->DoorState(), kx_DoorBase::State::OpenToOutside) << "client " << i;
        });
    Do(0, [] {
        // The master's own text for a door list with a missing entry.
        kx_DoorManager::Instance()->allDoors.emplace_back(nullptr);
        // The missing door leaves its state empty but keeps its bar, hence the two bars at the
        // end; positions after a gap still match their ids. This comes last because the list now
        // holds a null entry.
        EXPECT_EQ(kx_DoorManager::Instance()->StateText(), "0|1|1||");
    });
}
