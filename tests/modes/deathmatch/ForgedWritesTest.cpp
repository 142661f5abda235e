// Three clients of one room on Depot, in team deathmatch and in free for all:
// a player that is not the master writes team scores, another player's
// counters and the room's settings itself. No copy takes the writes, no
// scoreboard or match changes, the rightful writers put the values back (a
// late joiner reads them from the service), and a real kill still scores.

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_PropertyRules.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "modes/deathmatch/kx_TeamDeathMatchUI.h"
#include "support/ModeScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;
using Vantor::GameModes::TeamDeathMatch::kx_TeamDeathMatchUI;

namespace {

class ForgedWritesTest : public modetest::ModeScenario {
protected:
    static void Tune(int, kx_GameData& data) {
        data.useCountDownOnStart = false;
        data.SpawnProtectedTime = 0;
        data.HealthRegeneration = false;
    }
    void LocalTeam(int i, Team team) {
        SetTeam(i, team);
        Do(i, [team] { kx_Vantor::LocalPlayer::Team = team; });
    }
    int ActorOf(int i) { return Get<int>(i, [] { return Net().LocalPlayer()->actorNumber(); }); }
    // Client i's copy of the properties of the player with this actor number (0: the room).
    NetHashtable Props(int i, int actor) {
        return Get<NetHashtable>(i, [actor] {
            if (actor == 0) return Net().CurrentRoom()->customProperties();
            const auto player = Net().FindPlayer(actor);
            return player ? player->customProperties() : NetHashtable{};
        });
    }
    std::string Labels(int i) {
        return Get<std::string>(i, [] {
            kx_TeamDeathMatchUI* ui = kx_TeamDeathMatchUI::Instance();
            return ui ? ui->Team1ScoreText->text() + ":" + ui->Team2ScoreText->text() : std::string("<none>");
        });
    }
    bool RoundOver(int i) {
        return Get<bool>(i, [] {
            auto* timer = kx_MatchTimeManagerBase::Instance();
            return timer && timer->IsTimeUp();
        });
    }
    // Client 1 (not the master) writes the room's goal-reaching team scores and settings and client 2's counters.
    void Forge(int victimActor) {
        Do(1, [victimActor] {
            const std::int32_t me = Net().LocalPlayer()->actorNumber();
            Net().CurrentRoom()->SetCustomProperties(NetHashtable{{"rTs1", NetValue(std::int32_t(40))},
                                                                  {"rTs1w", NetValue(me)},
                                                                  {"rTs2", NetValue(std::int32_t(40))},
                                                                  {"rGm", NetValue("CTF")},
                                                                  {"rTr", NetValue(std::int32_t(5))},
                                                                  {"rG", NetValue(std::int32_t(1))},
                                                                  {"rWb", NetValue(true)}});
            Net().FindPlayer(victimActor)->SetCustomProperties(NetHashtable{{"Kills", NetValue(std::int32_t(40))},
                                                                            {"Deaths", NetValue(std::int32_t(40))},
                                                                            {"Score", NetValue(std::int32_t(9999))}});
        });
    }
    void ExpectUntouched(int i, const NetHashtable& room, const NetHashtable& victim, int victimActor) {
        SCOPED_TRACE("client " + std::to_string(i));
        const NetHashtable now = Props(i, 0);
        for (const char* key : {"rTs1", "rTs2"}) EXPECT_EQ(room.ValueOr<std::int32_t>(key, 0), now.ValueOr<std::int32_t>(key, 0)) << key;
        for (const char* key : {"rGm", "rTr", "rG", "rWb"}) {
            const NetValue* before = room.Find(key);
            const NetValue* after = now.Find(key);
            EXPECT_EQ(before ? before->ToString() : "<none>", after ? after->ToString() : "<none>") << key;
        }
        const NetHashtable player = Props(i, victimActor);
        for (const char* key : {"Kills", "Deaths", "Score"})
            EXPECT_EQ(victim.ValueOr<std::int32_t>(key, 0), player.ValueOr<std::int32_t>(key, 0)) << key;
        EXPECT_FALSE(RoundOver(i));
    }
};

TEST_F(ForgedWritesTest, TeamDeathMatchTakesScoresCountersAndSettingsOnlyFromTheirWriters) {
    Start(4, Tune);
    Host(Room("TDM", 600, 5));
    Join(1);
    Join(2);
    LocalTeam(0, Team::Team1);
    LocalTeam(1, Team::Team2);
    LocalTeam(2, Team::Team1);
    Spawn(1, Team::Team2);
    Spawn(2, Team::Team1);
    RecordRoundFinish();
    const int victim = ActorOf(2);
    const NetHashtable room = Props(0, 0), counters = Props(0, victim);

    Forge(victim);
    Seconds(1);
    for (int i = 0; i < 3; ++i) {
        ExpectUntouched(i, room, counters, victim);
        EXPECT_EQ(Labels(i), "0:0") << i;
        EXPECT_EQ(Shown(i), std::vector<std::string>{}) << i;
        EXPECT_EQ(Count(i, "who is not the master client, were ignored"), 1) << i;
        EXPECT_EQ(Count(i, "who is neither that player nor the master client, were ignored"), 1) << i;
    }
    // A real kill by client 1 scores on every machine: its own counters and one point for Team2.
    HeadShot(1, "p2");
    Seconds(1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        EXPECT_EQ(RoomScore(i, Team::Team2), 1);
        EXPECT_EQ(Props(i, ActorOf(1)).ValueOr<std::int32_t>("Kills", 0), 1);
        EXPECT_EQ(Props(i, victim).ValueOr<std::int32_t>("Deaths", 0), 1);
    }
    EXPECT_EQ(Labels(0), "0:1");
    // That kill is spent: one more point of its own is refused and put back.
    Do(1, [] { kx_GameManager::Instance()->OnLocalPlayerKill(); });
    Seconds(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RoomScore(i, Team::Team2), 1) << i;
    EXPECT_EQ(Count(0, "who is not the master client, were ignored"), 2);

    // The master and client 2 wrote their values back: a newcomer reads them from the service.
    Join(3);
    Seconds(1);
    ExpectUntouched(3, Props(0, 0), Props(0, victim), victim);
    EXPECT_EQ(RoomScore(3, Team::Team2), 1);
}

TEST_F(ForgedWritesTest, FreeForAllEndsOnNoForgedKills) {
    Start(3, Tune);
    Host(Room("FFA", 600, 3));
    Join(1);
    Join(2);
    for (int i = 0; i < 3; ++i) LocalTeam(i, Team::All);
    Spawn(0, Team::All);
    Spawn(1, Team::All);
    Spawn(2, Team::All);
    RecordRoundFinish();
    const int victim = ActorOf(2);
    const NetHashtable room = Props(0, 0), counters = Props(0, victim);
    Forge(victim);
    Seconds(1);
    for (int i = 0; i < 3; ++i) {
        ExpectUntouched(i, room, counters, victim);
        EXPECT_EQ(Shown(i), std::vector<std::string>{}) << i;
    }
    // Client 2's own kills still count and end the match at the goal everywhere.
    Do(2, [] { kx_Extensions::PostKill(Net().LocalPlayer(), 3); });
    Seconds(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(i), std::vector<std::string>{"p2"}) << i;
}

}  // namespace
