// The game manager on clients of one room playing Depot: the waiting check,
// the match state from the master only, the actor list, spawning and respawning.

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/hud/kx_UIReferences.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/net/NetworkView.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Plays several clients in one room and checks the state the game manager reaches on each. A test
// starts the clients, lets client 0 host and the others join, then acts on a chosen client through
// Do and reads it back through Get. Changes travel over the network, so Seconds must pass between
// an action and the check on another client. RecordStates collects the match states each client
// reports, in order, so a test can check the path taken as well as the final state.
class GameManagerTest : public matchtest::MatchScenario {
protected:
    // Use it inside Do or Get, as the tests here do, so that it resolves to the manager of the
    // chosen client.
    static kx_GameManager* GM() { return kx_GameManager::Instance(); }
    static NetHashtable Room() {
        return {{"rTr", NetValue(static_cast<std::int32_t>(600))},
                {"rGm", NetValue("TDM")},
                {"rGpr", NetValue(static_cast<std::int32_t>(RoundStyle::OneMacht))}};
    }
    // The clients' match states as they change, from now on.
    void RecordStates() {
        // Sized before the handlers are added, because each of them writes to its client's slot by
        // index. The handlers refer to this fixture's list, while the client number is copied
        // since the loop variable is gone when they run.
        states.assign(static_cast<std::size_t>(harness->size()), {});
        for (int i = 0; i < harness->size(); ++i)
            Do(i, [&, i] {
                kx_EventHandler::onMatchStateChanged.Add(nullptr, [&, i](MatchState s) {
                    states[static_cast<std::size_t>(i)].push_back(static_cast<int>(s));
                });
            });
    }
    // Set by the client itself for its own player. The others learn of it over the network, so the
    // tests wait a moment before relying on it.
    void SetTeam(int i, Team team) {
        Do(i, [team] { kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), team); });
    }
    std::string WaitingText(int i) {
        return Get<std::string>(i, [] {
            kx_UIReferences* hud = kx_UIReferences::Instance();
            return hud && hud->WaitingPlayersText ? hud->WaitingPlayersText->text() : std::string("<none>");
        });
    }
    static void Quiet(int, kx_GameData& data) {
        data.useCountDownOnStart = true;
        data.CountDownTime = 60;  // the clock stays uninitialised while a test waits for players
    }

    // One list per client. The numbers are the enumeration's values: 2 is Waiting, 1 Playing and 0
    // Starting.
    std::vector<std::vector<int>> states;
};

TEST_F(GameManagerTest, WaitingForOnePlayerStartsAtOnce) {
    Start(3, Quiet);
    Host(Room());
    Join(1);
    Join(2);
    // Recording begins before the mode asks for players, otherwise the first change to Waiting
    // would be lost. WaitForPlayers returns true here although the match starts at once, so its
    // result does not tell whether the wait is still on.
    RecordStates();
    // Each machine's mode asks when it starts.
    for (int i = 2; i >= 0; --i) Do(i, [] { EXPECT_TRUE(GM()->WaitForPlayers(1)); });
    Seconds(0.5f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(states[static_cast<std::size_t>(i)], (std::vector<int>{2, 1, 0}))
            << "Waiting, the clock's first start (Playing), then Starting, in the same order everywhere: client " << i;
    EXPECT_TRUE(Get<bool>(0, [] { return kx_MatchTimeManagerBase::HaveTimeStarted(); }));
}

// Having enough players is not sufficient when one team has nobody.
TEST_F(GameManagerTest, AnEmptyTeamKeepsTheMatchWaiting) {
    Start(3, Quiet);
    Host(Room());
    Join(1);
    Join(2);
    // All three join Team1, so the requested two players are present and the empty Team2 is the
    // one thing holding the match back.
    for (int i = 0; i < 3; ++i) SetTeam(i, Team::Team1);
    Seconds(0.3f);
    RecordStates();
    for (int i = 2; i >= 0; --i) Do(i, [] { EXPECT_TRUE(GM()->WaitForPlayers(2)); });
    Seconds(0.5f);
    EXPECT_EQ(states[1], std::vector<int>{2});
    // Compared with the localized entry and with the literal text, so both a wrong entry and a
    // wrong wording would fail.
    EXPECT_EQ(WaitingText(1), Get<std::string>(1, [] { return kx_Extensions::Localized("", 128); }));
    EXPECT_EQ(WaitingText(1), "Waiting for players in the other team") << "the localized text 128";
    EXPECT_EQ(Get<int>(1, [] { return static_cast<int>(GM()->GameMatchState); }), 2);
    // Moving one player across is enough. WaitForPlayers is not called again, so the pending wait
    // has to notice the team change by itself.
    SetTeam(2, Team::Team2);
    Seconds(0.5f);
    EXPECT_EQ(states[1], (std::vector<int>{2, 1, 0})) << "a player in the empty team starts the match";
    EXPECT_EQ(WaitingText(1), "");
}

TEST_F(GameManagerTest, BotsCountTowardTheWaitedPlayers) {
    Start(1, Quiet);
    Host(Room());
    SetTeam(0, Team::Team1);
    Seconds(0.3f);
    Do(0, [] {
        // The map's bot manager, as if its two bots had spawned.
        kx_AIMananger* bots = kx_AIMananger::Instance();
        // A failed ASSERT leaves this lambda, which keeps the null pointer from being used below.
        ASSERT_NE(bots, nullptr);
        bots->BotsActive = true;
        for (int b = 0; b < 2; ++b) {
            VantorBotProperties record;
            record.Name = "BOT " + std::to_string(b);
            // The bots go to the team the player is not in, so they fill up the number and the
            // empty side together.
            record.Team = Team::Team2;
            bots->BotsStatistics.push_back(record);
        }
    });
    RecordStates();
    // One human alone falls short of three. The match can start only if the 2 bot records are
    // added to the 1 player.
    Do(0, [] { GM()->WaitForPlayers(3); });
    Seconds(0.5f);
    EXPECT_EQ(states[0], (std::vector<int>{2, 1, 0})) << "one player and two bots are three, both teams manned";
}

TEST_F(GameManagerTest, ANewcomerIsSyncedButGetsNoRecordBeforeItsActor) {
    Start(2, Quiet);
    Host(Room());
    Join(1);
    EXPECT_EQ(Count(1, "Game sync by master, match state: Starting"), 1) << ::testing::PrintToString(Lines(1, ""));
    EXPECT_EQ(Count(0, "Player connected: p1"), 1) << ::testing::PrintToString(Lines(0, "connected"));
    // The host knows that p1 connected, but being connected is not enough to enter the actor list.
    EXPECT_TRUE(Get<bool>(0, [] { return GM()->OthersActorsInScene.empty(); })) << "no team yet";
    // The change names p1 but carries no actor. The manager has nothing to build a record from, so
    // it logs that and adds none.
    Do(0, [] {
        kx_EventHandler::PlayerChangeData data;
        data.PlayerName = "p1";
        data.IsAlive = true;
        kx_EventHandler::DispatchRemoteActorChange(data);
    });
    EXPECT_EQ(Count(0, "Actor data for p1 has not been build yet."), 1);
    Do(0, [] {
        kx_EventHandler::PlayerChangeData data;
        data.PlayerName = "p1";
        // With an actor attached, the same dispatch creates the record, which can then be found by
        // the player's name.
        data.VantorActor = std::make_shared<VantorPlayer>();
        data.VantorActor->Name = "p1";
        kx_EventHandler::DispatchRemoteActorChange(data);
    });
    EXPECT_EQ(Get<std::size_t>(0, [] { return GM()->OthersActorsInScene.size(); }), 1u);
    EXPECT_TRUE(Get<bool>(0, [] { return GM()->GetVantorPlayer("p1") != nullptr; }));
}

TEST_F(GameManagerTest, MatchStateFromAnotherThanTheMasterIsIgnored) {
    Start(2, Quiet);
    Host(Room());
    Join(1);
    RecordStates();
    // Client 1 joined second and is not the master. Target All includes the sender, so client 1
    // has to refuse its own message too. Both calls that carry a state are tried.
    Do(1, [] {
        GM()->networkView()->SendRpc("RPCMatchState", engine::net::RpcTarget::All, 0,
                                     {NetValue(static_cast<std::int32_t>(MatchState::Finishing))});
        GM()->networkView()->SendRpc("RPCSyncGame", engine::net::RpcTarget::All, 0,
                                     {NetValue(static_cast<std::int32_t>(MatchState::Finishing))});
    });
    Seconds(0.5f);
    for (int i = 0; i < 2; ++i) {
        // No change event may fire at all. Checking just the final state would miss a change that
        // was undone afterwards.
        EXPECT_TRUE(states[static_cast<std::size_t>(i)].empty()) << "client " << i;
        EXPECT_EQ(Get<int>(i, [] { return static_cast<int>(GM()->GameMatchState); }), 0) << "client " << i;
    }
    EXPECT_EQ(Count(0, "\"RPCMatchState\" from player 2, who is not the master client, was ignored."), 1);
    // This time the sender is the master, so the sender check lets it through and the value itself
    // must be refused.
    Do(0, [] {
        GM()->networkView()->SendRpc("RPCMatchState", engine::net::RpcTarget::All, 0,
                                     {NetValue(static_cast<std::int32_t>(7))});
    });
    Seconds(0.5f);
    EXPECT_EQ(Get<int>(1, [] { return static_cast<int>(GM()->GameMatchState); }), 0) << "a state outside the enumeration";
}

TEST_F(GameManagerTest, SpawnsFiltersAndTheEndOfTheMatch) {
    Start(1, Quiet);
    Host(Room());
    int filtered = 0;
    Do(0, [&] {
        // Returning false tells the manager that the filter has taken the spawn over. Its checks
        // run inside SpawnPlayer, and the counter shows afterwards that it was called exactly
        // once.
        kx_GameManager::AddSpawnFilter([&](const std::string& t, const auto&, const auto&, Team team) {
            ++filtered;
            EXPECT_EQ(t, "Player Team1");
            EXPECT_EQ(team, Team::Team1);
            return false;
        });
        // The result is true although no player exists yet: a spawn handed to a filter still
        // counts as accepted.
        EXPECT_TRUE(GM()->SpawnPlayer(Team::Team1)) << "handed to the operator selector";
        EXPECT_FALSE(GM()->LocalPlayer) << "the filter took the spawn over";
        // The filter was used up by the first call, so this one takes the normal route and logs
        // the prefab name.
        GM()->SpawnPlayer(Team::Team1);
        EXPECT_TRUE(GM()->LocalPlayer) << "a filter is used once";
    });
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(Count(0, "Spawned with the player prefab: Player Team1"), 1);
    Do(0, [] {
        // Once the match is finished a spawn request is refused, yet the player from before is
        // removed as well.
        GM()->GameFinish = true;
        EXPECT_FALSE(GM()->SpawnPlayer(Team::Team1));
    });
    // Gives the removal time to complete before LocalPlayer is read.
    Seconds(0.2f);
    EXPECT_FALSE(Get<bool>(0, [] { return static_cast<bool>(GM()->LocalPlayer); })) << "the old player went, none came";
}

TEST_F(GameManagerTest, RespawnFadesThenSpawns) {
    // Builds on Quiet and sets a respawn time of 6 s, different from the explicit 3 s below, so
    // the two delays cannot be confused.
    Start(1, [](int i, kx_GameData& data) {
        Quiet(i, data);
        data.PlayerRespawnTime = 6;
    });
    Host(Room());
    SetTeam(0, Team::Team2);
    Seconds(0.3f);
    auto fading = [&] {
        return Get<bool>(0, [] {
            kx_UIReferences* hud = kx_UIReferences::Instance();
            return hud && hud->IsFading();
        });
    };
    auto spawned = [&] { return Get<bool>(0, [] { return static_cast<bool>(GM()->LocalPlayer); }); };
    // The fade leads the spawn by one second. With a delay of 3 s it begins at 2 s, so the samples
    // at 1.9, 2.1 and 3.1 s fall on either side of both moments.
    Do(0, [] { GM()->RespawnLocalPlayerAfter(3, true); });
    Seconds(1.9f);
    EXPECT_FALSE(fading());
    Seconds(0.2f);
    EXPECT_TRUE(fading()) << "the fade starts at 2 s";
    EXPECT_FALSE(spawned());
    Seconds(1.0f);
    EXPECT_TRUE(spawned()) << "the spawn at 3 s";

    // The first player has to be gone before the second part, or spawned() would be true from the
    // start.
    Do(0, [] { GM()->DestroyPlayer(true); });
    Seconds(0.2f);
    Do(0, [] { GM()->RespawnLocalPlayerAfter(-1, false); });
    // With the 6 s from the game data, nothing may have appeared at 5.8 s and the player must be
    // there at 6.2 s.
    Seconds(5.8f);
    EXPECT_FALSE(spawned());
    Seconds(0.4f);
    EXPECT_TRUE(spawned()) << "-1 waits the game data's respawn time";
}

}  // namespace

// One local view id per client: none (-1, so a damage record's default actor 0 is nobody's) until
// the local player spawns, then the spawned player's view, on each client its own.
TEST_F(GameManagerTest, TheLocalViewIdIsNoneUntilTheSpawnThenThePlayersOwn) {
    Start(2, Quiet);
    Host(Room());
    Join(1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Get<int>(i, [] { return kx_Vantor::LocalPlayer::ViewID(); }), -1) << "client " << i;
        // Id 0 is the one to test, because it would match if the unset local id were 0 instead of
        // -1.
        EXPECT_FALSE(Get<bool>(i, [] { return kx_Vantor::Utility::IsLocalPlayer(0); })) << "client " << i;
    }
    SetTeam(0, Team::Team1);
    SetTeam(1, Team::Team2);
    Do(0, [] { GM()->SpawnPlayer(Team::Team1); });
    Do(1, [] { GM()->SpawnPlayer(Team::Team2); });
    Seconds(0.5f);
    std::vector<int> views;
    for (int i = 0; i < 2; ++i) {
        const int own = Get<int>(i, [] {
            engine::GameObject* player = GM()->LocalPlayer.get();
            auto* view = player ? player->GetComponent<engine::net::NetworkView>() : nullptr;
            // A player or view that does not exist gives -2, which fails the check for a positive
            // id and cannot be mistaken for the unset value -1.
            return view ? view->viewId() : -2;
        });
        EXPECT_GT(own, 0) << "client " << i;
        EXPECT_EQ(Get<int>(i, [] { return kx_Vantor::LocalPlayer::ViewID(); }), own) << "client " << i;
        // Kept so that each client can be asked about client 1's id: client 0 must deny it and
        // client 1 must accept it.
        views.push_back(own);
    }
    EXPECT_NE(views[0], views[1]);
    EXPECT_FALSE(Get<bool>(0, [&] { return kx_Vantor::Utility::IsLocalPlayer(views[1]); })) << "the other's view";
    EXPECT_TRUE(Get<bool>(1, [&] { return kx_Vantor::Utility::IsLocalPlayer(views[1]); }));
}
