// The lobby online with harness clients on the in-process room service: the lobby connects by itself,
// protected rooms take a password digest that only the server compares, the room list and its rows,
// the disconnect handling, unique names, quick match and the dialogs.

#include <gtest/gtest.h>

#include "support/AccountClient.h"
#include "support/MatchScenario.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_BarracksWindow.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyRoomList.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "platform/scene/MapBundle.h"
#include "platform/net/InProcessServer.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetKey;
using engine::net::NetValue;
using engine::net::RoomInfo;
using LCS = kx_Lobby::LobbyConnectionState;

namespace {

// Do runs code as one client and Get also brings back its result. Net() and the Instance() calls
// answer for the client that is running, so the tests use them inside these two.
class LobbyOnlineTest : public matchtest::MatchScenario {
protected:
    // Every client in the lobby scene, connected by the lobby itself.
    void Lobby(int clients) {
        Start(clients);
        for (int i = 0; i < clients; ++i)
            Do(i, [] {
                testsupport::AddAccountClient();
                engine::SceneManager::LoadScene("MainMenu");
            });
        // A client counts as ready when its lobby exists, reports Connected and the network layer
        // is in the lobby too. The ASSERT leaves this helper only, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < clients; ++i)
                if (!Get<bool>(i, [] { return kx_Lobby::Instance() && kx_Lobby::Instance()->connectionState == LCS::Connected &&
                                              Net().InLobby(); }))
                    return false;
            return true;
        }));
    }
    // There is no null check here, so call it only once the client's lobby is known to exist, as
    // it is after Lobby() or a wait that tested Instance().
    static kx_Lobby& L() { return *kx_Lobby::Instance(); }
    // A complete record for an eight-player TDM room on Depot, so that a test has to give no more
    // than the name and, if it wants one, a password.
    static VantorRoomInfo Record(const std::string& name, const std::string& password = {}) {
        VantorRoomInfo info;
        info.roomName = name;
        info.mapName = "Depot";
        info.sceneName = "Depot";
        info.gameMode = GameMode::TDM;
        info.maxPlayers = 8;
        info.maxPing = 1000;
        info.time = 300;
        info.password = password;
        info.cameraViewType = std::string(kx_GameTexts::FPP);
        return info;
    }
    // The list is returned by value, so it can be examined outside the client's own call.
    std::vector<RoomInfo> Listed(int i) {
        return Get<std::vector<RoomInfo>>(i, [] { return Net().RoomList(); });
    }
};

// Client 0 creates the room and stays in it. Client 1 goes through the password prompt, while
// client 2 skips the user interface and calls the network layer directly.
TEST_F(LobbyOnlineTest, AProtectedRoomIsJoinedByItsDigestAndThePasswordNeverLeavesTheCreator) {
    ASSERT_NO_FATAL_FAILURE(Lobby(3));
    Do(0, [] { ASSERT_TRUE(L().CreateRoom(Record("vault", "open-sesame"))); });
    // Both other clients must have the room listed before the test goes on, because front() on an
    // empty list is undefined.
    ASSERT_TRUE(harness->StepUntil([&] { return InRoom(0) && Listed(1).size() == 1 && Listed(2).size() == 1; }));
    for (int i : {1, 2}) {
        const RoomInfo room = Listed(i).front();
        // "*" says that a password is needed without telling what it is. The "?" fallback would
        // show up if the property were missing altogether.
        EXPECT_EQ(room.customProperties.ValueOr<std::string>("rPsw", "?"), "*") << "listed as protected only";
    }
    EXPECT_EQ(Get<std::string>(0, [] { return Net().CurrentRoom()->customProperties().ValueOr<std::string>("rPsw", "?"); }),
              "*");
    // A forged join without the digest, then a wrong password through the prompt: both refused by the server.
    Do(2, [] { Net().JoinRoom("vault"); });
    Do(1, [] {
        // OnEnterPassworld receives just the typed text, so the room it is meant for has to be
        // given beforehand through CheckRoomPassword.
        kx_LobbyUI::Instance()->CheckRoomPassword(Net().RoomList().front());
        kx_LobbyUI::Instance()->OnEnterPassworld("guess");
    });
    // That something does not happen can't be waited for with StepUntil, so a fixed time is given
    // for the refusals to arrive.
    Seconds(1.5f);
    EXPECT_FALSE(InRoom(1));
    EXPECT_FALSE(InRoom(2));
    for (int i : {1, 2}) {
        // Both ways in end in the same message, once per client, although client 2 never opened
        // the prompt.
        EXPECT_EQ(Count(i, "Room password: Wrong room password"), 1) << i;
        EXPECT_EQ(Get<std::string>(i, [] { return kx_LobbyUI::Instance()->PasswordLogText->text(); }), "Wrong room password");
    }
    // The room chosen before the wrong guess is still remembered, so the password alone is enough
    // for a second try. The true result isn't the join itself, which the next line waits for.
    Do(1, [] { EXPECT_TRUE(L().SetRoomPassworld("open-sesame")); });
    ASSERT_TRUE(harness->StepUntil([&] { return InRoom(1); }));
    // Nothing but the creator's own call held the password: no log line and no room property of anyone.
    for (int i = 0; i < 3; ++i)
        for (const std::string& line : logs[static_cast<std::size_t>(i)]) EXPECT_EQ(line.find("open-sesame"), std::string::npos) << line;
    // The server finds a room by application version and name together, so the version is taken
    // from a client first.
    const std::string version = Get<std::string>(0, [] { return Net().appVersion; });
    // The strings are copied out of the server's state, and no pointer to the room leaves the
    // call. If the room isn't found, both strings are empty and the digest check below fails.
    const auto kept = server->WithCore([&](engine::net::ServerCore& core) {
        const auto* room = core.FindRoom(version, "vault");
        return room ? std::pair{room->passwordDigest, room->LobbyProperties().ToString()} : std::pair<std::string, std::string>{};
    });
    // The digest is computed from the room's name as well as the password, so the expected value
    // needs "vault" too.
    EXPECT_EQ(kept.first, engine::net::RoomPasswordDigest("vault", "open-sesame")) << "the server keeps the digest";
    EXPECT_EQ(kept.second.find("open-sesame"), std::string::npos);
    // A random join never lands in a protected room.
    Do(2, [] { Net().JoinRandomRoom(); });
    Seconds(1);
    EXPECT_FALSE(InRoom(2));
}

// Client 1 is signed in as `nick` and has no nickname yet: the lobby checks for another session first.
TEST_F(LobbyOnlineTest, TheSessionCheckRefusesASecondSessionAndOtherwiseReconnectsUnderTheNickname) {
    // "p0" is the name client 0 is online with, so the first round finds another session. Nobody
    // uses "Zed", so the second round gets through.
    for (const std::string nick : {"p0", "Zed"}) {
        SCOPED_TRACE(nick);
        Start(2);
        Do(0, [] {
            testsupport::AddAccountClient();
            engine::SceneManager::LoadScene("MainMenu");
        });
        // p0 is online.
        ASSERT_TRUE(harness->StepUntil([&] {
            return Get<bool>(0, [] { return kx_Lobby::Instance() && L().connectionState == LCS::Connected && Net().InLobby(); });
        }));
        Do(1, [nick] {
            // The sign-in is set up by hand: the account, isLogged and isGuest are filled in
            // directly, with no login step. This has to happen before the scene loads, because the
            // lobby starts connecting by itself.
            kx_DataBase* db = testsupport::AddAccountClient();
            auto account = std::make_shared<LoginUserInfo>();
            account->ID = 7;
            account->NickName = nick;
            db->LocalUser = account;
            db->isLogged = true;
            db->isGuest = false;
            // The nickname is stored as remembered, so that the refusal below can be seen to erase
            // it.
            engine::PlayerPrefs::SetString(PropertiesKeys::GetUniqueKey("remembernick"), nick);
            Net().SetNickName("");
            engine::SceneManager::LoadScene("MainMenu");
        });
        if (nick == "p0") {
            ASSERT_TRUE(harness->StepUntil([&] { return Count(1, "This account has a session open.") == 1; }));
            EXPECT_EQ(Count(1, "Player has joined to the lobby, now verifying session..."), 1);
            Do(1, [] {
                auto* dialog = kx_LobbyUI::Instance()->connectionPopupMessage.get();
                EXPECT_EQ(dialog->Description(), "Your account has been connected from another game session.");
                EXPECT_EQ(dialog->ConfirmationText(), "OK");
                EXPECT_TRUE(Net().NickName().empty()) << "not taken while another session is open";
                // After the OK the client is left disconnected and the remembered nickname is
                // gone. Both are checked after Confirm, so the test doesn't say which step brings
                // them about.
                dialog->Confirm();
                EXPECT_EQ(L().connectionState, LCS::Disconnected);
                EXPECT_EQ(engine::PlayerPrefs::GetString(PropertiesKeys::GetUniqueKey("remembernick")), "");
            });
        } else {
            ASSERT_TRUE(harness->StepUntil([&] {
                return Get<bool>(1, [] { return kx_Lobby::Instance() && L().connectionState == LCS::Connected && Net().InLobby(); });
            }));
            // This line is logged when a disconnect arrives in the Authenticating state, as the
            // disconnect test below shows. Counting exactly one rules out a loop of reconnects.
            EXPECT_EQ(Count(1, "Authentication complete, finishing connection..."), 1) << "one disconnect and reconnect";
            // The user id is the nickname after the reconnect, which is what lets a later session
            // with the same name be noticed.
            EXPECT_EQ(Get<std::string>(1, [] { return Net().UserId(); }), "Zed");
            EXPECT_EQ(Count(1, "This account has a session open."), 0);
        }
        // The clients are destroyed before their server is replaced. The new server starts the
        // next round with nobody online from this one.
        harness.reset();
        server = engine::net::InProcessServer::Create();
    }
}

TEST_F(LobbyOnlineTest, RowsShowWhatTheRoomCarriesAndTheListDropsClosedAndOwnRooms) {
    ASSERT_NO_FATAL_FAILURE(Lobby(1));
    // Builds a listed room with one player of eight, which the rows show as "1/8".
    auto room = [](const std::string& name, NetHashtable props, bool open = true) {
        RoomInfo info;
        info.name = name;
        info.playerCount = 1;
        info.maxPlayers = 8;
        info.isOpen = open;
        info.customProperties = std::move(props);
        return info;
    };
    const NetHashtable tpp{{"rLn", NetValue(std::string("Depot"))}, {"rGm", NetValue(std::string("TDM"))},
                           {"rCsn", NetValue(std::string("Depot"))}, {"rG", NetValue(std::int32_t(50))},
                           {"rMp", NetValue(std::int32_t(200))},
                           {"cVm", NetValue(std::string(kx_GameTexts::TPP))}};
    // This room has no "rCsn", "rMp" or "cVm", and its "rG" is a string where a number is
    // expected. The row must cope with both a missing value and one of the wrong type.
    const NetHashtable old{{"rLn", NetValue(std::string("Depot"))}, {"rGm", NetValue(std::string("TDM"))},
                           {"rG", NetValue(std::string("fifty"))}};
    // The scene "Moonbase" and the shown name "Moon Base" differ on purpose, to tell which of the
    // two the row displays. The goal is left out.
    const NetHashtable elsewhere{{"rLn", NetValue(std::string("Moonbase"))}, {"rGm", NetValue(std::string("FFA"))},
                                 {"rCsn", NetValue(std::string("Moon Base"))}, {"rMp", NetValue(std::int32_t(500))}};
    Do(0, [&] {
        auto* list = kx_LobbyRoomListBase::Instance();
        ASSERT_NE(list, nullptr);
        list->SetRoomList({});
        auto* rooms = dynamic_cast<kx_LobbyRoomList*>(list);
        EXPECT_EQ(rooms->NoRoomText->text(), kx_GameTexts::NoRoomsCreated);
        EXPECT_TRUE(rooms->NoRoomContainer->activeSelf());
        // A room with this name counts as the client's own and is kept out of the list, even
        // though it arrives like the others.
        L().justCreatedRoomName = "mine";
        list->SetRoomList({room("tpp", tpp), room("old", old), room("moon", elsewhere), room("mine", tpp), room("shut", tpp)});
        // SetRoomList takes changes and not a whole new list: this call names just "shut", yet the
        // other rooms remain.
        list->SetRoomList({room("shut", tpp, false)});  // closed after it was stored
        // The rooms came in as tpp, old, moon, so the expected order also shows that they are
        // sorted by name.
        EXPECT_EQ(L().roomLists, (std::vector<std::string>{"moon", "old", "tpp"})) << "own and closed rooms are not listed";
        EXPECT_FALSE(rooms->NoRoomContainer->activeSelf());
    });
    Steps(1);
    struct Row {
        std::string name, map, mode, goal, ping;
    };
    // The map comes from "rCsn", or from "rLn" if that is missing, as for "old". An unusable goal
    // or ping turns into "?", and "[TPP]" is added for the third-person value of "cVm".
    const std::vector<Row> expected = {{"moon", "Moon Base", "FFA", "? Kills", "500 ms"},
                                       {"old", "Depot", "TDM", "? Kills", "? ms"},
                                       {"tpp", "Depot", "TDM [TPP]", "50 Kills", "200 ms"}};
    for (const Row& want : expected) {
        SCOPED_TRACE(want.name);
        Do(0, [&] {
            kx_RoomListItemUI* row = nullptr;
            // Rows are matched by the room name they cache, so the test doesn't depend on the
            // order in which objects are found.
            for (auto* r : engine::FindObjectsOfType<kx_RoomListItemUI>(false))
                if (r->cacheInfo.name == want.name) row = r;
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->MapNameText->text(), want.map);
            EXPECT_EQ(row->GameModeText->text(), want.mode);
            EXPECT_EQ(row->MaxKillText->text(), want.goal);
            EXPECT_EQ(row->PingText->text(), want.ping);
            EXPECT_EQ(row->PlayersText->text(), "1/8");
        });
    }
    EXPECT_GE(Count(0, "Old Version"), 1);
    // A map this device does not have: refused before anything else.
    Do(0, [] {
        for (auto* r : engine::FindObjectsOfType<kx_RoomListItemUI>(false))
            if (r->cacheInfo.name == "moon") r->JoinRoom();
    });
    EXPECT_EQ(Count(0, "Lobby message: This map is not available on this device"), 1);
    EXPECT_FALSE(InRoom(0));
}

TEST_F(LobbyOnlineTest, DisconnectsFollowTheStateTheyFind) {
    ASSERT_NO_FATAL_FAILURE(Lobby(1));
    using engine::net::DisconnectCause;
    // The line is the log text expected for the case, and after is the state OnDisconnected must
    // leave behind.
    struct Case {
        const char* what;
        LCS state;
        bool quitting;
        DisconnectCause cause;
        const char* line;
        LCS after;
    };
    // The first and the last case differ in the quitting flag alone. Quitting logs the line with
    // "!" and leaves the state as it is, while a plain disconnect ends in Disconnected.
    const Case cases[] = {
        {"quitting", LCS::Connected, true, DisconnectCause::DisconnectByClientLogic, "Disconnect from Server!", LCS::Connected},
        {"authenticated", LCS::Authenticating, false, DisconnectCause::DisconnectByClientLogic,
         "Authentication complete, finishing connection...", LCS::Connecting},
        {"plain", LCS::Connected, false, DisconnectCause::DisconnectByClientLogic, "Disconnect from Server.", LCS::Disconnected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Do(0, [&] {
            // The real disconnect comes first, then the flag and state are set by hand and the
            // callback is called directly. Setting them earlier would let the real disconnect
            // overwrite the case's starting point.
            Net().Disconnect();
            L().quittingApp = c.quitting;
            L().connectionState = c.state;
            L().OnDisconnected(c.cause);
            EXPECT_EQ(L().connectionState, c.after);
            // The flag is cleared again, or the next case would be handled as quitting as well.
            L().quittingApp = false;
        });
        EXPECT_GE(Count(0, c.line), 1);
        // The "authenticated" case leaves the lobby connecting, so a second passes before the next
        // case takes over.
        Seconds(1);
    }
    // A lost connection asks to try again; a refused authentication says why.
    Do(0, [] {
        L().connectionState = LCS::Connected;
        L().OnDisconnected(DisconnectCause::ServerTimeout);
        // The same popup serves both failures, so this pointer also reads the text of the refused
        // authentication further down.
        auto* dialog = kx_LobbyUI::Instance()->connectionPopupMessage.get();
        EXPECT_EQ(dialog->Description(), "CAUSE: ServerTimeout");
        EXPECT_EQ(dialog->ConfirmationText(), "TRY AGAIN");
        EXPECT_EQ(L().connectionState, LCS::Disconnected);
        L().OnCustomAuthenticationFailed("invalid session");
        EXPECT_EQ(dialog->Description(), "Custom Authentication Failed: invalid session");
    });
}

TEST_F(LobbyOnlineTest, ARegionSwitchReconnectsToTheNewRegionsServer) {
    // The fixture's server plays "eu" and a second one plays "za", so arriving in the other region
    // means reaching a different server.
    auto eu = server;
    auto za = engine::net::InProcessServer::Create();
    Start(1);
    Do(0, [&] {
        auto& net = Net();
        // The region table and the factory have to be in place before the scene loads, since the
        // lobby connects on its own from then on.
        net.SetRegions({{"eu", "eu-host:1"}, {"za", "za-host:1"}});
        // The factory is used again for the reconnect, after this Do has returned, so it holds its
        // own copies of both server pointers.
        net.UseRegionTransportFactory([eu, za](const std::string& endpoint) {
            return (endpoint == "za-host:1" ? za : eu)->Connect(0);
        });
        testsupport::AddAccountClient();
        engine::SceneManager::LoadScene("MainMenu");
    });
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [] { return kx_Lobby::Instance() && Net().InLobby(); }); }));
    EXPECT_EQ(Get<std::string>(0, [] { return Net().cloudRegion(); }), "eu") << "the table's first region";
    // The number is a region id of the lobby's and not a place in the table: 4 selects "za", which
    // is the second of two entries here.
    Do(0, [] { L().ConnectToServerRegion(4, false); });
    // The switch takes further steps to complete, so the state in between can be read before the
    // clients are stepped again.
    EXPECT_EQ(Get<LCS>(0, [] { return L().connectionState; }), LCS::ChangingRegion);
    // Both conditions are needed: InLobby alone could still be the old region's lobby, and the
    // region's name alone doesn't mean the lobby has been reached.
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [] { return Net().InLobby() && Net().cloudRegion() == "za"; }); }));
    EXPECT_EQ(Count(0, "Changing server! region to: 4"), 1);
    // The choice is stored as the region's code and not as the number that was passed in.
    EXPECT_EQ(Get<std::string>(0, [] { return engine::PlayerPrefs::GetString(PropertiesKeys::GetUniqueKey("preferredregion")); }), "za");
    // The count comes from the server itself, so it proves that the client moved and didn't just
    // change its region name.
    EXPECT_EQ(za->WithCore([](engine::net::ServerCore& core) { return core.Stats().players; }), 1u);
    // A region no server serves: nothing is reached.
    Do(0, [] {
        Net().Disconnect();
        EXPECT_FALSE(Net().ConnectToRegion("jp"));
    });
    Steps(2);
}

TEST_F(LobbyOnlineTest, QuickMatchWithNoRoomMakesAnOpenOneAndUniqueNamesNeverHang) {
    ASSERT_NO_FATAL_FAILURE(Lobby(1));
    Do(0, [] {
        L().roomLists.clear();
        // With all the prepared names taken, drawing again until a free one turns up would never
        // end. The function has to build a name that isn't among them.
        for (auto name : kx_GameTexts::RandomRoomNames) L().roomLists.emplace_back(name);
        const std::string taken(kx_GameTexts::RandomRoomNames[0]);
        const std::string unique = kx_Lobby::GetUniqueNonExistsRoomName(taken, kx_Lobby::RandomStatus::CHECK_FOR_UNIQUE_AND_GENERATE);
        EXPECT_NE(unique.find(' '), std::string::npos) << unique;
        EXPECT_EQ(std::find(L().roomLists.begin(), L().roomLists.end(), unique), L().roomLists.end()) << unique;
        // The made-up names are removed so that the search starts with no rooms listed.
        L().roomLists.clear();
        L().AutoMatch();
        L().AutoMatch();  // one search at a time
    });
    ASSERT_TRUE(harness->StepUntil([&] { return InRoom(0); }));
    // Exactly one line for two AutoMatch calls: the second is ignored while the first search is
    // running.
    EXPECT_EQ(Count(0, "No games to join found on matchmaking, creating one."), 1);
    const NetHashtable props = Get<NetHashtable>(0, [] { return Net().CurrentRoom()->customProperties(); });
    // The fallbacks here and in the next two lines are values the checks reject, so a missing
    // property fails the test and can't pass for the right one.
    EXPECT_EQ(props.ValueOr<std::string>("rPsw", "?"), "");
    EXPECT_FALSE(props.ValueOr<bool>("rFf", true));
    EXPECT_EQ(props.ValueOr<std::int32_t>("rMp", 0), 100);
    // The competitive record: 600 s, pings up to 1000 ms, never the first player-count option.
    Do(0, [] {
        const VantorRoomInfo competitive = L().CompetitiveRoomInfo();
        EXPECT_EQ(competitive.time, 600);
        EXPECT_EQ(competitive.maxPing, 1000);
        // Calling rfind with position 0 tries the very start only, so it gives 0 exactly when the
        // name begins with this prefix.
        EXPECT_EQ(competitive.roomName.rfind("COMPETITIVE ", 0), 0u);
        // The count has to follow the set of properties offered to the lobby: adding or dropping
        // one there changes this number.
        EXPECT_EQ(kx_Lobby::RoomOptionsFor(competitive, true, true).customRoomPropertiesForLobby.size(), 14u);
    });
}

TEST_F(LobbyOnlineTest, DialogsForgetTheirAnswersOnceUsed) {
    ASSERT_NO_FATAL_FAILURE(Lobby(1));
    Do(0, [] {
        auto* dialog = Runtime::UI::kx_ConfirmationWindow::Instance();
        ASSERT_NE(dialog, nullptr);
        // The callbacks hold references to these counters, which end with this Do, so no answer
        // may stay behind in the dialog. ShowMessage drops the last pair below.
        int yes = 0, no = 0;
        dialog->AskConfirmation("Sure?", [&] { ++yes; }, [&] { ++no; });
        dialog->Confirm();
        dialog->Confirm();
        EXPECT_EQ(yes, 1) << "the accept callback runs once";
        dialog->AskConfirmation("Again?", [&] { ++yes; }, [&] { ++no; });
        dialog->Cancel();
        // Cancel used up the whole question and not just its own callback, so a late Confirm finds
        // nothing to run and yes stays at 1.
        dialog->Confirm();
        EXPECT_EQ(yes, 1);
        EXPECT_EQ(no, 1);
        dialog->AskConfirmation("Third?", [&] { ++yes; }, [&] { ++no; });
        // The third question is still open when the message replaces it, so neither of its
        // callbacks may run from the buttons pressed next.
        dialog->ShowMessage("Just so you know");
        dialog->Confirm();
        dialog->Cancel();
        EXPECT_EQ(yes, 1) << "a message answers nothing of the earlier question";
        EXPECT_EQ(no, 1);
        EXPECT_EQ(dialog->Description(), "Just so you know");
        // The shown window: no analytics, no change.
        auto* ui = kx_LobbyUI::Instance();
        ui->ChangeWindow(ui->currentWindow);
        EXPECT_EQ(kx_LobbyUI::WindowEvent("shop"), "click_store");
        // A window without an analytics event gives an empty string.
        EXPECT_EQ(kx_LobbyUI::WindowEvent("host"), "");

        // Tabs: one shown at a time; an unknown one only warns.
        auto* barracks = engine::GameObject::Create("Barracks")->AddComponent<kx_BarracksWindow>();
        for (const char* name : {"profile", "loadout"})
            barracks->windows.push_back({name, engine::GameObject::Create(name), {}, true, {}});
        int opened = 0;
        // The callback is told whether the window opens or closes, and only openings are counted.
        barracks->windows[1].onOpen.push_back([&](bool on) { opened += on ? 1 : 0; });
        barracks->OpenWindow(1);
        // Opening the tab already shown does nothing, so its callback isn't run again and opened
        // stays at 1.
        barracks->OpenWindow(1);
        EXPECT_EQ(opened, 1);
        EXPECT_FALSE(barracks->windows[0].Window->activeSelf());
        EXPECT_TRUE(barracks->windows[1].Window->activeSelf());
        barracks->OpenWindow("armory");
        // An unknown name leaves the index at 1, so "loadout" stays the current tab.
        EXPECT_EQ(barracks->CurrentWindow, 1);
    });
    EXPECT_EQ(Count(0, "Pause window armory doesn't exist."), 1);
}

// A row's join checks the map's bundle first, then the own ping against "rMp", then the password.
TEST_F(LobbyOnlineTest, ARowsJoinChecksTheBundleThenThePingThenThePassword) {
    ASSERT_NO_FATAL_FAILURE(Lobby(1));
    // All rooms made here are marked as protected, so a row that skipped an earlier check would
    // give itself away by opening the password prompt.
    auto room = [](const std::string& name, const std::string& map, std::int32_t maxPing) {
        RoomInfo info;
        info.name = name;
        info.playerCount = 1;
        info.maxPlayers = 8;
        info.customProperties = NetHashtable{{"rLn", NetValue(map)}, {"rGm", NetValue(std::string("TDM"))},
                                             {"rCsn", NetValue(map)}, {"rMp", NetValue(maxPing)},
                                             {"rPsw", NetValue(std::string("*"))}};
        return info;
    };
    // The three flags say which window must be open after the join. Exactly one is expected in
    // each case.
    struct Case {
        const char* room;
        bool message, pingPopUp, passwordPrompt;
    };
    // The first room fails all three checks, the second the last two and the third just the last.
    // Since one window opens each time, the cases together prove the order. A limit of 0 ms is
    // below the client's own ping.
    const Case cases[] = {
        {"no bundle, high ping", true, false, false},
        {"high ping", false, true, false},
        {"protected", false, false, true},
    };
    Do(0, [&] {
        // Depot's bundle is here, Compound's is not.
        auto* downloader = engine::GameObject::Create("Asset Downloader")->AddComponent<zt_AssetDownloader>();
        // The bundle is stored under the lower-case name, while the room gives its map as "Depot".
        downloader->mapBundles["depot"] = std::make_shared<engine::MapBundle>("depot");
        kx_LobbyRoomListBase::Instance()->SetRoomList(
            {room("no bundle, high ping", "Compound", 0), room("high ping", "Depot", 0), room("protected", "Depot", 1000)});
    });
    Steps(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        Do(0, [&] {
            kx_LobbyUI* ui = kx_LobbyUI::Instance();
            engine::GameObject* popUp = nullptr;
            for (const auto& entry : ui->popUpWindows)
                if (entry.Name == "max room ping") popUp = entry.Window.get();
            ASSERT_NE(popUp, nullptr);
            // All three windows are closed first, because the one opened by the previous case
            // would otherwise still be showing.
            popUp->SetActive(false);
            ui->messageWindow->SetActive(false);
            ui->EnterPasswordUI->SetActive(false);
            for (auto* row : engine::FindObjectsOfType<kx_RoomListItemUI>(false))
                if (row->cacheInfo.name == c.room) row->JoinRoom();
            EXPECT_EQ(ui->messageWindow->activeSelf(), c.message);
            // The text is compared only when a message is expected, as it may otherwise be left
            // over from an earlier case.
            if (c.message) {
                EXPECT_EQ(ui->messageText->text(), kx_Lobby::kMapNotDownloaded);
            }
            EXPECT_EQ(popUp->activeSelf(), c.pingPopUp);
            EXPECT_EQ(ui->EnterPasswordUI->activeSelf(), c.passwordPrompt);
        });
    }
    Steps(5);
    // None of the three attempts turned into a join, not even the last, which is still waiting for
    // a password.
    EXPECT_FALSE(InRoom(0));
}

// The list's regions: three copies of the choice on the lobby's windows, each at the stored region; a pick
// asks first, and yes switches the lobby to that region's server.
TEST_F(LobbyOnlineTest, TheRegionChoicesShowTheStoredRegionAndAPickSwitchesAfterAYes) {
    auto eu = server;
    auto za = engine::net::InProcessServer::Create();
    Start(1);
    Do(0, [&] {
        auto& net = Net();
        net.SetRegions({{"eu", "eu-host:1"}, {"za", "za-host:1"}});
        net.UseRegionTransportFactory([eu, za](const std::string& endpoint) {
            return (endpoint == "za-host:1" ? za : eu)->Connect(0);
        });
        testsupport::AddAccountClient();
        engine::SceneManager::LoadScene("MainMenu");
    });
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [] { return kx_Lobby::Instance() && Net().InLobby(); }); }));
    Do(0, [] {
        kx_LobbyUI* ui = kx_LobbyUI::Instance();
        ASSERT_EQ(ui->ServersDropdowns.size(), 3u);
        ASSERT_EQ(ui->ServerDropNames.size(), 3u);
        for (const auto& dropdown : ui->ServersDropdowns) {
            EXPECT_TRUE(dropdown->gameObject()->activeSelf());
            // The value is a place in the dropdown's own list, where "eu" is 1 and "za" is 5.
            // ConnectToServerRegion in the region switch test takes 4 for "za", so the two numbers
            // aren't interchangeable.
            EXPECT_EQ(dropdown->value(), 1) << "eu";
            EXPECT_EQ(dropdown->captionText()->text(), "eu");
        }
        for (const auto& label : ui->ServerDropNames) EXPECT_EQ(label->text(), "eu");
        EXPECT_EQ(L().ServerRegionID, 1);
        // A pick of "za" on the second copy: asked first; no leaves everything as it was.
        ui->ServersDropdowns[1]->SetValue(5);
        auto* dialog = Runtime::UI::kx_ConfirmationWindow::Instance();
        EXPECT_EQ(dialog->Description(), "Change server region?");
        dialog->Cancel();
        // The picked copy has to be set back too, or it would go on showing a region the lobby
        // isn't using.
        for (const auto& dropdown : ui->ServersDropdowns) EXPECT_EQ(dropdown->value(), 1);
        // The same pick is made again: it asks anew only because the no before had put the
        // dropdown back to 1.
        ui->ServersDropdowns[1]->SetValue(5);
        dialog->Confirm();
        // The dropdowns and labels change at once on yes, before the new server is reached. The
        // connection is waited for below.
        for (const auto& dropdown : ui->ServersDropdowns) EXPECT_EQ(dropdown->value(), 5);
        for (const auto& label : ui->ServerDropNames) EXPECT_EQ(label->text(), "za");
    });
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [] { return Net().InLobby() && Net().cloudRegion() == "za"; }); }));
    EXPECT_EQ(za->WithCore([](engine::net::ServerCore& core) { return core.Stats().players; }), 1u);
}

// Without a region table the choices are hidden.
TEST_F(LobbyOnlineTest, WithoutARegionTableTheRegionChoicesAreHidden) {
    // Lobby() sets no region table, unlike the test above.
    ASSERT_NO_FATAL_FAILURE(Lobby(1));
    Do(0, [] {
        kx_LobbyUI* ui = kx_LobbyUI::Instance();
        // The copies still exist and are merely inactive, so code that walks these lists must
        // expect hidden entries.
        ASSERT_EQ(ui->ServersDropdowns.size(), 3u);
        for (const auto& dropdown : ui->ServersDropdowns) EXPECT_FALSE(dropdown->gameObject()->activeSelf());
        for (const auto& label : ui->ServerDropNames) EXPECT_FALSE(label->gameObject()->activeSelf());
    });
}

}  // namespace
