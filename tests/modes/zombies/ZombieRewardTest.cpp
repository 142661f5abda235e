// The rewards a zombie drops: which template a roll picks, the amounts per
// kind of zombie, the throw, and a pickup that one player takes and every
// client then loses (a newcomer sees the ones still lying, by their names).

#include <regex>

#include "modes/zombies/ZombieScenario.h"
#include "modes/zombies/kx_ZMReward.h"
#include "modes/zombies/kx_ZMRewardSpawner.h"
#include "modes/zombies/zt_ZMRewardParabolicLaunch.h"
#include "platform/core/Templates.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

using namespace Vantor;
using namespace zombietest;
using engine::Vector3;

namespace {

// The helpers read one client's pickups in two ways, from the scene and from the spawner's pool,
// and the tests expect both to agree.
class ZombieRewardTest : public ZombieScenario {
protected:
    // Looks in the client it runs on, so it belongs inside a Do or Get lambda. A pickup that is
    // being destroyed no longer counts as lying.
    static std::vector<kx_ZMReward*> Lying() {
        std::vector<kx_ZMReward*> out;
        for (auto* r : engine::FindObjectsOfType<kx_ZMReward>())
            if (!r->isDestroying()) out.push_back(r);
        return out;
    }
    // Sorted, because the order in which the scene yields its objects need not match between
    // clients and the tests compare the lists directly.
    std::vector<std::string> Names(int i) {
        return Get<std::vector<std::string>>(i, [] {
            std::vector<std::string> names;
            for (auto* r : Lying()) names.push_back(r->gameObject()->name());
            std::sort(names.begin(), names.end());
            return names;
        });
    }
    // Keeps the pool's own order, and the tests compare it with the sorted Names, so the pool has
    // to iterate by name.
    std::vector<std::string> Pool(int i) {
        return Get<std::vector<std::string>>(i, [] {
            std::vector<std::string> names;
            for (const auto& [name, object] : kx_ZMRewardSpawner::Instance()->spawnedPool) names.push_back(name);
            return names;
        });
    }
};

TEST_F(ZombieRewardTest, RollsAmountsAndTheThrowFollowTheSettings) {
    Play(1, 9);
    // Before the match spawns the local player, a touch takes nothing.
    Do(0, [] {
        ASSERT_FALSE(kx_Vantor::LocalPlayerReferences());
        // Made straight from the template, without the spawner, so no pool entry belongs to it and
        // the test removes it itself.
        engine::GameObject* go = engine::Templates::Instantiate("Reward Ammo", Vector3(0, 1, 0), engine::Quaternion::identity());
        EXPECT_FALSE(go->GetComponent<kx_ZMReward>()->Pickup());
        EXPECT_FALSE(go->GetComponent<kx_ZMReward>()->taken());
        engine::DestroyImmediate(go);
    });
    Do(0, [] {
        kx_ZombieWaveSurvivalSettings s;
        // The weights add up along the list: ammo takes rolls up to 30, health those up to 30 + 20
        // = 50. A roll equal to a sum still belongs to that entry, and 70 passes both and falls
        // back to the entry keyed "ammo".
        s.rewardsList = {{"ammo", "Reward Ammo", 30}, {"health", "Reward Health", 20}};
        EXPECT_EQ(s.GetRandomItem(40), "Reward Health") << "30 < 40 <= 50";
        EXPECT_EQ(s.GetRandomItem(30), "Reward Ammo");
        EXPECT_EQ(s.GetRandomItem(70), "Reward Ammo") << "past the list: the ammo entry";
        kx_ZombieWaveSurvivalSettings none = s;
        // The fallback needs exactly one "ammo" entry: none throws here, and two throw below.
        none.rewardsList = {{"health", "Reward Health", 20}};
        EXPECT_THROW(none.GetRandomItem(70), std::runtime_error);
        none.rewardsList = {{"ammo", "Reward Ammo", 10}, {"ammo", "Reward Ammo", 10}};
        EXPECT_THROW(none.GetRandomItem(70), std::runtime_error);
        // 10 < 15 <= 20 picks the second entry directly, so the duplicate key does not matter.
        EXPECT_EQ(none.GetRandomItem(15), "Reward Ammo") << "an entry that reaches the roll needs no fallback";

        // The lows start above and the highs below every possible amount, so the first draw
        // replaces them.
        int lowBullets = 1000, highBullets = 0, lowBoss = 1000, highBoss = 0;
        // Enough draws to meet both ends of each range. Boss health has 30 values, 60 to 89; if
        // they are equally likely, one given end is missed about once in a million runs.
        for (int n = 0; n < 400; ++n) {
            const int b = s.GetBullet(ZombieType::Fast);
            lowBullets = std::min(lowBullets, b);
            highBullets = std::max(highBullets, b);
            EXPECT_EQ(s.GetProjectile(ZombieType::Fast), 1);
            const int h = s.GetHealth(ZombieType::Boss);
            lowBoss = std::min(lowBoss, h);
            highBoss = std::max(highBoss, h);
            // Integer division: only 10 to 19 give 1.
            EXPECT_EQ(s.GetBullet(ZombieType::Normal) / 10, 1) << "Normal takes the base range, 10 to 19";
        }
        EXPECT_EQ(lowBullets, 30);
        EXPECT_EQ(highBullets, 39);
        EXPECT_EQ(lowBoss, 60);
        EXPECT_EQ(highBoss, 89);
        // regex_match must cover the whole string, so this also fixes the length at ten.
        const std::regex name("[A-Za-z0-9]{10}");
        const std::string a = kx_ZombieWaveSurvivalSettings::GenerateRandomString();
        EXPECT_TRUE(std::regex_match(a, name)) << a;
        EXPECT_NE(a, kx_ZombieWaveSurvivalSettings::GenerateRandomString());

        zt_ZMRewardParabolicLaunch launch;
        // In the body's own frame: upward and along its z, with nothing sideways.
        const Vector3 v = launch.LocalLaunchVelocity(1);
        EXPECT_NEAR(v.x, 0, 1e-4f);
        EXPECT_NEAR(v.y, 6.26f, 0.01f);
        EXPECT_NEAR(v.z, 5, 1e-4f);
    });
    // Thrown from a body facing the world's right: up, to the right, and pushed along the world's forward.
    Do(0, [] {
        // The quarter turn separates the two pushes: the body's forward becomes world x, while the
        // added push stays on world z. Without it both would fall on z and could not be told
        // apart.
        engine::GameObject* go = engine::Templates::Instantiate("Reward Ammo", Vector3(0, 1, 0),
                                                               engine::Quaternion::Euler(Vector3(0, 90, 0)));
        ASSERT_TRUE(go);
        // A known name lets the next lambda find the body again after the frame has run.
        go->SetName("Fixture Throw");
    });
    harness->StepFrames(1);
    const Vector3 v = Get<Vector3>(0, [] {
        return engine::GameObject::Find("Fixture Throw")->GetComponent<engine::Rigidbody>()->velocity();
    });
    EXPECT_NEAR(v.x, 5, 0.3f);
    // Looser than the 6.26 above, which leaves room for gravity during the step.
    EXPECT_GT(v.y, 5.5f);
    EXPECT_NEAR(v.z, 5, 0.3f);
}

TEST_F(ZombieRewardTest, APickupTakenByOnePlayerLeavesEveryClient) {
    // Three clients start but only client 1 joins the host; client 2 stays outside to be the
    // newcomer at the end.
    Play(3, 9, 1);
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 2, 60 * 10));
    Invulnerable(2);
    auto ammoOnly = std::make_shared<kx_ZombieWaveSurvivalSettings>(waves);
    // With this one entry each roll gives ammo, by its weight or by the fallback, so the pickups'
    // kind does not depend on chance.
    ammoOnly->rewardsList = {{"ammo", "Reward Ammo", 100}};
    Do(0, [ammoOnly] {
        // Only client 0 gets these settings, since it alone spawns the rewards.
        kx_ZMRewardSpawner::Instance()->zombieWaveSurvivalSettings = ammoOnly;
        for (int n = 0; n < 2; ++n)
            kx_ZMRewardSpawner::Instance()->SpawnObject(ZombieType::Fast, Vector3(-20.0f + 4 * n, 0.5f, -10),
                                                        engine::Quaternion::identity());
    });
    harness->StepFrames(10);
    const std::vector<std::string> names = Names(0);
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) EXPECT_TRUE(std::regex_match(name, std::regex("[A-Za-z0-9]{10}"))) << name;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Names(i), names) << i;
        EXPECT_EQ(Pool(i), names) << i;
        // Exactly one line per name, so a reward announced twice on a client would fail here.
        for (const std::string& name : names) EXPECT_EQ(Count(i, "<color=green>ADDED " + name + "</color>"), 1) << i;
    }
    // B takes the first: B's gun gains 30 to 39 bullets.
    const std::string taken = names.front();
    // -1 stands for no gun in hand, so a missing weapon fails the range checks instead of
    // crashing.
    auto clips = [&](int i) {
        return Get<int>(i, [] {
            auto* guns = kx_ZMReward::GunManager();
            return guns && guns->GetCurrentWeapon() ? guns->GetCurrentWeapon()->RemainingClips() : -1;
        });
    };
    Do(1, [] {
        kx_Gun* gun = kx_ZMReward::GunManager()->GetCurrentWeapon();
        // Emptied first, so that the count afterwards is the gain itself.
        gun->SetRemainingClips(0);
    });
    Do(1, [taken] {
        auto* reward = engine::GameObject::Find(taken)->GetComponent<kx_ZMReward>();
        // The first call already marks the pickup as taken on this client, so the second is
        // refused without waiting for the master.
        EXPECT_TRUE(reward->Pickup());
        EXPECT_FALSE(reward->Pickup()) << "hidden here at once";
    });
    // Read before any frames are stepped: the bullets are granted locally, not on the master's
    // answer.
    const int gained = clips(1);
    EXPECT_GE(gained, 30);
    EXPECT_LE(gained, 39);
    harness->StepFrames(10);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Names(i), std::vector<std::string>{names.back()}) << i;
        EXPECT_EQ(Pool(i), std::vector<std::string>{names.back()}) << i;
    }
    EXPECT_EQ(Count(0, "<color=red>REMOVED " + taken + "</color>"), 1);
    // A late second request for it (a second taker) is logged and ignored.
    Do(1, [taken] { kx_ZMRewardSpawner::Instance()->DeleteObject(taken); });
    harness->StepFrames(5);
    EXPECT_EQ(Count(0, "<color=red>REMOVED " + taken + "</color>"), 1);
    EXPECT_EQ(Count(0, "Reward " + taken + " was already removed"), 1);

    // A and B touch the second within one round trip: both get it, and it goes once.
    const std::string both = names.back();
    Do(0, [] { kx_ZMReward::GunManager()->GetCurrentWeapon()->SetRemainingClips(0); });
    Do(1, [] { kx_ZMReward::GunManager()->GetCurrentWeapon()->SetRemainingClips(0); });
    // The loop steps no frames between the two pickups, so B has not yet heard that A took it.
    // Both succeed, and the master receives two requests: the first removes, the second finds
    // nothing.
    for (int i : {0, 1})
        Do(i, [both] { EXPECT_TRUE(engine::GameObject::Find(both)->GetComponent<kx_ZMReward>()->Pickup()); });
    EXPECT_GE(clips(0), 30);
    EXPECT_GE(clips(1), 30);
    harness->StepFrames(10);
    EXPECT_EQ(Count(0, "<color=red>REMOVED " + both + "</color>"), 1);
    EXPECT_EQ(Count(0, "Reward " + both + " was already removed"), 1);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Names(i).empty()) << i;

    // A reward list without its "ammo" fallback: the dying zombie logs the error and dies all the same.
    ASSERT_TRUE(harness->StepUntil([&] { return !ZombieViews(0).empty(); }, 60 * 5));
    const int zombie = ZombieViews(0).front();
    Do(0, [] {
        auto broken = std::make_shared<kx_ZombieWaveSurvivalSettings>();
        // A weight of 0 covers no roll above 0, and no entry is keyed "ammo" for the fallback, so
        // choosing a reward throws while the zombie dies.
        broken->rewardsList = {{"health", "Reward Health", 0}};
        kx_ZMRewardSpawner::Instance()->zombieWaveSurvivalSettings = broken;
    });
    Hit(0, zombie, 10000);
    harness->StepFrames(5);
    EXPECT_EQ(Count(0, "Reward error"), 1);
    // The zombie may already be gone from the scene or still lie there marked dead; either counts
    // as died.
    EXPECT_TRUE(Get<bool>(0, [zombie] { return !Zombie(zombie) || Zombie(zombie)->isDead; }));
    EXPECT_TRUE(Names(0).empty());

    // A health reward at full health stays; the newcomer sees the pickups still lying, by name.
    Do(0, [] {
        auto health = std::make_shared<kx_ZombieWaveSurvivalSettings>();
        // The key is "ammo" but the template is the health one: the fallback goes by key, so any
        // roll yields a health reward.
        health->rewardsList = {{"ammo", "Reward Health", 100}};
        kx_ZMRewardSpawner::Instance()->zombieWaveSurvivalSettings = health;
        kx_ZMRewardSpawner::Instance()->SpawnObject(ZombieType::Base, Vector3(20, 0.5f, -25),
                                                    engine::Quaternion::identity());
    });
    harness->StepFrames(10);
    const std::vector<std::string> lying = Names(0);
    ASSERT_EQ(lying.size(), 1u);
    Do(1, [] {
        for (auto* r : Lying())
            if (r->rewardItem == RewardItem::Health) {
                // Damage has been off since the wave began, so B has nothing to heal and the
                // pickup must refuse without being used up.
                EXPECT_FALSE(r->Pickup()) << "full health: it stays";
            }
    });
    harness->StepFrames(5);
    EXPECT_EQ(Names(1), lying);
    JoinMap(2);
    Prepare(2);
    harness->StepFrames(20);
    // Client 2 was not in the room at the spawn, yet must hold the reward under the same random
    // name, since DeleteObject goes by name.
    EXPECT_EQ(Names(2), lying);
    EXPECT_EQ(Pool(2), lying);

}

}  // namespace
