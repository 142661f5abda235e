// One-button matchmaking in "MainMenu" with several clients on the in-process
// room service: which listed rooms a mode search joins, the room it creates
// otherwise, random matches, cancel, the counter and the waiting behaviour.

#include "LobbyClients.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/matchmaking/kx_MatchmakingPro.h"
#include "accounts/lobby/matchmaking/kx_MatchmakingProUI.h"
#include "foundation/prefs/PropertiesKeys.h"

using namespace engine;
using namespace Vantor::Addon::MatchMakingPro;
using Vantor::GameModeSettings;
using PK = Vantor::PropertiesKeys;

namespace {

// Turns the map download off, so the maps count as present without a bundle. The test for missing
// bundles leaves this out on purpose.
const char* kLocalMaps = R"({"isEnable": false, "contentServerURL": "", "mapDetailsList": []})";

// Adds the matchmaking side to the shared clients: rooms with chosen properties, a search started
// as a player would, and readers for the window's texts and the server's rooms.
class MatchmakingTest : public lobbytest::LobbyClients {
protected:
    void StartLocal(int clients, const std::map<std::string, std::string>& extra = {}) {
        // The map file is written into the copy after the extra files, so it wins over an entry of
        // the same name.
        auto files = extra;
        files["Asset Downloader Data.json"] = kLocalMaps;
        Start(clients, DataWith(files));
        for (int i = 0; i < clients; ++i) JoinLobby(i);
        harness->StepFrames(5);
        // Team deathmatch with three goal options: the middle one is 20.
        for (int i = 0; i < clients; ++i)
            harness->Run(i, [](Engine&) {
                // Changed in each client's own game data, and after Start(), because the setup
                // there loads that data. A room made by matchmaking should then get the goal 20.
                for (GameModeSettings& m : Vantor::kx_GameData::Instance()->gameModes)
                    if (m.gameMode == Vantor::GameMode::TDM) m.GameGoalsOptions = {10, 20, 30};
            });
    }
    // Returns a copy, or default settings when no entry has the mode. With two entries of the same
    // mode the later one would win.
    GameModeSettings Mode(int i, Vantor::GameMode mode) {
        GameModeSettings out;
        harness->Run(i, [&](Engine&) {
            for (const GameModeSettings& m : Vantor::kx_GameData::Instance()->gameModes)
                if (m.gameMode == mode) out = m;
        });
        return out;
    }
    void Pro(int i, const std::function<void(kx_MatchmakingPro&)>& fn) {
        harness->Run(i, [&](Engine&) {
            kx_MatchmakingPro* pro = kx_MatchmakingPro::Instance();
            ASSERT_NE(pro, nullptr);
            fn(*pro);
        });
    }
    // Opens the window with its play button and clicks the mode.
    void Search(int i, Vantor::GameMode mode) {
        // Read before Pro() is entered, because Mode() makes its own harness->Run() call and the
        // two must not nest.
        const GameModeSettings settings = Mode(i, mode);
        Pro(i, [&](kx_MatchmakingPro& p) {
            p.playButton.get()->onClick.Invoke();
            p.FindMatchForGameMode(settings);
        });
    }
    std::string State(int i) {
        std::string text;
        harness->Run(i, [&](Engine&) { text = kx_MatchmakingProUI::Instance()->stateText.get()->text(); });
        return text;
    }
    std::string Counter(int i) {
        std::string text;
        harness->Run(i, [&](Engine&) { text = kx_MatchmakingProUI::Instance()->timeLapseText.get()->text(); });
        return text;
    }
    // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest: 1.9 * 60 may
    // come out just below 114 and would be cut to 113 otherwise.
    void Seconds(double s) { harness->StepFrames(static_cast<int>(s * 60 + 0.5)); }
    // An empty string means the client is in no room, which the tests use as their test for it.
    std::string RoomOf(int i) {
        return Net<std::string>(i, [](net::NetworkService& n) { return n.InRoom() ? n.CurrentRoom()->name() : ""; });
    }
    net::NetHashtable PropsOf(int i) {
        return Net<net::NetHashtable>(i, [](net::NetworkService& n) {
            return n.InRoom() ? n.CurrentRoom()->customProperties() : net::NetHashtable{};
        });
    }
    // Asks the server and not a client's list, so closed and hidden rooms count too.
    std::size_t Rooms() { return server->WithCore([](net::ServerCore& core) { return core.RoomCount(); }); }
    // Client i makes a room of the mode with the lobby's listed keys and these settings.
    void MakeRoom(int i, const std::string& name, net::NetHashtable props, std::uint8_t maxPlayers = 8,
                  bool open = true, bool visible = true) {
        harness->Run(i, [&](Engine& e) {
            net::RoomOptions o;
            o.maxPlayers = maxPlayers;
            o.isOpen = open;
            o.isVisible = visible;
            o.customRoomProperties = props;
            // Custom properties reach the room lists of other clients only for the keys named
            // here. Without them a search could not see the mode or the password.
            o.customRoomPropertiesForLobby = Vantor::kx_Lobby::LobbyListedKeys();
            e.GetService<net::NetworkService>().CreateRoom(name, o);
        });
        // The room has to exist before the next step counts or searches rooms.
        ASSERT_TRUE(Until([&] { return RoomOf(i) == name; }));
    }
};

// Five clients each hold a room that is unfit for one reason, so client A has to create its own.
// One of them then leaves and has to find that new room, which is the only fit one.
TEST_F(MatchmakingTest, AModeSearchJoinsOnlyAnOpenPublicRoomOfItsModeElseCreatesOne) {
    StartLocal(6);
    MakeRoom(1, "password", {{PK::GameMode, "TDM"}, {PK::RoomPassword, "*"}});
    MakeRoom(2, "no-password-key", {{PK::GameMode, "TDM"}});
    // With a limit of 1 the creator alone fills the room.
    MakeRoom(3, "full", {{PK::GameMode, "TDM"}, {PK::RoomPassword, ""}}, 1);
    MakeRoom(4, "closed", {{PK::GameMode, "TDM"}, {PK::RoomPassword, ""}}, 8, false);
    MakeRoom(5, "hidden", {{PK::GameMode, "TDM"}, {PK::RoomPassword, ""}}, 8, true, false);
    harness->StepFrames(10);
    // The cache keeps "password", "no-password-key" and "full", so these three must be turned down
    // by the search itself.
    Pro(0, [](kx_MatchmakingPro& p) { EXPECT_EQ(p.cachedRoomList.size(), 3u); });  // closed and hidden are not kept

    Search(0, Vantor::GameMode::TDM);
    harness->Step();
    // The counter shows 1 from the first frame of a search on, not 0.
    EXPECT_EQ(Counter(0), "00:01");
    EXPECT_EQ(State(0), "SEARCHING GAME");
    Pro(0, [](kx_MatchmakingPro& p) {
        EXPECT_TRUE(p.IsActive());
        p.PlayRandomMode();  // a second click while searching does nothing
        EXPECT_TRUE(p.findingMatch);
    });
    // The decision falls at 2 s, or 120 frames. One step and 114 frames make 115, still searching;
    // the 12 frames below make 127, just past it.
    Seconds(1.9);
    EXPECT_EQ(State(0), "SEARCHING GAME");
    Seconds(0.2);
    EXPECT_EQ(State(0), "CREATING GAME");
    // The text changes a second before anything is sent: the server still has the five prepared
    // rooms.
    EXPECT_EQ(Rooms(), 5u);
    Seconds(1.0);
    ASSERT_TRUE(Until([&] { return !RoomOf(0).empty(); }, 30));
    EXPECT_EQ(Rooms(), 6u);
    const net::NetHashtable props = PropsOf(0);
    // Every fallback in this group differs from the value expected, so a missing key fails. For
    // the password, "?" tells an absent key from an empty one.
    EXPECT_EQ(props.ValueOr(PK::MaxPing, -1), 1000);
    EXPECT_EQ(props.ValueOr(PK::RoomPassword, std::string("?")), "");
    EXPECT_TRUE(props.ValueOr(PK::AutoTeamSelection, false));
    EXPECT_EQ(props.ValueOr(PK::RoomGoal, -1), 20);
    EXPECT_EQ(props.ValueOr(PK::GameMode, std::string()), "TDM");
    Pro(0, [](kx_MatchmakingPro& p) {
        EXPECT_FALSE(p.findingMatch);
        EXPECT_FALSE(p.IsActive()) << "a created room closes the window";
    });

    // An open public room of the mode is joined: "JOINING A GAME" at 2 s, in it at 3 s.
    const std::string made = RoomOf(0);
    // Client F was alone in "hidden", so the room ends when it leaves. That frees F to search and
    // takes the count from 6 to 5.
    harness->Run(5, [](Engine& e) { e.GetService<net::NetworkService>().LeaveRoom(false); });
    ASSERT_TRUE(Until([&] { return RoomOf(5).empty(); }));
    harness->StepFrames(10);
    JoinLobby(5);
    ASSERT_TRUE(Until([&] {
        bool listed = false;
        Pro(5, [&](kx_MatchmakingPro& p) { listed = p.cachedRoomList.count(made) > 0; });
        return listed;
    }));
    // A room the list later reports closed or hidden leaves the cache.
    Pro(5, [](kx_MatchmakingPro& p) { EXPECT_EQ(p.cachedRoomList.count("password"), 1u); });
    harness->Run(1, [](Engine& e) { e.GetService<net::NetworkService>().CurrentRoom()->SetIsOpen(false); });
    harness->Run(2, [](Engine& e) { e.GetService<net::NetworkService>().CurrentRoom()->SetIsVisible(false); });
    ASSERT_TRUE(Until([&] {
        bool gone = false;
        Pro(5, [&](kx_MatchmakingPro& p) {
            gone = !p.cachedRoomList.count("password") && !p.cachedRoomList.count("no-password-key");
        });
        return gone;
    }));
    Search(5, Vantor::GameMode::TDM);
    Seconds(2.1);
    EXPECT_EQ(State(5), "JOINING A GAME");
    // The join follows the text by about a second, as the creation did.
    EXPECT_TRUE(RoomOf(5).empty());
    Seconds(1.0);
    ASSERT_TRUE(Until([&] { return RoomOf(5) == made; }, 30));
    EXPECT_EQ(Rooms(), 5u);  // the hidden room went with its last player
}

TEST_F(MatchmakingTest, RandomCancelAndMissingMaps) {
    StartLocal(2);
    // A failed random join makes exactly one room.
    Pro(0, [](kx_MatchmakingPro& p) {
        p.SetActive(true);
        p.PlayRandomMode();
    });
    // The text after << is built only if the wait fails; it then prints client A's whole log,
    // which tells why no room came up.
    ASSERT_TRUE(Until([&] { return !RoomOf(0).empty(); })) << [&] {
        std::string all;
        harness->Run(0, [&](Engine&) {
            for (auto& e : logs[0]->entries()) all += e.message + "\n";
        });
        return all;
    }();
    // Half a second more, so that a second room made by mistake would show in the count.
    harness->StepFrames(30);
    EXPECT_EQ(Rooms(), 1u);

    // Cancelled at 1 s: no room and no join afterwards.
    Search(1, Vantor::GameMode::TDM);
    // Cancelled before the decision at 2 s. The 4 s waited afterwards go well past the 3 s at
    // which a search would have joined or created.
    Seconds(1);
    Pro(1, [](kx_MatchmakingPro& p) { p.CancelMatchmaking(); });
    harness->Run(1, [](Engine&) {
        auto* ui = kx_MatchmakingProUI::Instance();
        // Page 0 is the start page and page 1 the search page, so cancelling leads back to the
        // start.
        EXPECT_TRUE(ui->windows[0].get()->activeSelf());
        EXPECT_FALSE(ui->windows[1].get()->activeSelf());
    });
    Seconds(4);
    EXPECT_TRUE(RoomOf(1).empty());
    EXPECT_EQ(Rooms(), 1u);

    // A mode no map allows: a warning naming it, "No Game Found", page 0, nothing made.
    Search(1, Vantor::GameMode::Tutorial);
    Seconds(3.5);
    EXPECT_EQ(State(1), "NO GAME FOUND");
    EXPECT_TRUE(Logged(1, "no playable map allows the mode"));
    Pro(1, [](kx_MatchmakingPro& p) { EXPECT_FALSE(p.findingMatch); });
    EXPECT_EQ(Rooms(), 1u);
    // A mode without player counts to pick from: the same, naming the mode; nothing is indexed.
    harness->Run(1, [](Engine&) {
        // Must happen before Search(), which copies the mode's settings out of this data and
        // passes them on.
        for (GameModeSettings& m : Vantor::kx_GameData::Instance()->gameModes)
            if (m.gameMode == Vantor::GameMode::FFA) m.maxPlayers.clear();
    });
    Search(1, Vantor::GameMode::FFA);
    Seconds(3.5);
    EXPECT_EQ(State(1), "NO GAME FOUND");
    EXPECT_TRUE(Logged(1, "the mode Free For All needs at least one entry in maxPlayers"));
    harness->Run(1, [](Engine&) { EXPECT_TRUE(kx_MatchmakingProUI::Instance()->windows[0].get()->activeSelf()); });
    EXPECT_EQ(Rooms(), 1u);
}

TEST_F(MatchmakingTest, MapsWhoseBundleIsMissingAreNeverPicked) {
    // Plain Start() with the build's own data, not StartLocal(), so the map download stays on.
    Start(1);  // map bundles are downloaded and none is loaded here
    JoinLobby(0);
    harness->StepFrames(5);
    Pro(0, [](kx_MatchmakingPro& p) {
        p.SetActive(true);
        p.PlayRandomMode();
    });
    Seconds(3);
    EXPECT_EQ(State(0), "NO GAME FOUND");
    // The log line and the count together show that the search gave up by itself and did not make
    // a room with an unusable map.
    EXPECT_TRUE(Logged(0, "there is no enabled map with its bundle loaded that allows"));
    EXPECT_EQ(Rooms(), 0u);
}

TEST_F(MatchmakingTest, WaitForAnotherPlayerKeepsTheSearchPageUntilSomeoneEnters) {
    // With this onCreatedRoomBehave the window stays open after the room is made; in the first
    // test, with the build's settings, it closes.
    std::string settings = R"({"gameModes": [{"Identifier": 0, "Description": "teams"}], "onCreatedRoomBehave": 1})";
    StartLocal(2, {{"MatchmakingProSettings.json", settings}});
    Search(0, Vantor::GameMode::TDM);
    ASSERT_TRUE(Until([&] { return !RoomOf(0).empty(); }));
    // One second in which the window would have closed if it did not wait.
    harness->StepFrames(60);
    EXPECT_EQ(State(0), "WAITING FOR MORE PLAYERS");
    Pro(0, [](kx_MatchmakingPro& p) {
        EXPECT_TRUE(p.IsActive());
        EXPECT_TRUE(p.waitingForAnotherPlayer);
    });
    const std::string room = RoomOf(0);
    // B enters by room name and without matchmaking, so it is the arrival of a player that closes
    // A's window, not how that player got there.
    harness->Run(1, [&](Engine& e) { e.GetService<net::NetworkService>().JoinRoom(room); });
    ASSERT_TRUE(Until([&] { return RoomOf(1) == room; }));
    harness->StepFrames(5);
    Pro(0, [](kx_MatchmakingPro& p) { EXPECT_FALSE(p.IsActive()); });
}

}  // namespace
