// The lobby's "TRAINING" button on the in-process room service, with other
// clients in the lobby: the room it makes is closed and hidden, for one
// player, with the training ground's settings on the one disabled map; with
// no disabled map or two, no room is made and the log says how many.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/VantorRoomInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/MatchScenario.h"

using namespace Vantor;

namespace {

// Lobby must run before PressTraining, which looks for the button in the scene the client has
// loaded. In the first test client 0 makes the training room, client 1 watches the room list and
// client 2 makes an ordinary room to compare with.
class TrainingRoomTest : public matchtest::MatchScenario {
protected:
    // A fatal failure in here ends only this helper, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. Every client has the menu loaded before any of them
    // connects.
    void Lobby(int clients) {
        Start(clients);
        for (int i = 0; i < clients; ++i) Do(i, [] { engine::SceneManager::LoadScene("MainMenu"); });
        Steps(5);
        ASSERT_NO_FATAL_FAILURE(ConnectAll());
    }
    // Presses the lobby's "TRAINING" button as a player would.
    void PressTraining(int i) {
        // The object's name picks the button and the label is checked afterwards, so a changed
        // label fails the test without hiding the button. ASSERT_NE leaves the lambda on null,
        // before the pointer is used.
        Do(i, [] {
            engine::GameObject* button = nullptr;
            for (auto* b : engine::FindObjectsOfType<engine::ui::Button>())
                if (b->gameObject()->name() == "Training") button = b->gameObject();
            ASSERT_NE(button, nullptr) << "the lobby has its TRAINING button";
            EXPECT_EQ(button->GetComponentInChildren<engine::ui::Text>()->text(), "TRAINING");
            button->GetComponent<engine::ui::Button>()->Press();
        });
    }
    // Room names as client i sees them, copied out so the test can compare them outside that
    // client.
    std::vector<std::string> Listed(int i) {
        return Get<std::vector<std::string>>(i, [] {
            std::vector<std::string> names;
            for (const auto& room : Net().RoomList()) names.push_back(room.name);
            return names;
        });
    }
};

TEST_F(TrainingRoomTest, TheRoomIsClosedHiddenForOnePlayerWithTheTrainingSettings) {
    ASSERT_NO_FATAL_FAILURE(Lobby(3));
    Do(1, [] { Net().JoinLobby(); });
    Steps(10);
    PressTraining(0);
    ASSERT_TRUE(harness->StepUntil([&] { return InRoom(0); }));
    // Kept for the later attempt to join by name, which would prove nothing with an empty name.
    const std::string name = Get<std::string>(0, [] { return Net().CurrentRoom()->name(); });
    EXPECT_FALSE(name.empty());
    Do(0, [] {
        const auto& room = Net().CurrentRoom();
        EXPECT_FALSE(room->isOpen());
        EXPECT_FALSE(room->isVisible());
        EXPECT_EQ(room->maxPlayers(), 1);
        // Built from the room itself, so the checks below cover what the room stores and not just
        // what the button asked for.
        const VantorRoomInfo info(room);
        EXPECT_EQ(info.gameMode, GameMode::TG);
        // The number is pinned besides the enumerator, so renumbering the enum fails here.
        EXPECT_EQ(static_cast<int>(info.gameMode), 10);
        EXPECT_EQ(info.goal, 100);
        EXPECT_EQ(info.time, 3600);
        EXPECT_EQ(info.maxPing, 1000);
        EXPECT_EQ(info.cameraViewType, std::string(kx_GameTexts::FPP));
        EXPECT_TRUE(info.autoTeamSelection);
        EXPECT_EQ(info.roundStyle, RoundStyle::OneMacht);
        EXPECT_EQ(info.sceneName, "Range");
        EXPECT_EQ(info.mapName, "Range");
        EXPECT_TRUE(info.password.empty());
        EXPECT_FALSE(info.friendlyFire || info.withBots || info.withSpectator || info.withVehicles);
        EXPECT_EQ(room->playerCount(), 1);
    });

    // An open room made afterwards reaches the list; the training room never does.
    Do(2, [] {
        engine::net::RoomOptions options;
        Net().CreateRoom("open arena", options);
    });
    // Waiting for the open room shows that list updates do reach client 1. Without it, an empty
    // list would pass for a hidden training room.
    ASSERT_TRUE(harness->StepUntil([&] { return !Listed(1).empty(); }));
    EXPECT_EQ(Listed(1), std::vector<std::string>{"open arena"});

    // Nor can it be joined by its name.
    Do(1, [&] { Net().JoinRoom(name); });
    // A refused join leaves no state to wait for, so a fixed number of steps gives a wrongly
    // accepted one time to show.
    Steps(30);
    EXPECT_FALSE(InRoom(1));
    EXPECT_EQ(Get<int>(0, [] { return Net().CurrentRoom()->playerCount(); }), 1);
}

TEST_F(TrainingRoomTest, WithoutExactlyOneDisabledMapNoRoomIsMade) {
    ASSERT_NO_FATAL_FAILURE(Lobby(1));
    struct Case {
        const char* what;
        std::function<void(kx_GameData&)> change;
        std::string logged;
    };
    const Case cases[] = {
        {"no disabled map",
         [](kx_GameData& data) {
             for (auto& map : data.AllScenes) map.EnableMap = true;
         },
         "the game data has 0 disabled maps"},
        {"two disabled maps",
         [](kx_GameData& data) {
             // Only "Range" is disabled by the loop, and the added "Yard" makes two. Both changes
             // set the flag of every map already listed, so neither relies on what the case before
             // it left, though "Yard" stays in the data afterwards.
             for (auto& map : data.AllScenes) map.EnableMap = map.RealSceneName != "Range";
             Internal::Structures::MapInfo other;
             other.ShowName = other.RealSceneName = "Yard";
             other.EnableMap = false;
             data.AllScenes.push_back(other);
         },
         "the game data has 2 disabled maps"},
    };
    for (const Case& c : cases) {
        Do(0, [&] { c.change(*kx_GameData::Instance()); });
        PressTraining(0);
        Steps(20);
        EXPECT_FALSE(InRoom(0)) << c.what;
        // The two messages differ in their number, so each case counts its own line even with both
        // in the log.
        EXPECT_EQ(Count(0, c.logged), 1) << c.what;
    }
}

}  // namespace
