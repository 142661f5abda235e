// The missile strike on three clients of one team deathmatch on Depot with
// bots: A (the master) and B in Team1, C in Team2. A picks the point on his
// full-screen minimap with the strike's cursor; every machine drops the salvo,
// only A's missiles deal damage.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "modes/bots/kx_AIShooter.h"
#include "modes/bots/kx_AIShooterAgent.h"
#include "modes/bots/kx_AIShooterHealth.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "modes/killstreaks/kx_Missile.h"
#include "modes/killstreaks/kx_MissileGust.h"
#include "platform/app/Display.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Texture2D.h"
#include "support/ModeScenario.h"

namespace killstreaktest {
namespace {

using namespace Vantor;
using namespace Vantor::Addon::KillStreak;
using engine::Vector3;
using engine::net::NetArray;
using engine::net::NetHashtable;
using engine::net::NetValue;

// One "RpcDoDamage" a client received for the watched bot.
struct Hit {
    // Damage, weapon and view ID are copied from arguments 0, 1 and 3 of the RPC; argument 2 is
    // skipped.
    int damage = 0;
    std::string weapon;
    int viewID = 0;
    // The actor number comes from the message's own info, not from its arguments, so it tells
    // which client sent the hit.
    int sender = 0;
};

// What one client saw of the strike.
struct Seen {
    // Read from the client's own clock on the frame where the poll first finds the missile, so a
    // value can be late by up to one frame.
    std::vector<float> missileTimes;  // when each missile appeared
    // Runs parallel to missileTimes: entry k of both belongs to the same missile.
    std::vector<bool> missileNetwork;
};

// Builds the same match for each test: one room, three spawned players, then two seconds of play.
// Code that touches a client's singletons has to run inside Do or Get with that client's index,
// since Instance() answers for the client that is current.
class MissileStrikeTest : public modetest::ModeScenario {
protected:
    void SetUp() override {
        ModeScenario::SetUp();
        Start(3, [](int, kx_GameData& data) {
            data.useCountDownOnStart = false;
            data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
        });
        NetHashtable room = Room("TDM", 600, 500);
        // The property has to be in the table before Host, because the room is created from the
        // table as it stands then.
        room.Set("rWb", NetValue(true));
        // Client 0 creates the room before the others join it, which makes it the master.
        Host(room, 6);
        Join(1);
        Join(2);
        const Team teams[] = {Team::Team1, Team::Team1, Team::Team2};
        for (int i = 0; i < 3; ++i) Spawn(i, teams[i]);
        Seconds(2);
    }
    // Gives the number under which the room knows client i, for comparison with the sender of a
    // message.
    int ActorNumber(int i) {
        return Get<int>(i, [] { return Net().LocalPlayer()->actorNumber(); });
    }
    // Client i unlocks the strike and uses it: the map opens for the point.
    void UseStrike(int i) {
        // The flag is set by hand and the ability handed straight to the handler, so no kills are
        // needed. The order matters: ConsumeAbility is called on an ability that is already marked
        // available and listed as unlocked.
        Do(i, [] {
            kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance();
            kx_KillstreakAbilityInfo* strike = kx_KillStreakData::Instance()->GetAbility(AbilityType::MissileGust);
            strike->Available = true;
            handler->OnUnlockAbility(strike);
            handler->ConsumeAbility(strike);
        });
        // The frames let the map open and the cursor change before a test reads them.
        harness->StepFrames(2);
    }
    // Each client has its own object for the same bot, so a pointer from one client is useless on
    // another; the AI name is the key they share. Returns null when no body carries the name.
    static kx_AIShooter* Bot(const std::string& name) {
        for (auto* body : engine::FindObjectsOfType<kx_AIShooter>(true))
            if (body->AIName() == name) return body;
        return nullptr;
    }
};

// Runs in stages: pin a bot at P, listen for its damage on each client and for the start points on
// B, open the map on A, choose P, then poll each frame for missiles. The listeners are in place
// before the strike is used, so no message can arrive ahead of them.
TEST_F(MissileStrikeTest, TheSalvoFallsAroundThePointOnEveryMachineAndOnlyTheUsersMissilesHurt) {
    // A Team2 bot of the master's stands still at P, with health for every missile.
    const std::string botName = Get<std::string>(0, [] {
        // Bodies with "(die)" in their object name are passed over, as the target has to take
        // three hits. An empty name means no bot qualified, and the assertion after this block
        // ends the test.
        for (auto* body : engine::FindObjectsOfType<kx_AIShooter>())
            if (body->AITeam == Team::Team2 && body->gameObject()->name().find("(die)") == std::string::npos)
                return body->AIName();
        return std::string();
    });
    ASSERT_FALSE(botName.empty());
    std::vector<std::vector<Hit>> hits(3);
    for (int i = 0; i < 3; ++i)
        Do(i, [&, i, botName] {
            kx_AIShooter* body = Bot(botName);
            ASSERT_TRUE(body);
            // It stands still: its brain waits for the match and its agent no longer walks.
            if (auto* brain = body->gameObject()->GetComponent<kx_AIShooterAgent>()) brain->isGameStarted = false;
            if (engine::NavMeshAgent* agent = body->Agent()) agent->SetEnabled(false);
            auto* health = body->gameObject()->GetComponent<kx_AIShooterHealth>();
            ASSERT_TRUE(health);
            // Set on each client's copy, since the damage message is applied on each of them. A
            // death after the first or second missile would leave fewer than three hits to count.
            health->Health = 100000;
            // The handler copies i because it runs long after this loop pass has ended, while hits
            // is held by reference so the entries land in the test's own list.
            health->networkView()->RegisterRpc(
                health, kx_AIShooterHealth::kDoDamage,
                [&hits, i](const NetArray& a, const engine::net::MessageInfo& info) {
                    // The types are checked before the pointers from Get are dereferenced below. A
                    // message of another shape is left out and so shows up as a missing hit in the
                    // count of three.
                    if (a.size() < 4 || !a[0].Is<std::int32_t>() || !a[1].Is<std::string>() || !a[3].Is<std::int32_t>())
                        return;
                    hits[static_cast<std::size_t>(i)].push_back(
                        {*a[0].Get<std::int32_t>(), *a[1].Get<std::string>(), *a[3].Get<std::int32_t>(), info.senderActor});
                });
        });
    // P: open ground in the south-west corner (the nearest cover 10 m off); the master's body goes there.
    const Vector3 P(-28, 0.05f, -28);
    Do(0, [botName, P] { Bot(botName)->transform()->SetPosition(P); });
    Seconds(0.5f);
    std::vector<Vector3> sent;
    // B is the listener because he did not use the strike: what he records has come through the
    // room. Entries that are not vectors are dropped, so the later count of three also proves
    // their type.
    Do(1, [&sent] {
        kx_RoomNetwork::AddNetworkCallback(EventCodes::KillStreaks, nullptr, [&sent](const NetHashtable& d, std::int32_t) {
            if (const NetValue* p = d.Find("positions"))
                if (const NetArray* list = p->Get<NetArray>())
                    for (const NetValue& v : *list)
                        if (const Vector3* point = v.Get<Vector3>()) sent.push_back(*point);
        });
    });

    UseStrike(0);
    // A snapshot taken in one go on A's client, so that the expectations can be checked outside
    // his context.
    struct Picking {
        bool waiting = false, fullScreen = false, blocked = false, software = false, executing = false;
        float hotX = 0, hotY = 0;
    };
    const Picking picking = Get<Picking>(0, [] {
        Picking p;
        kx_MiniMap* map = kx_MiniMap::Instance();
        // A callback in this field means the map is waiting for a point. The test for a null map
        // turns a missing minimap into a failed expectation instead of a crash.
        p.waiting = map && map->onPositionSelectect != nullptr;
        p.fullScreen = map && map->isFullScreen();
        p.blocked = kx_UtilityHelper::BlockCursorForUser;
        p.software = engine::Cursor::texture() && engine::Cursor::mode() == engine::CursorMode::ForceSoftware;
        p.hotX = engine::Cursor::hotSpot().x;
        p.hotY = engine::Cursor::hotSpot().y;
        p.executing = kx_KillStreakHandler::Instance()->isExecutingAbility;
        return p;
    });
    EXPECT_TRUE(picking.waiting);
    EXPECT_TRUE(picking.fullScreen);
    EXPECT_TRUE(picking.blocked);
    EXPECT_TRUE(picking.software);
    EXPECT_EQ(picking.hotX, 10);
    EXPECT_EQ(picking.hotY, 10);
    EXPECT_TRUE(picking.executing);
    // Nobody else opened a map or took a cursor.
    for (int i : {1, 2}) EXPECT_FALSE(Get<bool>(i, [] { return engine::Cursor::texture() != nullptr; })) << i;

    std::vector<Seen> seen(3);
    // References rather than raw pointers: a destroyed missile's reference turns null, so a later
    // missile created at the same address still counts as new.
    std::vector<std::vector<engine::Ref<kx_Missile>>> known(3);
    // Hands P to the map directly, in place of a click on it; this is what ends the picking and
    // releases the salvo.
    Do(0, [P] { kx_MiniMap::Instance()->SetPointMark(P); });
    // 480 single frames, 8 s at 60 a second. Looking after each frame keeps the recorded times
    // accurate and catches a missile that lives only briefly.
    for (int f = 0; f < 8 * 60; ++f) {
        harness->StepFrames(1);
        for (int i = 0; i < 3; ++i)
            Do(i, [&, i] {
                auto& mine = known[static_cast<std::size_t>(i)];
                for (kx_Missile* m : engine::FindObjectsOfType<kx_Missile>()) {
                    // A missile stays in the scene for many frames; skipping the known ones
                    // records it once, at its first sighting.
                    if (std::any_of(mine.begin(), mine.end(), [m](const auto& r) { return r.get() == m; })) continue;
                    mine.emplace_back(m);
                    seen[static_cast<std::size_t>(i)].missileTimes.push_back(engine::Time::time());
                    seen[static_cast<std::size_t>(i)].missileNetwork.push_back(m->IsNetwork);
                }
            });
    }

    // The point is chosen: the cursor is the player's again and the strike is spent.
    Do(0, [] {
        EXPECT_FALSE(kx_UtilityHelper::BlockCursorForUser);
        EXPECT_FALSE(engine::Cursor::texture());
        EXPECT_FALSE(kx_MiniMap::Instance()->isFullScreen());
        kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance();
        EXPECT_FALSE(handler->isExecutingAbility);
        // Spent means both marked as used and gone from the handler's list; the test of dying
        // while picking expects the opposite of both.
        EXPECT_TRUE(kx_KillStreakData::Instance()->GetAbility(AbilityType::MissileGust)->Used);
        EXPECT_TRUE(handler->availableAbilities.empty());
    });
    ASSERT_EQ(sent.size(), 3u);
    for (const Vector3& start : sent) {
        EXPECT_FLOAT_EQ(start.y, 100);
        // Both heights are set to 0 so that the drop of 100 does not count. With P at (-28, -28),
        // a start at (-24, -24) is 5.66 away and passes, one at (-23, -23) is 7.07 away and fails.
        EXPECT_LE(Vector3::Distance(Vector3(start.x, 0, start.z), Vector3(P.x, 0, P.z)), 7.0f + 1e-3f);
    }
    const int a = ActorNumber(0);
    for (int i = 0; i < 3; ++i) {
        const Seen& s = seen[static_cast<std::size_t>(i)];
        // Asserted, not expected, because the gaps below index three entries.
        ASSERT_EQ(s.missileTimes.size(), 3u) << i;
        for (std::size_t k = 1; k < 3; ++k) {
            // Three missiles give two gaps. The slack of 0.02 s is a little more than one frame of
            // 1/60 s, since a missile is noticed on a frame and not at its exact moment.
            const float gap = s.missileTimes[k] - s.missileTimes[k - 1];
            EXPECT_GE(gap, 0.2f - 0.02f) << i;
            EXPECT_LE(gap, 0.5f + 0.02f) << i;
        }
        // The flag is false on A's machine alone, which marks his missiles as the ones that deal
        // damage.
        for (bool network : s.missileNetwork) EXPECT_EQ(network, i != 0) << i;
        // Client 2 is the one in Team2, so he gets the enemy wording. The next check makes sure
        // that nobody was shown the other team's wording as well.
        EXPECT_EQ(Count(i, i == 2 ? "Ability notice: ENEMY AIRSTREAK INCOMING" : "Ability notice: FRIENDLY AIRSTREAK INCOMING"),
                  1) << i;
        EXPECT_EQ(Count(i, i == 2 ? "FRIENDLY AIRSTREAK" : "ENEMY AIRSTREAK"), 0) << i;
        // Every machine applies the same hits: one per missile, all sent by A for A's missiles.
        const auto& h = hits[static_cast<std::size_t>(i)];
        ASSERT_EQ(h.size(), 3u) << i;
        for (const Hit& hit : h) {
            EXPECT_EQ(hit.sender, a) << i;
            EXPECT_GT(hit.damage, 0) << i;
            // A substring match, so the weapon text may hold more than the name.
            EXPECT_NE(hit.weapon.find("Missile Gust"), std::string::npos) << i << " " << hit.weapon;
            // Read on client 0 whichever client's hits are checked: the hit has to carry the view
            // of A's player on every machine.
            EXPECT_EQ(hit.viewID, Get<int>(0, [] { return kx_Vantor::LocalPlayer::ViewID(); })) << i;
        }
    }
}

// Opens the map on A and then raises the death event there, without a kill, since the event alone
// has to cancel the picking. The strike must then be as it was before its use, and the handler
// free for the next ability.
TEST_F(MissileStrikeTest, DyingWhilePickingGivesTheCursorBackAndKeepsTheStrike) {
    UseStrike(0);
    // Without this the checks below would also pass if the picking had never begun.
    ASSERT_TRUE(Get<bool>(0, [] { return kx_UtilityHelper::BlockCursorForUser; }));
    Do(0, [] { kx_EventHandler::DispatchPlayerLocalDeathEvent(); });
    harness->StepFrames(2);
    Do(0, [] {
        EXPECT_FALSE(kx_UtilityHelper::BlockCursorForUser);
        EXPECT_FALSE(engine::Cursor::texture());
        kx_MiniMap* map = kx_MiniMap::Instance();
        EXPECT_FALSE(map->onPositionSelectect);
        EXPECT_FALSE(map->isFullScreen());
        // No strike object is left that could still drop a salvo later.
        EXPECT_TRUE(engine::FindObjectsOfType<kx_MissileGust>().empty());
        kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance();
        EXPECT_FALSE(handler->isExecutingAbility);
        kx_KillstreakAbilityInfo* strike = kx_KillStreakData::Instance()->GetAbility(AbilityType::MissileGust);
        EXPECT_TRUE(strike->Available);
        EXPECT_FALSE(strike->Used);
        EXPECT_TRUE(handler->IsAbilityAvailable(strike));
        // Another ability goes off at once.
        kx_KillstreakAbilityInfo* uav = kx_KillStreakData::Instance()->GetAbility(AbilityType::UAV);
        // The UAV is unlocked by hand just as the strike was. Its notice appears only if the
        // abandoned strike no longer holds up the handler.
        uav->Available = true;
        handler->OnUnlockAbility(uav);
        handler->ConsumeAbility(uav);
    });
    Seconds(0.5f);
    EXPECT_EQ(Count(0, "Ability notice: FRIENDLY AUV IN AIR"), 1);
    // Matches either team's wording, so it proves that the strike was not announced to the enemy
    // at all.
    EXPECT_EQ(Count(2, "AIRSTREAK"), 0);
}

// Without a minimap there is nowhere to pick a point. The use has to end with one warning and
// leave the same state as a cancelled pick: nothing executing, the cursor free and the strike
// still available.
TEST_F(MissileStrikeTest, AMapWithoutMinimapWarnsAndLeavesTheStrikeUnspentAndTheAbilitiesUsable) {
    Do(0, [] {
        // Destroyed at once, so that the map is already gone when UseStrike runs next.
        for (auto* map : engine::FindObjectsOfType<kx_MiniMap>(true)) engine::DestroyImmediate(map);
    });
    UseStrike(0);
    EXPECT_EQ(Count(0, "Minimap is not integrated in this map, you can't use this ability."), 1);
    Do(0, [] {
        kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance();
        EXPECT_FALSE(handler->isExecutingAbility);
        EXPECT_FALSE(kx_UtilityHelper::BlockCursorForUser);
        EXPECT_FALSE(engine::Cursor::texture());
        EXPECT_TRUE(handler->IsAbilityAvailable(kx_KillStreakData::Instance()->GetAbility(AbilityType::MissileGust)));
    });
}

}  // namespace
}  // namespace killstreaktest
