// Deaths on three harness clients in one room: every machine turns the dead
// player's body into a ragdoll that leaves the player object (the owner's
// named "YOU"), an explosion pushes it away from the blast, and it is gone
// after the respawn time.

#include <gtest/gtest.h>

#include "support/PlayerScenario.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "player/animation/kx_PlayerRagdoll.h"

using namespace Vantor;
using engine::HumanBodyBones;
using playertest::PlayerScenario;

namespace {

struct RagdollView {
    int count = 0;            // ragdolls standing free in the scene
    std::string name;         // the first one's object name
    bool falling = false;     // every body under physics
    float horizontal = 0;     // the fastest body's horizontal speed
    float lowestY = 1e9f;
};

RagdollView FreeRagdolls() {
    RagdollView v;
    for (auto* ragdoll : engine::FindObjectsOfType<kx_PlayerRagdoll>()) {
        if (ragdoll->transform()->parent()) continue;  // still inside a living player
        if (v.count++ == 0) v.name = ragdoll->gameObject()->name();
        v.falling = !ragdoll->rigidBodys.empty();
        for (auto& body : ragdoll->rigidBodys) {
            engine::Rigidbody* rb = body.get();
            if (!rb || rb->isKinematic() || !rb->useGravity()) v.falling = false;
            if (!rb) continue;
            engine::Vector3 vel = rb->velocity();
            vel.y = 0;
            v.horizontal = std::max(v.horizontal, vel.magnitude());
            v.lowestY = std::min(v.lowestY, rb->position().y);
        }
    }
    return v;
}

}  // namespace

class RagdollScenario : public PlayerScenario {
protected:
    void Kill(int attacker, const std::string& victim, int gunID, const engine::Vector3& from) {
        Do(attacker, [&] {
            kx_HitBox* box = HitBoxOf(victim, HumanBodyBones::Spine);
            ASSERT_NE(box, nullptr);
            DamageData record;
            record.Damage = 120;  // a grenade's full blast; two take the body's health and armour
            record.From = Net().NickName();
            record.Cause = DamageCause::Explosion;
            record.GunID = gunID;
            record.Actor = Net().LocalPlayer();
            auto* gm = kx_GameManager::Instance();
            record.VantorActor = gm->LocalActor;
            record.ActorViewID = kx_Vantor::LocalPlayer::ViewID();
            record.Direction = from;
            DamageData second = record;
            box->ReceiveDamage(record);
            box->ReceiveDamage(second);
        });
    }
    bool DeadEverywhere(const std::string& nick) {
        for (int i = 0; i < present_; ++i)
            if (!Get<bool>(i, [&] { return FreeRagdolls().count == 1; })) return false;
        (void)nick;
        return true;
    }
    // The players stand apart (they spawn on one spot), still, above nothing.
    void Spread() {
        for (int i = 0; i < present_; ++i)
            Do(i, [i] {
                auto* me = PlayerOf(engine::net::Network().NickName());
                me->transform()->SetPosition({6.0f * static_cast<float>(i), 0, 0});
            });
        Steps(5);
    }
    void ShortRespawn() {
        for (int i = 0; i < present_; ++i) Do(i, [] { kx_GameData::Instance()->PlayerRespawnTime = 1.5f; });
    }
};

TEST_F(RagdollScenario, ADeathRagdollsOnEveryMachineAndTheBodyGoesAfterTheRespawnTime) {
    StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom());
    Spread();
    ShortRespawn();
    Hit(0, "p1", HumanBodyBones::Spine, 200, 5);  // within a sniper's hit
    ASSERT_TRUE(harness->StepUntil([&] { return DeadEverywhere("p1"); }));
    const float diedAt = Get<float>(1, [] { return engine::Time::time(); });
    Steps(10);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RagdollView v = Get<RagdollView>(i, [] { return FreeRagdolls(); });
        EXPECT_EQ(v.count, 1);
        EXPECT_TRUE(v.falling);
        EXPECT_EQ(v.name == "YOU", i == 1) << v.name << ": only the victim's own machine names it";
        EXPECT_LT(v.horizontal, 0.5f) << "a shot pushes nothing sideways";
    }
    // Still there just before the respawn time, gone after it.
    ASSERT_TRUE(harness->StepUntil([&] { return Get<float>(1, [] { return engine::Time::time(); }) > diedAt + 1.2f; }));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Get<int>(i, [] { return FreeRagdolls().count; }), 1) << i;
    ASSERT_TRUE(harness->StepUntil([&] { return Get<float>(1, [] { return engine::Time::time(); }) > diedAt + 1.7f; }));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Get<int>(i, [] { return FreeRagdolls().count; }), 0) << i;
}

TEST_F(RagdollScenario, AnExplosionKillPushesTheRagdollAwayFromTheBlast) {
    StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom());
    Spread();
    const int grenade = Get<int>(0, [] { return kx_GameData::Instance()->GetWeaponID("Grenade"); });
    ASSERT_EQ(Get<int>(0, [&] { return static_cast<int>(kx_GameData::Instance()->GetWeapon(grenade).Type); }),
              static_cast<int>(GunType::Grenade));
    const engine::Vector3 victim = Get<engine::Vector3>(1, [] { return PlayerOf("p1")->transform()->position(); });
    // The blast 2 units to the victim's side, at hip height.
    const engine::Vector3 blast = victim + engine::Vector3{-2, 1, 0};
    Kill(0, "p1", grenade, blast);
    ASSERT_TRUE(harness->StepUntil([&] { return DeadEverywhere("p1"); }));
    Steps(2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RagdollView v = Get<RagdollView>(i, [] { return FreeRagdolls(); });
        EXPECT_TRUE(v.falling);
        EXPECT_GT(v.horizontal, 1.0f) << "the blast throws the body sideways";
    }
    // Away from the blast: the bodies move toward +x.
    Steps(20);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float x = Get<float>(i, [] {
            float sum = 0;
            int n = 0;
            for (auto* ragdoll : engine::FindObjectsOfType<kx_PlayerRagdoll>())
                if (!ragdoll->transform()->parent())
                    for (auto& body : ragdoll->rigidBodys) {
                        sum += body.get()->position().x;
                        ++n;
                    }
            return n ? sum / static_cast<float>(n) : -1e9f;
        });
        EXPECT_GT(x, victim.x + 0.3f);
    }
}
