// The UAV on three clients of one team deathmatch on Depot: A (the master) and
// B in Team1, C in Team2; and the checks of event 109 on every machine.

#include <string>
#include <vector>

#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/hud/kx_MiniMapItem.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "platform/core/Transform.h"
#include "platform/net/NetValue.h"
#include "support/ModeScenario.h"

namespace killstreaktest {
namespace {

using namespace Vantor;
using namespace Vantor::Addon::KillStreak;
using engine::net::NetArray;
using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::PlayerRef;

// What client i's handler shows of the enemies' markers.
struct Markers {
    // Counts every enemy marker the handler has; shown and held count subsets of these, so
    // equality with tracked means all of them.
    int tracked = 0;
    int shown = 0;  // icons visible
    int held = 0;
    // A count and not a flag, since two UAVs of one team can run at the same time.
    int activeAUVs = 0;
};

// Unlike the strike's tests, these unlock the ability through kills, and they watch its effect by
// sampling the markers at chosen moments. Times in the tests are counted from the first use of a
// UAV.
class UAVScenarioTest : public modetest::ModeScenario {
protected:
    void SetUp() override {
        ModeScenario::SetUp();
        Start(3, [](int, kx_GameData& data) {
            data.useCountDownOnStart = false;
            data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
        });
        Host(Room("TDM", 600, 500));
        Join(1);
        Join(2);
        const Team teams[] = {Team::Team1, Team::Team1, Team::Team2};
        for (int i = 0; i < 3; ++i) Spawn(i, teams[i]);
        Seconds(1);
    }
    // Reads all four numbers on the same frame, so they can be compared with each other. With no
    // handler they stay 0, which the tests' lower bounds on tracked would catch.
    Markers MarkersOf(int i) {
        return Get<Markers>(i, [] {
            Markers m;
            kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance();
            if (!handler) return m;
            m.activeAUVs = handler->activeAUVs;
            for (kx_MiniMapItem* marker : handler->EnemyMarkers()) {
                ++m.tracked;
                m.shown += marker->isVisible ? 1 : 0;
                m.held += marker->revealHold() ? 1 : 0;
            }
            return m;
        });
    }
    // Client i unlocks the UAV and uses it.
    void UseUAV(int i) {
        Do(i, [] {
            kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance();
            // Reports a third kill, which has to be enough to unlock the UAV; the assertion below
            // checks that before it is used.
            handler->OnNewKill(3);
            kx_KillstreakAbilityInfo* uav = kx_KillStreakData::Instance()->GetAbility(AbilityType::UAV);
            ASSERT_TRUE(handler->IsAbilityAvailable(uav));
            handler->ConsumeAbility(uav);
        });
    }
    // Sends the event straight through the room, past the handler, so a test can put in values
    // that the handler itself would not send.
    void Send(int i, const NetHashtable& data) {
        Do(i, [data] { kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::KillStreaks, data); });
    }
    int ActorNumber(int i) {
        return Get<int>(i, [] { return Net().LocalPlayer()->actorNumber(); });
    }
    // Read from the ability data, so the waits in the tests follow the setting.
    float WorkingTime() {
        return Get<float>(0, [] { return kx_KillStreakData::Instance()->GetAbility(AbilityType::UAV)->WorkingTime; });
    }
};

TEST_F(UAVScenarioTest, TheUsersTeamSeesTheEnemyMarkersForTheWorkingTimeTheOtherTeamOnlyHearsOfIt) {
    const Markers before = MarkersOf(0);
    // With no markers the later comparison of shown with tracked would hold as 0 = 0 and prove
    // nothing.
    ASSERT_GE(before.tracked, 1);  // C at least
    EXPECT_EQ(before.held, 0);
    const Markers enemyBefore = MarkersOf(2);
    ASSERT_GE(enemyBefore.tracked, 2);  // A and B
    UseUAV(0);
    Seconds(1);
    for (int i : {0, 1}) {
        EXPECT_EQ(Count(i, "Ability notice: FRIENDLY AUV IN AIR"), 1) << i;
        EXPECT_EQ(Count(i, "ENEMY AUV IN AIR"), 0) << i;
    }
    EXPECT_EQ(Count(2, "Ability notice: ENEMY AUV IN AIR"), 1);
    EXPECT_EQ(Count(2, "FRIENDLY AUV IN AIR"), 0);
    const float working = WorkingTime();
    // The remote copies' frames hide an idle enemy's icon; the hold keeps it up all the while.
    for (float t = 1; t < working - 1; t += 2) {
        for (int i : {0, 1}) {
            const Markers m = MarkersOf(i);
            EXPECT_EQ(m.activeAUVs, 1) << i << " at " << t;
            EXPECT_EQ(m.shown, m.tracked) << i << " at " << t;
            EXPECT_EQ(m.held, m.tracked) << i << " at " << t;
        }
        const Markers c = MarkersOf(2);
        EXPECT_EQ(c.activeAUVs, 0);
        EXPECT_EQ(c.held, 0);
        Seconds(2);
    }
    // The loop ends at working - 1 or later, so this wait puts the check at least one second past
    // the end. With 10 s, the loop leaves at 9 and the check is at 11.
    Seconds(2);
    for (int i : {0, 1}) {
        const Markers m = MarkersOf(i);
        EXPECT_EQ(m.activeAUVs, 0) << i;
        EXPECT_EQ(m.held, 0) << i;
        EXPECT_EQ(m.shown, 0) << i;
    }
}

TEST_F(UAVScenarioTest, OverlappingUAVsOfOneTeamKeepTheMarkersUntilTheLastEnds) {
    // A's UAV runs from 0 to working, B's from 5 to working + 5. The checks fall at 6 with both
    // running, at working + 1 with B's alone and at working + 6 with neither. This needs a working
    // time above 6 s.
    const float working = WorkingTime();
    UseUAV(0);
    Seconds(5);
    UseUAV(1);
    Seconds(1);
    EXPECT_EQ(MarkersOf(0).activeAUVs, 2);
    EXPECT_EQ(MarkersOf(1).activeAUVs, 2);
    Seconds(working - 6 + 1);  // A's has ended, B's runs 4 s more
    for (int i : {0, 1}) {
        const Markers m = MarkersOf(i);
        // The end of A's UAV has to lower the count by one and leave the markers held; clearing
        // them at the first end would fail here.
        EXPECT_EQ(m.activeAUVs, 1) << i;
        EXPECT_EQ(m.held, m.tracked) << i;
        EXPECT_EQ(m.shown, m.tracked) << i;
    }
    Seconds(5);
    for (int i : {0, 1}) {
        const Markers m = MarkersOf(i);
        EXPECT_EQ(m.activeAUVs, 0) << i;
        EXPECT_EQ(m.held, 0) << i;
        EXPECT_EQ(m.shown, 0) << i;
    }
}

// B sends each message. Where a value is bad he names himself truthfully, and where he names A the
// values are good, so each case has a single reason to be turned down.
TEST_F(UAVScenarioTest, MessagesNotFromTheirUserOrWithBadValuesStartNothing) {
    const std::int32_t a = ActorNumber(0);
    const std::int32_t b = ActorNumber(1);
    NetArray tooMany;
    // Each of the 17 points is a proper vector, which leaves their number as the one thing wrong.
    for (int k = 0; k < 17; ++k) tooMany.Push(NetValue(engine::Vector3(0, 100, 0)));
    // One entry of the wrong type, to separate the check of types from the check of the number.
    NetArray notVectors{NetValue(std::int32_t{3})};
    struct Case {
        const char* what;
        NetHashtable data;
        const char* logged;  // on every client; null: ignored without a line
    };
    // The two abilities name their user under different keys: "actor" for ability 0 and "player"
    // for ability 1.
    const Case cases[] = {
        {"B names A as the user", {{"abilityID", NetValue(std::int32_t{0})}, {"actor", NetValue(PlayerRef{a})}}, nullptr},
        {"no user", {{"abilityID", NetValue(std::int32_t{0})}}, nullptr},
        {"id as text", {{"abilityID", NetValue("0")}, {"actor", NetValue(PlayerRef{b})}}, "without an integer \"abilityID\""},
        {"id outside the list", {{"abilityID", NetValue(std::int32_t{9})}, {"actor", NetValue(PlayerRef{b})}}, "unknown ability 9"},
        {"strike without points", {{"abilityID", NetValue(std::int32_t{1})}, {"player", NetValue(PlayerRef{b})}}, "start points ignored"},
        {"strike of 17 points", {{"abilityID", NetValue(std::int32_t{1})}, {"player", NetValue(PlayerRef{b})}, {"positions", NetValue(tooMany)}}, "start points ignored"},
        {"strike points not vectors", {{"abilityID", NetValue(std::int32_t{1})}, {"player", NetValue(PlayerRef{b})}, {"positions", NetValue(notVectors)}}, "start points ignored"},
        {"strike named for A", {{"abilityID", NetValue(std::int32_t{1})}, {"player", NetValue(PlayerRef{a})}, {"positions", NetValue(NetArray{NetValue(engine::Vector3(0, 100, 0))})}}, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<int> before;
        // Three cases share the text "start points ignored" and the logs are not cleared between
        // them, so only the increase tells whether this case logged its line.
        for (int i = 0; i < 3; ++i) before.push_back(c.logged ? Count(i, c.logged) : 0);
        Send(1, c.data);
        Seconds(0.5f);
        for (int i = 0; i < 3; ++i) {
            // Compared with 0 rather than with an earlier count, because nothing in the whole test
            // may announce an ability.
            EXPECT_EQ(Count(i, "AUV IN AIR"), 0) << c.what << " on " << i;
            EXPECT_EQ(Count(i, "AIRSTREAK INCOMING"), 0) << c.what << " on " << i;
            EXPECT_EQ(MarkersOf(i).activeAUVs, 0) << c.what << " on " << i;
            if (c.logged) {
                // Exactly one new line on each client, the sender's own included.
                EXPECT_EQ(Count(i, c.logged), before[static_cast<std::size_t>(i)] + 1) << c.what << " on " << i;
            }
        }
    }
}

}  // namespace
}  // namespace killstreaktest
