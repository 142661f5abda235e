// The room settings, room menu and idle watch on Depot: the automatic team
// choice, the reset of the local player's properties, joining while a mode
// makes newcomers wait, the idle warning, and leaving through the left-room
// handling.

#include "support/AccountClient.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "match/hud/scoreboard/kx_PauseMenu.h"
#include "match/room/kx_AFK.h"
#include "match/room/kx_RoomMenu.h"
#include "match/room/kx_RoomSettings.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Format.h"
#include "player/input/kx_InputData.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Runs one or more clients through hosting and joining a room on Depot and compares what the
// clients report about team, score, spawning, menu, idle state and scene. A test starts its
// clients with a game data set-up, enters the room, and then alternates between running a lambda
// on one client and advancing time, because a result shows up only after some steps. Values the
// lambdas need are captured by copy, and lists filled by later callbacks are held through a shared
// pointer so that they outlive the call that installed them.
class RoomSettingsTest : public matchtest::MatchScenario {
protected:
    // The reset test passes false for autoTeam, so the automatic choice cannot be what puts the
    // player in a team there.
    static NetHashtable Room(const char* mode = "TDM", bool autoTeam = true) {
        return {{"rTr", NetValue(static_cast<std::int32_t>(600))},
                {"rGm", NetValue(mode)},
                {"rG", NetValue(static_cast<std::int32_t>(30))},
                {"rAt", NetValue(autoTeam)},
                {"cVm", NetValue("Third Person Perspective")},
                {"rGpr", NetValue(static_cast<std::int32_t>(RoundStyle::OneMacht))}};
    }
    // Shared set-up that other set-up lambdas call first, before adding their own changes to the
    // same data.
    static void Direct(int, kx_GameData& data) {
        data.useCountDownOnStart = false;
        data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
    }
    // Reads the team from the client's own network player, so a player without a team compares
    // equal to "None".
    std::string TeamOf(int i) {
        return Get<std::string>(i, [] {
            return std::string(TeamName(kx_Extensions::GetPlayerTeam(Net().LocalPlayer())));
        });
    }
    // Clients hold separate active scenes: after one leaves, this can give "MainMenu" for it and
    // "Depot" for the one that stayed.
    std::string Scene(int i) {
        return Get<std::string>(i, [] { return engine::SceneManager::GetActiveScene().name(); });
    }
};

TEST_F(RoomSettingsTest, AutomaticTeamsBalanceAndATieJoinsTeam1) {
    Start(3, Direct);
    ASSERT_NO_FATAL_FAILURE(Host(Room()));
    // The wait lets the choice finish before the next client joins, because that client's choice
    // depends on the teams already taken.
    Seconds(3.5f);
    EXPECT_EQ(TeamOf(0), "Team1");  // 0 against 0
    ASSERT_NO_FATAL_FAILURE(Join(1));
    Seconds(3.5f);
    // The count is 1 against 0 here, so the newcomer goes to the smaller side.
    EXPECT_EQ(TeamOf(1), "Team2");
    ASSERT_NO_FATAL_FAILURE(Join(2));
    Seconds(3.5f);
    EXPECT_EQ(TeamOf(2), "Team1");  // 1 against 1
    // The room's settings as the room settings decoded them.
    EXPECT_EQ(Get<std::string>(2, [] { return kx_RoomSettings::Instance()->CurrentViewMode(); }),
              "Third Person Perspective");
    // The 30 is the value Room put under "rG", read back on a client that joined and did not
    // create the room.
    EXPECT_EQ(Get<int>(2, [] { return kx_RoomSettings::Instance()->GameGoal(); }), 30);
}

TEST_F(RoomSettingsTest, ResetKeepsTheTeamOnlyInAnOnlineWaitingRoomMatch) {
    struct Case {
        LobbyJoinMethod join;
        bool offline;
        const char* team;
    };
    // The first case differs from the second in the join method alone and from the third in the
    // offline flag alone, so a lost team can be traced to one condition.
    for (const Case& c : {Case{LobbyJoinMethod::WaitingRoom, false, "Team2"},
                          Case{LobbyJoinMethod::DirectToMap, false, "None"},
                          Case{LobbyJoinMethod::WaitingRoom, true, "None"}}) {
        SCOPED_TRACE(c.offline ? "offline" : (c.join == LobbyJoinMethod::WaitingRoom ? "waiting room" : "direct"));
        Start(1, [c](int, kx_GameData& data) {
            data.useCountDownOnStart = false;
            data.lobbyJoinMethod = c.join;
        });
        // Offline mode creates its room without Connect, while the online cases must connect
        // first. Neither branch uses Host, so the properties can be set before Depot is loaded.
        if (c.offline) {
            Do(0, [] {
                Net().SetOfflineMode(true);
                Net().CreateRoom("arena", {});
            });
        } else {
            ASSERT_NO_FATAL_FAILURE(Connect(0));
            ASSERT_NO_FATAL_FAILURE(CreateRoom(Room("TDM", false)));
        }
        // Both values are set ahead of the scene load, so what is read afterwards shows what
        // entering the map did to them.
        Do(0, [] { Net().LocalPlayer()->SetCustomProperties({{"Team", NetValue("Team2")}, {"Kills", NetValue(static_cast<std::int32_t>(4))}}); });
        Steps(5);
        Do(0, [] { engine::SceneManager::LoadScene("Depot"); });
        Steps(5);
        EXPECT_EQ(TeamOf(0), c.team);
        // The kills go from 4 to 0 in all three cases, even where the team is kept.
        EXPECT_EQ(Get<int>(0, [] { return kx_Extensions::GetKills(Net().LocalPlayer()); }), 0);
        // The next pass calls Start again, so the clients are torn down and a fresh server is made
        // by hand. The test framework calls TearDown once more when the test ends.
        TearDown();
        server = engine::net::InProcessServer::Create();
    }
}

TEST_F(RoomSettingsTest, JoiningWhileAWaitingModePlaysOnlyJoinsTheTeam) {
    // The set-up ignores the client index beyond passing it on, so host and newcomer agree on the
    // mode's waiting rule.
    Start(2, [](int i, kx_GameData& data) {
        Direct(i, data);
        for (auto& mode : data.gameModes)
            if (mode.gameMode == GameMode::TDM)
                mode.onRoundStartedSpawn = GameModeSettings::OnRoundStartedSpawn::WaitUntilRoundFinish;
    });
    ASSERT_NO_FATAL_FAILURE(Host(Room()));
    Seconds(4);
    // The newcomer has to arrive while the match is running for the waiting rule to apply, so the
    // test stops here if it is not.
    ASSERT_EQ(Get<int>(0, [] { return static_cast<int>(kx_GameManager::Instance()->GameMatchState); }),
              static_cast<int>(MatchState::Playing));
    ASSERT_NO_FATAL_FAILURE(Join(1));
    auto raised = std::make_shared<std::vector<Team>>();
    // The handler goes in right after the join and before the wait in which the team is chosen;
    // installed later, it could miss the call.
    Do(1, [raised] {
        kx_RoomMenu::Instance()->onWaitUntilRoundFinish = [raised](Team team) { raised->push_back(team); };
    });
    Seconds(3.5f);
    // Comparing the whole list also fails on a second call, not just on a wrong team.
    EXPECT_EQ(*raised, std::vector<Team>{Team::Team2});
    EXPECT_EQ(TeamOf(1), "Team2");
    // Being in Team2 does not mean being spawned: the newcomer still has no player object.
    EXPECT_FALSE(Get<bool>(1, [] { return static_cast<bool>(kx_GameManager::Instance()->LocalPlayer); }));
}

TEST_F(RoomSettingsTest, PauseAndScoreboardKeysOpenTheMenu) {
    Start(1, Direct);
    ASSERT_NO_FATAL_FAILURE(Host(Room()));
    Seconds(4);  // spawned
    auto paused = std::make_shared<std::vector<bool>>();
    Do(0, [paused] { kx_EventHandler::onGamePause.Add(nullptr, [paused](bool p) { paused->push_back(p); }); });
    // The steps after the tap give the client frames in which to handle the key before its state
    // is read.
    const auto tap = [this](engine::KeyCode key) {
        Do(0, [key] { engine::Input::system().TapKey(key); });
        Steps(3);
    };
    const auto open = [this] { return Get<bool>(0, [] { return kx_PauseMenuBase::IsMenuOpen(); }); };
    tap(engine::KeyCode::Escape);
    EXPECT_TRUE(open());
    tap(engine::KeyCode::Escape);
    EXPECT_FALSE(open());
    // One entry per change: opening raised true, closing raised false, and neither was raised
    // twice.
    EXPECT_EQ(*paused, (std::vector<bool>{true, false}));
    // While a binding is being changed the pause key is not ours.
    Do(0, [] { kx_RoomMenu::Instance()->CurrentControlFocus = kx_RoomMenu::ControlFocus::InputBinding; });
    tap(engine::KeyCode::Escape);
    EXPECT_FALSE(open());
    Do(0, [] { kx_RoomMenu::Instance()->CurrentControlFocus = kx_RoomMenu::ControlFocus::None; });

    // The scoreboard shows while its key is held.
    const engine::KeyCode board = Get<engine::KeyCode>(0, [] {
        auto* input = InputManager::kx_InputData::Instance();
        for (const auto& button : input->mappedInstance->ButtonMap())
            if (button.KeyName == "Scoreboard") return button.PrimaryKey;
        return engine::KeyCode::None;
    });
    ASSERT_NE(board, engine::KeyCode::None);
    const auto boardShown = [this] {
        // The cast gives null when the menu is absent or of another type, and the result is then
        // false.
        return Get<bool>(0, [] {
            auto* menu = dynamic_cast<kx_PauseMenu*>(kx_PauseMenuBase::Instance());
            return menu && menu->IsWindowOpen("scoreboard") && menu->content->activeSelf();
        });
    };
    Do(0, [board] { engine::Input::system().PressKey(board); });
    Steps(3);
    EXPECT_TRUE(boardShown());
    // Holding the scoreboard key shows the window without counting as an open menu.
    EXPECT_FALSE(open());
    Do(0, [board] { engine::Input::system().ReleaseKey(board); });
    Steps(3);
    EXPECT_FALSE(boardShown());
}

TEST_F(RoomSettingsTest, AnIdlePlayerIsWarnedForTheLastTenSecondsAndLeaves) {
    Start(1, [](int i, kx_GameData& data) {
        Direct(i, data);
        data.DetectAFK = true;
        data.AFKTimeLimit = 60;
    });
    ASSERT_NO_FATAL_FAILURE(Host(Room()));
    Seconds(4);  // spawned
    ASSERT_TRUE(Get<bool>(0, [] { return static_cast<bool>(kx_GameManager::Instance()->LocalPlayer); }));
    const auto warning = [this] {
        // A missing watch, a missing text and an inactive text all give the same marker, so one
        // comparison covers them.
        return Get<std::string>(0, [] {
            kx_AFK* afk = engine::FindObjectOfType<kx_AFK>(true);
            const auto* text = afk ? afk->afkText.get() : nullptr;
            return text && text->gameObject()->activeInHierarchy() ? text->text() : std::string("<hidden>");
        });
    };
    // Input keeps the player: a held key resets the count.
    Do(0, [] { engine::Input::system().TapKey(engine::KeyCode::W); });
    Steps(2);
    // The times below count from this moment. With a limit of 60 s the warning is due 50 s after
    // it.
    const float since = Get<float>(0, [] { return engine::FindObjectOfType<kx_AFK>(true)->lastInput; });
    // About 10.5 s remain after this wait, just short of the warning.
    Seconds(49.5f);
    EXPECT_EQ(warning(), "<hidden>");
    // Shows that the text is hidden because it is too early, not because the watch is off.
    EXPECT_TRUE(Get<bool>(0, [] { return engine::FindObjectOfType<kx_AFK>(true)->Watching; }));
    Seconds(1);
    const std::string shown = warning();
    EXPECT_NE(shown, "<hidden>");
    // Seconds left, with two decimals: about 9.5.
    const float at = Get<float>(0, [] { return engine::Time::time(); });
    // Computed from the client's own clock and last input, so the two decimals match without
    // assuming how far the waits really advanced.
    const std::string left = engine::Format("{0:F2}", since + 60 - at);
    EXPECT_NE(shown.find(left), std::string::npos) << shown << " / " << left;
    EXPECT_TRUE(InRoom(0));
    // Takes the idle time from about 50.5 s to 60.3 s, just past the limit.
    Seconds(9.8f);
    EXPECT_FALSE(InRoom(0));
    EXPECT_TRUE(Get<bool>(0, [] { return kx_RoomNetwork::Instance()->hasAFKKick; }));
}

TEST_F(RoomSettingsTest, LeavingTheRoomFadesToTheMenuThroughTheLeftRoomHandling) {
    Start(2, Direct);
    ASSERT_NO_FATAL_FAILURE(Host(Room()));
    ASSERT_NO_FATAL_FAILURE(Join(1));
    Seconds(4);
    Do(1, [] { testsupport::AddAccountClient(); });  // signed in, as a run that reached the lobby is
    Do(1, [] { kx_RoomMenu::Instance()->LeaveRoom(true); });
    ASSERT_TRUE(harness->StepUntil([&] { return !InRoom(1); }));
    // Checked shortly after leaving: the team is cleared and the message queue stopped while the
    // map is still the active scene.
    Steps(2);
    EXPECT_EQ(Count(1, "Local client left the room"), 1);
    EXPECT_EQ(Count(1, "Player team set to None"), 1);
    EXPECT_FALSE(Get<bool>(1, [] { return Net().IsMessageQueueRunning(); }));
    EXPECT_EQ(Scene(1), "Depot");
    // The HUD's final fade: 1 s, the fade, then the menu scene.
    Seconds(3);
    EXPECT_EQ(Scene(1), "MainMenu");
    EXPECT_EQ(Scene(0), "Depot");
}

}  // namespace
