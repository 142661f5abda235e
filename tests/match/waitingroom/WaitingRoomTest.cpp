// The waiting room in the lobby scene with three clients on the in-process
// room service: ready marks through events 102 and 103, the team choice on
// entry, the master's start loading the map on every client, a late joiner
// going straight to the map, a missing map bundle, the screen's texts and
// the master's room settings window.

#include <gtest/gtest.h>

#include "support/AccountClient.h"

#include <memory>
#include <string>

#include "support/MatchScenario.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyRoomCreatorUI.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "community/friends/kx_FriendListBase.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "match/waitingroom/kx_WaitingPlayerUI.h"
#include "match/waitingroom/kx_WaitingRoom.h"
#include "match/waitingroom/kx_WaitingRoomChat.h"
#include "match/waitingroom/kx_WaitingRoomPro.h"
#include "match/waitingroom/kx_WaitingRoomUI.h"
#include "platform/scene/MapBundle.h"
#include "platform/scene/SceneManager.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Looks a component up by type. The tests call it inside Do or Get steps, so the search runs on
// the client whose step it is.
template <class T>
T* FindObject() {
    return engine::FindObjectOfType<T>(true);
}

// Fixture for the waiting room tests. A test calls Lobby first, then Gather or GatherFromForm, and
// from there acts through Do and reads through Get. Room(), Screen() and Pro() return the
// singletons of the client whose step is running, so use them inside those lambdas and not from
// the test body.
class WaitingRoomTest : public matchtest::MatchScenario {
protected:
    // Every client in the lobby scene; `withDepot` clients hold Depot's map bundle.
    void Lobby(int clients, std::function<bool(int)> withDepot = {},
               std::function<void(int, kx_GameData&)> tune = {}) {
        Start(clients, std::move(tune));
        for (int i = 0; i < clients; ++i) {
            // An empty `withDepot` means that every client gets the bundle. The answer is worked
            // out here, so the step captures just a bool.
            const bool depot = !withDepot || withDepot(i);
            Do(i, [depot] {
                // A client without the bundle still gets a downloader, with no "depot" entry in
                // it. The missing bundle test depends on that difference.
                auto* downloader = engine::GameObject::Create("Asset Downloader")->AddComponent<zt_AssetDownloader>();
                if (depot) {
                    // The bundle is built in memory, and its one scene entry points at the map's
                    // JSON. The lower case key has to stay as it is, since the tests look for
                    // 'depot' in the log lines.
                    auto bundle = std::make_shared<engine::MapBundle>("depot");
                    bundle->AddText("scenes/Depot.scene", R"({"map": "maps/Depot.json"})");
                    downloader->mapBundles["depot"] = bundle;
                }
                testsupport::AddAccountClient();
                engine::SceneManager::LoadScene("MainMenu");
            });
        }
        // The scene load was requested inside the steps above; these frames let it settle before a
        // test reaches for lobby objects.
        Steps(5);
    }
    // The room most tests start from. Its values come back in the checks: 300 seconds shows as
    // "5:00", goal 0 shows the goal's name without a number, and "rFf" true shows as friendly fire
    // on. It has no "rWv" key, which the forged write test relies on.
    static NetHashtable RoomProps(const std::string& mode = "TDM") {
        return NetHashtable{{"rLn", NetValue(std::string("Depot"))}, {"rGm", NetValue(mode)},
                            {"rTr", NetValue(std::int32_t(300))}, {"rG", NetValue(std::int32_t(0))},
                            {"rSp", NetValue(false)}, {"rWb", NetValue(false)}, {"rFf", NetValue(true)}};
    }
    // Client 0 creates the room; the listed clients join one after the other, each settled in.
    void Gather(std::initializer_list<int> joiners, const NetHashtable& props = RoomProps()) {
        // A failed ASSERT inside a helper returns from that helper alone. The wrapper makes the
        // caller stop too, so a test doesn't run on with half a room.
        ASSERT_NO_FATAL_FAILURE(ConnectAll());
        // The 8 is the player limit that the screen later shows as "(8 MAX)".
        ASSERT_NO_FATAL_FAILURE(CreateRoom(props, 8));
        Seconds(1);
        // Join order decides the teams: client 0 has Team1, client 1 then goes to Team2 and client
        // 2 to Team1. The second after each join lets that choice settle before the next entrant
        // counts the teams.
        for (int i : joiners) {
            ASSERT_NO_FATAL_FAILURE(JoinRoom(i));
            Seconds(1);
        }
    }
    static kx_WaitingRoom* Room() { return dynamic_cast<kx_WaitingRoom*>(kx_WaitingRoomBase::Instance()); }
    static kx_WaitingRoomUI* Screen() { return kx_WaitingRoomUI::Instance(); }
    // Reads the team from the client's own local player, so it shows what that client believes
    // about itself.
    Team TeamOf(int i) {
        return Get<Team>(i, [] { return kx_Extensions::GetPlayerTeam(Net().LocalPlayer()); });
    }
    // Client indices exist only in the test. Events, rows and player lookups go by actor number,
    // so tests translate with this first.
    std::int32_t Actor(int i) {
        return Get<std::int32_t>(i, [] { return Net().LocalPlayer()->actorNumber(); });
    }
    // Asks the viewer's own waiting room. Ready marks are held per client, so a mark seen on one
    // client says nothing about the others.
    bool Ready(int viewer, std::int32_t actor) {
        return Get<bool>(viewer, [actor] { return Room()->IsPlayerReady(Net().FindPlayer(actor)); });
    }
    // The ready mark of the row showing `actor` on client `viewer`.
    bool RowMarked(int viewer, std::int32_t actor) {
        // Walks the cached rows and passes over entries of another type or without a player. With
        // no row for the actor the answer is false, so a false result means either an unmarked row
        // or no row at all.
        return Get<bool>(viewer, [actor] {
            for (const auto& ref : Screen()->playerListCache)
                if (auto* row = dynamic_cast<kx_WaitingPlayerUI*>(ref.get()); row && row->ThisPlayer &&
                                                                               row->ThisPlayer->actorNumber() == actor)
                    return row->ReadyUI.get()->activeSelf();
            return false;
        });
    }
    std::string Scene(int i) {
        return Get<std::string>(i, [] { return engine::SceneManager::GetActiveScene().name(); });
    }

    // Client 0 makes the room "arena" through the lobby's creation form, after `choose` set its options;
    // the listed clients join one after the other.
    void GatherFromForm(std::initializer_list<int> joiners, const std::function<void(kx_LobbyRoomCreatorUI&)>& choose) {
        ASSERT_NO_FATAL_FAILURE(ConnectAll());
        // Carries the result of CreateRoom out of the step. An ASSERT inside the lambda would
        // leave just the lambda, while here it ends the helper.
        bool asked = false;
        Do(0, [&] {
            kx_LobbyRoomCreatorUI* form = kx_LobbyRoomCreatorUI::Instance();
            form->roomInputField.get()->SetText("arena");
            choose(*form);
            asked = kx_Lobby::Instance()->CreateRoom();
        });
        ASSERT_TRUE(asked);
        // A true result means only that the creation was asked for. The client enters the room
        // some steps later, so this polls for it before anyone joins.
        ASSERT_TRUE(harness->StepUntil([&] { return InRoom(0); }));
        Seconds(1);
        for (int i : joiners) {
            ASSERT_NO_FATAL_FAILURE(JoinRoom(i));
            Seconds(1);
        }
    }
    // The keys of every room property change client i receives from now on.
    std::shared_ptr<std::vector<std::string>> RecordRoomKeys(int i) {
        // The callback outlives this function, so it shares ownership of the list with the caller.
        // Nothing unsubscribes it: it keeps appending, a key written twice appears twice, and a
        // test clears the list between phases.
        auto keys = std::make_shared<std::vector<std::string>>();
        Do(i, [keys] {
            kx_RoomCallbacks::RoomPropertiesUpdate.Add(nullptr, [keys](const NetHashtable& changed) {
                for (const auto& [key, value] : changed) keys->push_back(key.ToString());
            });
        });
        return keys;
    }
    static kx_WaitingRoomPro* Pro() { return kx_WaitingRoomPro::Instance(); }
    // The shown option of a selector of the settings window.
    static std::string Shown(const kx_WaitingRoomPro::Selector& selector) {
        // at() throws for an option outside the list. That includes -1, which the cast turns into
        // a huge index.
        const auto* live = selector.get();
        return live->optionsNames.at(static_cast<std::size_t>(live->currentOption));
    }
    // Picks an option by its text. It sets the selector one place before the target and then steps
    // forward, so the change goes through the same path as a click. With Depot, Compound and
    // Harbor, "Harbor" is index 2: the selector is put on 1 and steps to 2. For "Depot" it is put
    // on -1 and steps to 0.
    static void Choose(const kx_WaitingRoomPro::Selector& selector, const std::string& option) {
        auto* live = selector.get();
        const auto found = std::find(live->optionsNames.begin(), live->optionsNames.end(), option);
        // An unknown option fails the test with its name and leaves the selector as it was. This
        // returns from Choose alone, so the calling step goes on.
        ASSERT_NE(found, live->optionsNames.end()) << option;
        live->currentOption = static_cast<int>(found - live->optionsNames.begin()) - 1;
        live->ChangeOption(true);  // as the arrow button does: the window hears of it
    }
    // The order is map, mode, goal, time. Tests index the result, with [1] for the mode and [2]
    // for the goal, so keep it. The four are read in one step and belong to the same moment.
    std::vector<std::string> ScreenTexts(int i) {
        return Get<std::vector<std::string>>(i, [] {
            return std::vector<std::string>{Screen()->MapNameText.get()->text(), Screen()->GameModeText.get()->text(),
                                            Screen()->GoalText.get()->text(), Screen()->TimeText.get()->text()};
        });
    }
    // A second map beside Depot, for every client.
    static void WithHarbor(int, kx_GameData& data) {
        // TDM and FFA are not among the excluded modes, because the settings test moves from a
        // team deathmatch on Depot to a free for all here. Appending puts Harbor last, and that
        // test checks the list's order.
        Internal::Structures::MapInfo harbor;
        harbor.ShowName = "Harbor";
        harbor.RealSceneName = "Harbor";
        harbor.NoAllowedGameModes = {GameMode::CTF, GameMode::GR, GameMode::ELIM, GameMode::TG, GameMode::Tutorial, GameMode::ZM};
        data.AllScenes.push_back(harbor);
    }
};

// Follows one mark along two routes: the event sent when a player presses ready, and the list that
// the master gives a newcomer. Client 2 stays out at first so that it can learn the mark by the
// second route alone.
TEST_F(WaitingRoomTest, ReadyMarksReachEveryClientAndANewcomer) {
    ASSERT_NO_FATAL_FAILURE(Lobby(3));
    ASSERT_NO_FATAL_FAILURE(Gather({1}));
    // Nobody was ready when client 1 came: its list is empty.
    EXPECT_TRUE(Get<bool>(1, [] { return Room()->readyPlayers.empty(); }));
    EXPECT_TRUE(Get<bool>(0, [] { return Screen()->Content.get()->activeSelf(); })) << "the screen shows";

    Do(1, [] { Screen()->SetLocalReady(); });
    Seconds(0.5f);
    const std::int32_t one = Actor(1);
    EXPECT_TRUE(Ready(0, one));
    EXPECT_TRUE(Ready(1, one));
    // The row is checked apart from the room's own record, since the record could be right while
    // the screen was not refreshed.
    EXPECT_TRUE(RowMarked(0, one));

    // Client 2 enters later and learns the mark from the master's list.
    ASSERT_NO_FATAL_FAILURE(JoinRoom(2));
    Seconds(1);
    EXPECT_TRUE(Ready(2, one));
    EXPECT_TRUE(RowMarked(2, one));
    // The master never pressed ready, so the list given to the newcomer must not include it.
    EXPECT_FALSE(Ready(2, Actor(0)));

    // Toggled twice: not ready anywhere.
    const std::int32_t two = Actor(2);
    Do(2, [] { Screen()->SetLocalReady(); });
    Seconds(0.3f);
    // Confirms that the first toggle arrived. Without this the false results below would also pass
    // if no event had been delivered at all.
    EXPECT_TRUE(Ready(0, two));
    Do(2, [] { Screen()->SetLocalReady(); });
    Seconds(0.5f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Ready(i, two)) << "client " << i;
    EXPECT_FALSE(RowMarked(1, two));
}

// A ready event counts for whoever sent it, whatever "playerID" it carries, and a ready list
// counts only when it comes from the master. The parts build on each other: client 1's mark from
// the first is still counted in the second.
TEST_F(WaitingRoomTest, ReadyEventsMarkTheirSenderAndBadListPartsAreSkipped) {
    ASSERT_NO_FATAL_FAILURE(Lobby(3));
    ASSERT_NO_FATAL_FAILURE(Gather({1, 2}));
    const std::int32_t zero = Actor(0), two = Actor(2);
    // Client 1 claims to be client 2: the mark goes to client 1.
    Do(1, [two] {
        Net().RaiseEvent(EventCodes::WaitingRoomReady,
                         NetValue(NetHashtable{{"WaitingState", NetValue(std::int32_t(1))},
                                               {"playerID", NetValue(two)}}),
                         kx_WaitingRoom::EventsAll);
    });
    Seconds(0.5f);
    EXPECT_FALSE(Ready(0, two));
    EXPECT_TRUE(Ready(0, Actor(1)));

    // A ready list from the master with broken parts: the good ones count.
    Do(0, [two, zero] {
        // Starts from the options used for everyone and narrows them to one actor, so clients 0
        // and 1 don't receive this list.
        engine::net::RaiseEventOptions toTwo = kx_WaitingRoom::EventsAll;
        toTwo.targetActors = {two};
        // Of the four parts, only the actor number of client 0 is usable. "x" is not a number, the
        // part between the two commas is empty, and 9999999999 is above the 32-bit maximum of
        // 2147483647.
        Net().RaiseEvent(EventCodes::WaitingRoomInfo,
                         NetValue(NetHashtable{{"playerID", NetValue("x," + std::to_string(zero) + ",,9999999999")}}),
                         toTwo);
    });
    Seconds(0.5f);
    EXPECT_TRUE(Ready(2, zero));
    // The list did not name client 1, yet its earlier mark is still there: a list adds to the
    // marks and does not replace them.
    EXPECT_EQ(Get<std::size_t>(2, [] { return Room()->readyPlayers.size(); }), 2u) << "client 1's and client 0's";
    EXPECT_GE(Count(2, "skipped the ready-list entry"), 2);

    // A list from a client that is not the master changes nothing.
    Do(1, [two] {
        engine::net::RaiseEventOptions toTwo = kx_WaitingRoom::EventsAll;
        toTwo.targetActors = {two};
        Net().RaiseEvent(EventCodes::WaitingRoomInfo, NetValue(NetHashtable{{"playerID", NetValue(std::to_string(two))}}),
                         toTwo);
    });
    Seconds(0.5f);
    EXPECT_FALSE(Ready(2, two));
}

// Checks the rule twice, through real joins and then on the function itself with counts that would
// need more clients.
TEST_F(WaitingRoomTest, EntrantsJoinTheSmallerTeamAndATieGivesTeam1) {
    ASSERT_NO_FATAL_FAILURE(Lobby(3));
    ASSERT_NO_FATAL_FAILURE(Gather({1, 2}));
    // The creator enters at 0 against 0, which is a tie and gives Team1.
    EXPECT_EQ(TeamOf(0), Team::Team1);
    EXPECT_EQ(TeamOf(1), Team::Team2) << "1 against 0";
    EXPECT_EQ(TeamOf(2), Team::Team1) << "1 against 1";
    struct Case {
        int team1, team2;
        Team expected;
    };
    // The function works from the two counts alone, so it can be called outside any client's step.
    // Only 4 against 3 gives Team2; the tie at 3 and 3 against 4 both give Team1.
    for (const Case& c : {Case{3, 3, Team::Team1}, Case{4, 3, Team::Team2}, Case{3, 4, Team::Team1}})
        EXPECT_EQ(kx_WaitingRoom::TeamForEntrant(c.team1, c.team2), c.expected) << c.team1 << " / " << c.team2;
}

// Runs the start from the refused attempt to a late join. The steps depend on each other: the room
// must be untouched after client 1's attempt, and started before client 2 arrives.
TEST_F(WaitingRoomTest, TheMastersStartLoadsTheMapEverywhereAndALateJoinerGoesStraightThere) {
    ASSERT_NO_FATAL_FAILURE(Lobby(3));
    ASSERT_NO_FATAL_FAILURE(Gather({1}));
    Do(1, [] { Room()->StartGame(); });
    Seconds(0.5f);
    // The fallback of -1 keeps a missing property apart from a real 0, so this passes only if the
    // state is there and unchanged.
    EXPECT_EQ(Get<std::int32_t>(0, [] { return Net().CurrentRoom()->customProperties().ValueOr<std::int32_t>("WaitingState", -1); }),
              0)
        << "only the master starts";
    Do(0, [] { Screen()->MasterStartTheGame(); });
    Seconds(1);
    // One second in, the start has reached client 1 but its map is not up yet. The loading view
    // and the paused queue can be seen only in this window.
    EXPECT_TRUE(Get<bool>(1, [] { return Screen()->LoadingMapUI.get()->activeSelf(); }));
    EXPECT_FALSE(Get<bool>(1, [] { return Net().IsMessageQueueRunning(); })) << "paused until the map runs";
    ASSERT_TRUE(harness->StepUntil([&] { return Scene(0) == "Depot" && Scene(1) == "Depot"; }, 600));
    // Shows that the scene came out of the bundle Lobby registered, and that it was loaded once.
    EXPECT_EQ(Count(0, "Loading scene 'Depot' from bundle 'depot'"), 1);
    Seconds(1);
    EXPECT_TRUE(Get<bool>(1, [] { return Net().IsMessageQueueRunning(); })) << "the map resumed it";

    // Client 2 comes after the start: no waiting screen, straight to the map.
    ASSERT_NO_FATAL_FAILURE(Connect(2));
    // Asks to join and starts polling straight away, without settling time, so that a waiting
    // screen which appears only briefly is still noticed.
    Do(2, [] { Net().JoinRoom("arena"); });
    bool screenShown = false;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            // The flag sticks once set, and the screen is then no longer asked. The null check
            // matters because the client moves from the lobby scene to the map while this polls.
            screenShown = screenShown || Get<bool>(2, [] {
                              const kx_WaitingRoomUI* screen = Screen();
                              return screen && screen->Content.get()->activeSelf();
                          });
            return Scene(2) == "Depot";
        },
        600));
    EXPECT_FALSE(screenShown);
}

TEST_F(WaitingRoomTest, OnTheMapEachPlayerSpawnsOnceInTheTeamItChoseInTheWaitingRoom) {
    ASSERT_NO_FATAL_FAILURE(Lobby(3));
    ASSERT_NO_FATAL_FAILURE(Gather({1}));
    // The two teams must differ here, or the spawn lines below could not tell the players' choices
    // apart.
    ASSERT_EQ(TeamOf(0), Team::Team1);
    ASSERT_EQ(TeamOf(1), Team::Team2);
    Do(0, [] { Screen()->MasterStartTheGame(); });
    ASSERT_TRUE(harness->StepUntil([&] { return Scene(0) == "Depot" && Scene(1) == "Depot"; }, 600));
    Seconds(8);  // past the spawn with the chosen team (2 s) and any automatic team choice (3 s)
    EXPECT_EQ(TeamOf(0), Team::Team1);
    EXPECT_EQ(TeamOf(1), Team::Team2);
    // Comparing the whole list checks two things at once: there was exactly one spawn, and it used
    // the prefab of the chosen team.
    EXPECT_EQ(Lines(0, "Spawned with the player prefab"), std::vector<std::string>{"Spawned with the player prefab: Player Team1"});
    EXPECT_EQ(Lines(1, "Spawned with the player prefab"), std::vector<std::string>{"Spawned with the player prefab: Player Team2"});
}

// Client 0 holds the bundle and client 1 does not, so one start succeeds on one side and fails on
// the other. The client that fails must end up in a usable lobby: out of the room, with no loading
// view and with its queue running.
TEST_F(WaitingRoomTest, AMissingMapBundleLeavesTheRoomWithTheMessageAndARunningQueue) {
    ASSERT_NO_FATAL_FAILURE(Lobby(2, [](int i) { return i == 0; }));
    ASSERT_NO_FATAL_FAILURE(Gather({1}));
    Do(0, [] { Room()->StartGame(); });
    // Waits for client 0 alone, since client 1 is expected to stay in the lobby scene.
    ASSERT_TRUE(harness->StepUntil([&] { return Scene(0) == "Depot"; }, 600));
    Seconds(1);
    EXPECT_EQ(Scene(1), "MainMenu");
    EXPECT_EQ(Count(1, "Asset Bundle 'depot' not found in the loaded bundles."), 1);
    EXPECT_FALSE(InRoom(1));
    // A queue left paused would hold back whatever this client receives next, long after the
    // failed start.
    EXPECT_TRUE(Get<bool>(1, [] { return Net().IsMessageQueueRunning(); }));
    EXPECT_FALSE(Get<bool>(1, [] { return Screen()->LoadingMapUI.get()->activeSelf(); }));
    EXPECT_EQ(Get<std::string>(1, [] {
                  // The text counts only while its window is showing, so a message that was set
                  // but not displayed fails the comparison.
                  kx_LobbyUI* lobby = kx_LobbyUI::Instance();
                  return lobby->messageWindow.get()->activeSelf() ? lobby->messageText.get()->text() : std::string();
              }),
              kx_WaitingRoom::kMissingMapMessage);
}

TEST_F(WaitingRoomTest, ScreenTextsFollowTheRoom) {
    // Raises the players needed for TDM to 4, so the three clients leave the room one short. The
    // empty second argument gives every client the bundle.
    ASSERT_NO_FATAL_FAILURE(Lobby(3, {}, [](int, kx_GameData& data) {
        for (auto& mode : data.gameModes)
            if (mode.gameMode == GameMode::TDM) mode.RequiredPlayersToStart = 4;
    }));
    ASSERT_NO_FATAL_FAILURE(Gather({1, 2}));
    EXPECT_EQ(Get<std::string>(0, [] { return Screen()->GoalText.get()->text(); }), "KILLS") << "goal 0: the name only";
    // The 3 are the clients present, the 4 comes from the tuned game data and the 8 from the
    // room's limit.
    EXPECT_EQ(Get<std::string>(0, [] { return Screen()->PlayerCountText.get()->text(); }), "3 OF 4 PLAYERS (8 MAX)");
    // With 3 of 4 players the master's button is there but cannot be pressed, and the notice
    // checked next is shown.
    EXPECT_FALSE(Get<bool>(0, [] { return Screen()->readyButtons[0].get()->interactable(); }));
    EXPECT_TRUE(Get<bool>(0, [] { return Screen()->waitingRequiredPlayersUI.get()->activeSelf(); }));
    EXPECT_EQ(Get<std::string>(1, [] { return Screen()->TimeText.get()->text(); }), "5:00");
    EXPECT_EQ(Get<std::string>(1, [] { return Screen()->FriendlyFireText.get()->text(); }), "FRIENDLY FIRE: ON");
    // The ready button for the others, the start button for the master.
    EXPECT_FALSE(Get<bool>(1, [] { return Screen()->readyButtons[0].get()->gameObject()->activeSelf(); }));
    EXPECT_TRUE(Get<bool>(1, [] { return Screen()->readyButtons[1].get()->gameObject()->activeSelf(); }));
    // Writes the goal straight to the room and reads it on client 2, which shows that a property
    // change alone refreshes the texts of a client that did not make it.
    Do(0, [] { Net().CurrentRoom()->SetCustomProperties(NetHashtable{{"rG", NetValue(std::int32_t(50))}}); });
    Seconds(0.5f);
    EXPECT_EQ(Get<std::string>(2, [] { return Screen()->GoalText.get()->text(); }), "50 KILLS");
}

TEST_F(WaitingRoomTest, RowsOfferKickToTheMasterOnlyAndFriendsForOthers) {
    ASSERT_NO_FATAL_FAILURE(Lobby(3));
    ASSERT_NO_FATAL_FAILURE(Gather({1, 2}));
    const std::int32_t zero = Actor(0), one = Actor(1), two = Actor(2);
    // Finds the row for an actor on the client whose step is running. It returns null when there
    // is none and the callers use the result directly, so ask only for players who are in the
    // room.
    auto row = [](std::int32_t actor) -> kx_WaitingPlayerUI* {
        for (const auto& ref : Screen()->playerListCache)
            if (auto* r = dynamic_cast<kx_WaitingPlayerUI*>(ref.get()); r && r->ThisPlayer && r->ThisPlayer->actorNumber() == actor)
                return r;
        return nullptr;
    };
    EXPECT_TRUE(Get<bool>(0, [&] { return row(one)->KickButton.get()->activeSelf(); }));
    EXPECT_FALSE(Get<bool>(0, [&] { return row(zero)->KickButton.get()->activeSelf(); })) << "not on its own row";
    EXPECT_FALSE(Get<bool>(1, [&] { return row(two)->KickButton.get()->activeSelf(); })) << "not for other clients";
    // The add-friend button on others' rows; pressed, the name joins the friend list.
    EXPECT_TRUE(Get<bool>(1, [&] {
        // The friend button belongs to a second component on the same row object, so it is fetched
        // from the row and not from the list.
        return row(two)->GetComponent<kx_WaitingPlayerUIPro>()->AddFriendButton.get()->activeSelf();
    }));
    EXPECT_FALSE(Get<bool>(1, [&] {
        return row(one)->GetComponent<kx_WaitingPlayerUIPro>()->AddFriendButton.get()->activeSelf();
    }));
    // "p2" in the next check is the name of client 2: the friend list goes by player name, not by
    // actor number.
    Do(1, [&] { row(two)->GetComponent<kx_WaitingPlayerUIPro>()->AddFriend(); });
    EXPECT_TRUE(Get<bool>(1, [] { return kx_FriendListBase::Instance()->IsPlayerFriend("p2"); }));

    // A client that is not the master cannot remove anyone; the master can.
    Do(1, [&] { row(two)->KickThis(); });
    // The pause gives a wrongly accepted kick time to act; checking at once would prove little.
    Seconds(1);
    EXPECT_TRUE(InRoom(2));
    Do(0, [&] { row(two)->KickThis(); });
    ASSERT_TRUE(harness->StepUntil([&] { return !InRoom(2); }, 300));
    Seconds(1);
    // The row of the removed player goes as well, which leaves those of clients 0 and 1.
    EXPECT_EQ(Get<int>(0, [] { return static_cast<int>(Screen()->playerListCache.size()); }), 2);
}

// The line is built from the sender's name in the team's colour and from the text with its markup
// escaped. Client 1 sends because it is on Team2, so the expected colour is that of the second
// team.
TEST_F(WaitingRoomTest, ChatLinesCarryTheSendersTeamColourAndNoMarkup) {
    ASSERT_NO_FATAL_FAILURE(Lobby(2));
    ASSERT_NO_FATAL_FAILURE(Gather({1}));
    ASSERT_EQ(TeamOf(1), Team::Team2);
    Do(1, [] { FindObject<kx_WaitingRoomChat>()->Send("hi <b>all</b>"); });
    Seconds(0.5f);
    // The colour is read from the component, so changing it in the scene does not break the test.
    const std::string team2 = Get<std::string>(0, [] { return FindObject<kx_WaitingRoomChat>()->team2Color; });
    const std::string expected = "<color=#" + team2 + ">p1</color>: hi " + kx_Extensions::EscapeRichText("<b>all</b>");
    // The sender is checked too: it must show the same line as the receiver.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Get<std::string>(i, [] { return FindObject<kx_WaitingRoomChat>()->ChatText.get()->text(); }),
                  "\n\n" + expected)
            << "client " << i;
    // The `true` marks a one-team mode, so neither of the two colours may appear even though a
    // team is given. The markup is still escaped.
    EXPECT_EQ(kx_WaitingRoomChat::FormatLine("Ann", "<i>x", true, Team::Team2, "AAAAAAFF", "BBBBBBFF"),
              "Ann: " + kx_Extensions::EscapeRichText("<i>x"))
        << "one-team modes add no colour";
}

// Takes the settings window through its cases in order: applied too early, applied unchanged,
// several values changed, one value changed. The recorded property keys show what was really
// written, which the screen texts alone could not.
TEST_F(WaitingRoomTest, TheMastersSettingsWindowShowsTheRoomAndWritesOnlyWhatChanged) {
    ASSERT_NO_FATAL_FAILURE(Lobby(3, {}, WithHarbor));
    // The master makes a TDM room of 8 players, 5 minutes and a goal of 100 through the form.
    ASSERT_NO_FATAL_FAILURE(GatherFromForm({1, 2}, [](kx_LobbyRoomCreatorUI& form) {
        // These are positions in the form's lists. In this setup they stand for "8 Players", "5
        // Minutes" and "100 Kills", as the window's texts show further down.
        form.MaxPlayersSelector.get()->currentOption = 3;
        form.TimeLimitSelector.get()->currentOption = 3;
        form.GameGoalSelector.get()->currentOption = 1;
    }));
    ASSERT_EQ(ScreenTexts(2), (std::vector<std::string>{"DEPOT", "TEAM DEATHMATCH", "100 KILLS", "5:00"}));
    EXPECT_TRUE(Get<bool>(0, [] { return Pro()->RoomSettingsButton.get()->activeSelf(); }));
    for (int i : {1, 2})
        EXPECT_FALSE(Get<bool>(i, [] { return Pro()->RoomSettingsButton.get()->activeSelf(); })) << "client " << i;

    // The form moved on since (another map and mode): the window still opens on the room's values.
    Do(0, [] {
        kx_LobbyRoomCreatorUI* form = kx_LobbyRoomCreatorUI::Instance();
        form->MapSettingsSelector.get()->ChangeOption(true);
        form->GameModeSelector.get()->ChangeOption(true);
    });
    // Recording starts once the room exists, so the properties from its creation are not in the
    // lists. Two recordings are kept because the phases below are checked on different clients.
    const auto keys1 = RecordRoomKeys(1), keys2 = RecordRoomKeys(2);
    // Applied before the window holds the room's values, it writes nothing.
    Do(0, [] {
        // Both calls are in one step with no frame between them, so the window has had no time to
        // take over the room's values. The panel is still open afterwards, so the early confirm
        // did not close it either.
        Pro()->OpenRoomSettings();
        Pro()->ConfirmRoomSettings();
    });
    Seconds(1);
    EXPECT_TRUE(Get<bool>(0, [] { return Pro()->RoomSettingsPanel.get()->activeSelf(); }));
    EXPECT_FALSE(Get<bool>(0, [] { return Pro()->RoomSettingsButton.get()->activeSelf(); }));
    EXPECT_EQ(Get<std::vector<std::string>>(0,
                                            [] {
                                                kx_WaitingRoomPro* pro = Pro();
                                                return std::vector<std::string>{
                                                    Shown(pro->mapSelector),     Shown(pro->gameModeSelector),
                                                    Shown(pro->maxPlayersSelector), Shown(pro->timeLimitSelector),
                                                    Shown(pro->goalSelector),    Shown(pro->pingSelector),
                                                    Shown(pro->botsActiveSelector), Shown(pro->cameraViewSelector)};
                                            }),
              (std::vector<std::string>{"Depot", "Team Deathmatch", "8 Players", "5 Minutes", "100 Kills", "100 ms",
                                        "Enable", "First Person Perspective"}));
    EXPECT_EQ(Get<std::vector<std::string>>(0, [] { return Pro()->mapSelector.get()->optionsNames; }),
              (std::vector<std::string>{"Depot", "Compound", "Harbor"}))
        << "the form's map list";

    // Applied unchanged: nothing is written.
    Do(0, [] { Pro()->ConfirmRoomSettings(); });
    Seconds(1);
    // This covers the early confirm as well as the unchanged one. The front() in the message is
    // evaluated only on failure, when the list has an entry, so it is not called on an empty list.
    EXPECT_TRUE(keys1->empty()) << keys1->front();
    EXPECT_FALSE(Get<bool>(0, [] { return Pro()->RoomSettingsPanel.get()->activeSelf(); }));
    EXPECT_TRUE(Get<bool>(0, [] { return Pro()->RoomSettingsButton.get()->activeSelf(); }));

    // Another map, mode and goal reach every screen.
    Do(0, [] {
        // Time and player limit are picked again at the values the room already has. They must
        // count as unchanged although their selectors were used.
        kx_WaitingRoomPro* pro = Pro();
        pro->OpenRoomSettings();
        Choose(pro->mapSelector, "Harbor");
        Choose(pro->gameModeSelector, "Free For All");
        Choose(pro->goalSelector, "150 Kills");
        Choose(pro->timeLimitSelector, "5 Minutes");
        Choose(pro->maxPlayersSelector, "8 Players");
        pro->ConfirmRoomSettings();
    });
    Seconds(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ScreenTexts(i), (std::vector<std::string>{"HARBOR", "FREE FOR ALL", "150 KILLS", "5:00"}))
            << "client " << i;
    // Sorted because the order of keys within a change does not matter here. The exact match also
    // shows that each key was written once. "rCsn" has no selector in this step; it goes along
    // with the map or the mode, as the next phase writes it no more.
    std::sort(keys2->begin(), keys2->end());
    EXPECT_EQ(*keys2, (std::vector<std::string>{"rCsn", "rG", "rGm", "rLn"})) << "the time and players stayed";

    // The mode kept, only the goal changed: "rG" alone, no "rGm".
    keys1->clear();
    Do(0, [] {
        kx_WaitingRoomPro* pro = Pro();
        pro->OpenRoomSettings();
        Choose(pro->goalSelector, "200 Kills");
        pro->ConfirmRoomSettings();
    });
    Seconds(1);
    EXPECT_EQ(*keys1, (std::vector<std::string>{"rG"}));
    EXPECT_EQ(ScreenTexts(1)[2], "200 KILLS");
}

// Tries two ways round the master: the settings window of another client, which refuses by itself,
// and a direct write to the room, which has to be undone. The end shows that the right belongs to
// whoever is master at the time.
TEST_F(WaitingRoomTest, OnlyTheMasterChangesTheRoomsSettingsEvenWithForgedWrites) {
    ASSERT_NO_FATAL_FAILURE(Lobby(3));
    ASSERT_NO_FATAL_FAILURE(Gather({1, 2}));
    // Client 1's own window writes nothing.
    Do(1, [] { Pro()->ConfirmRoomSettings(); });
    Seconds(0.5f);
    // The refusal is logged on the client that tried, so the write is stopped before it is sent.
    // Client 2 is then asked for the mode to see that the room is unchanged.
    EXPECT_EQ(Count(1, "only the master client changes the room's settings"), 1);
    EXPECT_EQ(Get<std::string>(2, [] { return Net().CurrentRoom()->customProperties().ValueOr<std::string>("rGm", ""); }),
              "TDM");

    // Client 1 writes the room's mode, goal and start itself: ignored everywhere, the master puts the
    // values back, nobody leaves for the map.
    Do(1, [] {
        // One write with four keys: three that the room already has and one that it does not.
        // Restoring therefore takes both putting old values back and removing a key.
        Net().CurrentRoom()->SetCustomProperties(NetHashtable{{"rGm", NetValue(std::string("FFA"))},
                                                              {"rG", NetValue(std::int32_t(999))},
                                                              {"rWv", NetValue(true)},
                                                              {"WaitingState", NetValue(std::int32_t(1))}});
    });
    // Long enough for the forged write to go round and for the master's correction to follow it.
    Seconds(3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        EXPECT_EQ(Scene(i), "MainMenu");
        EXPECT_FALSE(Get<bool>(i, [] { return Screen()->LoadingMapUI.get()->activeSelf(); }));
        EXPECT_EQ(ScreenTexts(i)[1], "TEAM DEATHMATCH");
        // The goal is 0 again, so the name stands alone; a goal that had been accepted would read
        // "999 KILLS".
        EXPECT_EQ(ScreenTexts(i)[2], "KILLS");
        const NetHashtable props = Get<NetHashtable>(i, [] { return Net().CurrentRoom()->customProperties(); });
        EXPECT_EQ(props.ValueOr<std::string>("rGm", ""), "TDM");
        // The fallback of -1 would give away a key that was removed instead of being restored to
        // 0.
        EXPECT_EQ(props.ValueOr<std::int32_t>("rG", -1), 0);
        EXPECT_FALSE(props.Contains("rWv")) << "a key the room never had goes again";
        EXPECT_EQ(props.ValueOr<std::int32_t>("WaitingState", -1), 0);
        // The four keys give a single log line on each client, and the master's own write to
        // restore them adds none.
        EXPECT_EQ(Count(i, "who is not the master client, were ignored"), 1);
    }
    // Made master, client 1 gets the settings button, client 0 loses it; the new master's start counts.
    const std::int32_t one = Actor(1);
    // The handover is made by client 0, the master at this point.
    Do(0, [one] { Net().SetMasterClient(Net().FindPlayer(one)); });
    Seconds(1);
    EXPECT_TRUE(Get<bool>(1, [] { return Pro()->RoomSettingsButton.get()->activeSelf(); }));
    EXPECT_FALSE(Get<bool>(0, [] { return Pro()->RoomSettingsButton.get()->activeSelf(); }));
    Do(1, [] { Screen()->MasterStartTheGame(); });
    // Waits for the clients that did not press start. They ignored client 1's forged start before
    // and must follow its real one now.
    ASSERT_TRUE(harness->StepUntil([&] { return Scene(0) == "Depot" && Scene(2) == "Depot"; }, 600));
}

}  // namespace
