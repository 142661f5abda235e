// The support helicopter on the clients of one team deathmatch on Depot: A
// (the master) and B in Team1, C in Team2 joining while it flies. A's machine
// flies it and hunts with it; the others follow its stream and draw its shots.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/kx_Vantor.h"
#include "match/flow/kx_GameManager.h"
#include "modes/killstreaks/kx_HelicopterSupport.h"
#include "modes/killstreaks/kx_HelicopterSupportAI.h"
#include "modes/killstreaks/kx_KillStreakData.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"
#include "support/ModeScenario.h"
#include "weapons/projectiles/kx_Bullet.h"

namespace killstreaktest {
namespace {

using namespace Vantor;
using namespace Vantor::Addon::KillStreak;
using engine::Vector3;

// Seconds of working time, short enough to wait out in a test. With the 15 s flight back, the
// helicopter is due to vanish about 35 s after the call.
constexpr float kWorking = 20;

// Passes over an object already marked for destruction, so a helicopter on its way out counts as
// gone. The result is null when there is none, and the search covers the scene of the client on
// which Do or Get runs it.
kx_HelicopterSupportAI* Helicopter() {
    for (auto* h : engine::FindObjectsOfType<kx_HelicopterSupportAI>())
        if (!h->gameObject()->isDestroying()) return h;
    return nullptr;
}

// An actor record of the game manager standing at a point (a body the helicopter may pick).
std::shared_ptr<VantorPlayer> Standing(const std::string& name, Team team, const Vector3& at, bool alive = true) {
    // The record keeps the transform of a body created here, so this has to run inside Do for the
    // body to land in that client's scene. Actor and AimPosition share one transform, which makes
    // the distance to the body and to its aim point the same.
    engine::GameObject* body = engine::GameObject::Create(name);
    body->transform()->SetPosition(at);
    auto record = std::make_shared<VantorPlayer>();
    record->Name = name;
    record->Team = team;
    record->isRealPlayer = false;
    record->isAlive = alive;
    record->Actor = body->transform();
    record->AimPosition = body->transform();
    return record;
}

// The offset is a triangle wave with a period of 4: it rises to 2, falls back to 0 and starts
// over, so time 3 gives 1 and time 5 gives 1 again.
TEST(HelicopterSupportAI, TheHoverBobPingPongsBetweenZeroAndTwo) {
    const struct {
        float time, offset;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {6, 2}};
    for (const auto& c : cases) EXPECT_NEAR(kx_HelicopterSupportAI::PingPong(c.time), c.offset, 1e-5f) << c.time;
}

// Starts three clients but joins and spawns just the first two, both in Team1. The third stays out
// until a test brings it in, which lets a test check a join in mid-flight.
class HelicopterSupportTest : public modetest::ModeScenario {
protected:
    void SetUp() override {
        ModeScenario::SetUp();
        // No countdown and a direct join, so players can spawn as soon as the room is up.
        Start(3, [](int, kx_GameData& data) {
            data.useCountDownOnStart = false;
            data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
        });
        Host(Room("TDM", 600, 500));
        Join(1);
        Spawn(0, Team::Team1);
        Spawn(1, Team::Team1);
        for (int i = 0; i < 2; ++i) ShortenWorkingTime(i);
        Seconds(1);
    }
    // The ability data is changed per client, so a test that needs the same time everywhere has to
    // call this for every client.
    void ShortenWorkingTime(int i) {
        Do(i, [] { kx_KillStreakData::Instance()->GetAbility(AbilityType::Helicopter)->WorkingTime = kWorking; });
    }
    // Skips the kills: the entry is marked available, handed to the handler as an unlock and then
    // consumed, in that order, as a player would earn and use it. The three frames give the spawn
    // and its messages time to reach the other client.
    void CallHelicopter() {
        Do(0, [] {
            kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance();
            kx_KillstreakAbilityInfo* heli = kx_KillStreakData::Instance()->GetAbility(AbilityType::Helicopter);
            heli->Available = true;
            handler->OnUnlockAbility(heli);
            handler->ConsumeAbility(heli);
        });
        harness->StepFrames(3);
    }
    // Client i must have spawned, since the local player is dereferenced unchecked.
    Vector3 PlayerPosition(int i) {
        return Get<Vector3>(i, [] { return kx_GameManager::Instance()->LocalPlayer->transform()->position(); });
    }
    // Client i's helicopter position, or a point far away without one.
    Vector3 HelicopterAt(int i) {
        // The far point makes a closeness check fail with a huge distance instead of crashing on a
        // null pointer.
        return Get<Vector3>(i, [] {
            kx_HelicopterSupportAI* h = Helicopter();
            return h ? h->transform()->position() : Vector3(1e6f, 1e6f, 1e6f);
        });
    }
    // Shots of client i's helicopter, -1 without one.
    int Shots(int i) {
        // The -1 separates a missing helicopter from one that is present but has not fired, which
        // gives 0.
        return Get<int>(i, [] {
            kx_HelicopterSupportAI* h = Helicopter();
            return h ? h->shotsFired() : -1;
        });
    }
    bool HasHelicopter(int i) {
        return Get<bool>(i, [] { return Helicopter() != nullptr; });
    }
};

TEST_F(HelicopterSupportTest, ItComesToItsUserOnEveryMachineFollowsHimAfterARespawnAndGoesAfterItsTime) {
    const Vector3 user = PlayerPosition(0);
    CallHelicopter();
    // Taken after the three frames of CallHelicopter, so it lies slightly behind the real call.
    // The half-second margins in the deadline checks below absorb that.
    const float called = Get<float>(0, [] { return engine::Time::time(); });
    const Vector3 start = Get<Vector3>(0, [] { return Helicopter()->startPosition; });
    // The helicopter starts 75 units above and 650 along z from its user, about 654 units away, so
    // being within 80 later shows that it really flew in.
    EXPECT_NEAR(Vector3::Distance(start, user + Vector3(0, 75, 650)), 0, 0.01f);
    for (int i : {0, 1}) {
        EXPECT_EQ(Count(i, "Ability notice: FRIENDLY HELICOPTER SUPPORT IN COMING"), 1) << i;
        EXPECT_TRUE(HasHelicopter(i)) << i;
    }
    EXPECT_TRUE(Get<bool>(0, [] { return Helicopter()->isMine(); }));
    EXPECT_FALSE(Get<bool>(1, [] { return Helicopter()->isMine(); }));
    // C joins while it flies: the helicopter and its stream reach him too.
    Join(2);
    Spawn(2, Team::Team2);
    EXPECT_TRUE(HasHelicopter(2));
    Seconds(12);
    const Vector3 flown = HelicopterAt(0);
    EXPECT_LT(Vector3::Distance(flown, user), 80) << "it came to A";
    // The followers run behind the owner's stream, so a gap of up to 3 units is accepted.
    for (int i : {1, 2}) EXPECT_LT(Vector3::Distance(HelicopterAt(i), flown), 3) << i;
    // A frame without time keeps the last speed (no division by zero).
    const Vector3 speed = Get<Vector3>(0, [] { return Helicopter()->velocity; });
    // Velocity is distance over elapsed time, and a step of zero seconds would make that 0/0; the
    // exact comparison below demands that the old value is kept.
    harness->Step(0);
    const Vector3 still = Get<Vector3>(0, [] { return Helicopter()->velocity; });
    EXPECT_TRUE(std::isfinite(still.x) && std::isfinite(still.y) && std::isfinite(still.z));
    EXPECT_EQ(Vector3::Distance(still, speed), 0);
    // The arrival sound plays once on each machine that saw it arrive.
    for (int i : {0, 1})
        EXPECT_EQ(Get<int>(i, [] {
                      int n = 0;
                      engine::Transform* t = Helicopter()->transform();
                      for (int c = 0; c < t->childCount(); ++c)
                          n += t->GetChild(c)->gameObject()->name() == "Helicopter Audio Sound" ? 1 : 0;
                      return n;
                  }),
                  1) << i;

    // A respawns: it follows the new body.
    Spawn(0, Team::Team1);
    // Compares the transform itself and not a position, because the old body may lie close to the
    // new one.
    EXPECT_TRUE(Get<bool>(0, [] {
        return Helicopter()->followTarget.get() == kx_GameManager::Instance()->LocalPlayer->transform();
    }));

    // The working time ends: it flies back and is gone everywhere 15 s later.
    auto until = [&](float t) {
        while (Get<float>(0, [] { return engine::Time::time(); }) < called + t) harness->StepFrames(1);
    };
    // Waiting on the engine's clock from the call onwards takes in the time already spent on the
    // join, the spawns and the 12 s flight, whatever they cost in frames.
    until(kWorking + 1);
    EXPECT_TRUE(Get<bool>(0, [] { return Helicopter() && Helicopter()->drawBack; }));
    // The two checks at 34.5 s and 35.5 s enclose the expected removal at 20 + 15 = 35 s after the
    // call.
    until(kWorking + 14.5f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(HasHelicopter(i)) << i;
    until(kWorking + 15.5f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(HasHelicopter(i)) << i;
    EXPECT_TRUE(Get<bool>(0, [] { return engine::FindObjectsOfType<kx_HelicopterSupport>().empty(); }));
}

// Calls TargetFinder by hand on a helicopter that is switched off, with a single candidate in the
// list each time, so a result can be traced to that one record.
TEST_F(HelicopterSupportTest, ItPicksTheFirstLivingEnemyInRangeAndSight) {
    CallHelicopter();
    Do(0, [] {
        kx_HelicopterSupportAI* h = Helicopter();
        h->SetEnabled(false);  // held still over the map
        // High above the map nothing stands between the helicopter and the bodies placed below it,
        // so range, team and state decide the cases.
        h->transform()->SetPosition(Vector3(0, 300, 0));
        const Vector3 at = h->transform()->position();
        kx_GameManager* gm = kx_GameManager::Instance();
        // The real actor list is kept aside and put back at the end, because the cases overwrite
        // it.
        const auto kept = gm->OthersActorsInScene;
        const struct {
            const char* what;
            std::shared_ptr<VantorPlayer> record;
            bool found;
        } cases[] = {
            {"Team2 at 69", Standing("Near", Team::Team2, at + Vector3(0, -69, 0)), true},
            {"Team2 at 71", Standing("Far", Team::Team2, at + Vector3(0, -71, 0)), false},
            {"Team1 at 10", Standing("Mate", Team::Team1, at + Vector3(0, -10, 0)), false},
            {"a dying body", Standing("Bot (die)", Team::Team2, at + Vector3(0, -10, 0)), false},
            {"a dead record", Standing("Dead", Team::Team2, at + Vector3(0, -10, 0), false), false},
        };
        for (const auto& c : cases) {
            // Clears what the previous case left behind. The wait time is set far into the past so
            // that no pause after a lost target blocks this search.
            h->enemyTarget = nullptr;
            h->wasTargeting = false;
            h->waitBeforeTargetAgain = -1e9f;
            gm->OthersActorsInScene = {c.record};
            h->TargetFinder();
            EXPECT_EQ(h->enemyTarget.get() == c.record->Actor.get(), c.found) << c.what;
            // The second check also rules out that some other body was picked when nothing should
            // be found.
            EXPECT_EQ(static_cast<bool>(h->enemyTarget), c.found) << c.what;
        }
        // A lost target makes it wait 2 s before it looks again.
        h->enemyTarget = nullptr;
        // A null target together with wasTargeting looks like a target just lost. The first call
        // starts the wait, and since no time passes inside this Do, the second call still falls
        // within the 2 s. The candidate is the one at 69 units, which was accepted above.
        h->wasTargeting = true;
        gm->OthersActorsInScene = {cases[0].record};
        h->TargetFinder();
        EXPECT_FALSE(h->enemyTarget);
        h->TargetFinder();
        EXPECT_FALSE(h->enemyTarget) << "within 2 s of losing one";
        gm->OthersActorsInScene = kept;
    });
}

TEST_F(HelicopterSupportTest, ItFiresOnlyOnceItsUserIsNearAndOnlyTheOwnersShotsHurt) {
    Join(2);
    Spawn(2, Team::Team2);
    ShortenWorkingTime(2);
    // At 60 s the helicopter outlasts the approach loop of up to 30 s and the checks that follow
    // it.
    for (int i = 0; i < 3; ++i) Do(i, [] { kx_KillStreakData::Instance()->GetAbility(AbilityType::Helicopter)->WorkingTime = 60; });
    CallHelicopter();
    // An enemy record stands beside A, well in the helicopter's reach once it hovers over him.
    Do(0, [] {
        kx_GameManager* gm = kx_GameManager::Instance();
        gm->OthersActorsInScene.push_back(
            Standing("Beside A", Team::Team2, gm->LocalPlayer->transform()->position() + Vector3(8, 1, 0)));
    });
    bool firedFar = false, arrived = false;
    // Polls once a second and stops at the first sign of a shot. A shot seen with the user more
    // than 45 + 5 units away counts as too early; the extra 5 allows for movement between the shot
    // and the poll.
    for (int s = 0; s < 30 && !arrived; ++s) {
        Seconds(1);
        const float d = Vector3::Distance(HelicopterAt(0), PlayerPosition(0));
        const int shots = Shots(0);
        ASSERT_GE(shots, 0) << "A's helicopter at " << s << " s";
        if (d > 45 + 5 && shots > 0) firedFar = true;
        arrived = shots > 0;
    }
    EXPECT_FALSE(firedFar);
    ASSERT_TRUE(arrived) << "it reached A and fired";
    Seconds(2);
    const int ownerShots = Shots(0);
    for (int i : {1, 2}) EXPECT_GT(Shots(i), 0) << i;
    // The owner's bullets deal damage, the others' copies are for show.
    for (int i = 0; i < 3; ++i)
        Do(i, [i] {
            // Looks at the bullets alive at this moment on each machine. Bullets without data or
            // from other weapons are skipped, and the final count makes sure the loop did not pass
            // for want of bullets.
            int helicopterBullets = 0;
            for (kx_Bullet* b : engine::FindObjectsOfType<kx_Bullet>()) {
                const auto& data = b->bulletData();
                if (!data || data->WeaponName != "Helicopter") continue;
                ++helicopterBullets;
                // isNetwork is false just on client 0, which owns the helicopter, and true on the
                // copies drawn by the other two.
                EXPECT_EQ(data->isNetwork, i != 0) << i;
            }
            EXPECT_GT(helicopterBullets, 0) << i;
        });
    // B's copy may not fire for the owner (A's helicopter holds its fire meanwhile).
    Do(0, [] { Helicopter()->SetEnabled(false); });
    // Gives fire calls already under way time to arrive, so that they do not slip in after C's
    // count is taken.
    harness->StepFrames(5);
    const int cBefore = Shots(2);
    // B sends the owner's fire call to everyone. C must turn it down, so its shot count stays the
    // same and its log gains a refusal.
    Do(1, [] { Helicopter()->networkView()->RPC(kx_HelicopterSupportAI::kFireCall, engine::net::RpcTarget::All, Vector3()); });
    harness->StepFrames(5);
    EXPECT_EQ(Shots(2), cBefore);
    EXPECT_GE(Count(2, "Refused \"RPCHeliFire\""), 1);
    EXPECT_GE(ownerShots, 1);
}

class HelicopterInZombiesTest : public modetest::ModeScenario {};

// The Team2 player stands 10 units away and the zombie 20, both closer than the 69 units accepted
// in the team mode. Distance and team would thus favour the player, and picking the zombie shows
// that this mode takes its candidates from zombieSource.
TEST_F(HelicopterInZombiesTest, OnlyZombiesAreTargets) {
    Start(1, [](int, kx_GameData& data) {
        data.useCountDownOnStart = false;
        data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
    });
    Host(Room("ZM", 600, 5));
    Spawn(0, Team::Team1);
    Do(0, [] {
        engine::GameObject* copy =
            engine::net::Network().Instantiate("Helicopter Support", Vector3(0, 300, 0), engine::Quaternion::identity());
        ASSERT_TRUE(copy);
        kx_HelicopterSupportAI* h = copy->GetComponent<kx_HelicopterSupportAI>();
        // Switched off so that its own update neither moves it nor picks a target before the call
        // below.
        h->SetEnabled(false);
        kx_GameManager* gm = kx_GameManager::Instance();
        auto player = Standing("Team2 Player", Team::Team2, Vector3(0, 290, 0));
        auto zombie = Standing("Zombie", Team::Team2, Vector3(0, 280, 0));
        gm->OthersActorsInScene.push_back(player);
        gm->zombieSource = [zombie] { return std::vector<std::shared_ptr<VantorPlayer>>{zombie}; };
        h->TargetFinder();
        EXPECT_EQ(h->enemyTarget.get(), zombie->Actor.get());
        // Drops the lambda, which holds a shared pointer to the zombie's record.
        gm->zombieSource = nullptr;
    });
}

}  // namespace
}  // namespace killstreaktest
