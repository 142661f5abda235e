// A zombie's reach on Compound: a player exactly at the attack distance is
// hit by the master's zombie with its wave bonus, something the zombie
// attacks instead of a player is not at that distance, and a target that
// leaves is replaced on the next frame.

#include "modes/zombies/IZombieDamageable.h"
#include "modes/zombies/ZombieScenario.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"

using namespace Vantor;
using namespace zombietest;
using engine::Vector3;

namespace {

class TestDamageable : public engine::Behaviour, public IZombieDamageable {
public:
    Vector3 attackPosition;
    std::vector<int> hits;
    bool IsAlive() override { return true; }
    Vector3 GetAttackPosition() override { return attackPosition; }
    void ApplyDamage(int damage) override { hits.push_back(damage); }
};

class ZombieAttackTest : public ZombieScenario {
protected:
    // The first zombie of the master, held still in front of the master's player at `distance`.
    int PlaceZombie(float distance) {
        const std::vector<int> views = ZombieViews(0);
        if (views.empty()) return 0;
        const int id = views.front();
        Do(0, [id, distance] {
            auto* z = Zombie(id);
            engine::Transform* player = kx_GameManager::Instance()->LocalPlayer->transform();
            const Vector3 p = player->position();
            z->navMeshAgent()->SetEnabled(false);
            z->transform()->SetPosition(Vector3(p.x, p.y, p.z + distance));
            z->transform()->SetRotation(engine::Quaternion::LookRotation(Vector3(0, 0, -1)));
            z->movementFrozenUntil = 1e9f;
            z->nextAttackPossibleAt = 0;
            z->playerToAttack = player;
        });
        return id;
    }
};

TEST_F(ZombieAttackTest, APlayerAtTheReachIsHitAndADamageableThereIsNot) {
    waves.zombieOnFirstWave = 1;
    Play(1, 9);
    Do(0, [] { Mode()->currentRound = 4; });  // the first preparation names wave index 4
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 1, 60 * 10));
    ASSERT_TRUE(harness->StepUntil([&] { return !ZombieViews(0).empty(); }, 60));
    const int id = ZombieViews(0).front();
    EXPECT_EQ(ZombieHealth(0, id), 120) << "wave index 4: 100 + 4 x 5";
    EXPECT_EQ(Get<int>(0, [id] { return Zombie(id)->additionalDamagePoints(); }), 20);
    Seconds(3);  // past the spawn protection

    // Something to attack in place of the player, its attack spot exactly at the reach: no attack.
    Do(0, [id] {
        auto* z = Zombie(id);
        engine::GameObject* go = engine::GameObject::Create("Barricade Stand-in");
        go->transform()->SetPosition(z->transform()->TransformPoint(Vector3(0, 1, 1)));
        go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.5f, 0.5f, 0.5f));
        auto* target = go->AddComponent<TestDamageable>();
        target->attackPosition = z->transform()->TransformPoint(Vector3(0, 0, z->Settings()->attackDistance));
        z->activeDamageable = target;
        z->navMeshAgent()->SetEnabled(false);
        z->movementFrozenUntil = 1e9f;
        z->nextAttackPossibleAt = 0;
    });
    Seconds(1);
    EXPECT_EQ(Get<float>(0, [id] { return Zombie(id)->nextAttackPossibleAt; }), 0.0f) << "no attack began";
    EXPECT_TRUE(Get<bool>(0, [] { return engine::FindObjectOfType<TestDamageable>()->hits.empty(); }));
    // A little closer: attacked, once per attack, with the attack's damage and the wave's bonus.
    Do(0, [id] {
        auto* z = Zombie(id);
        engine::FindObjectOfType<TestDamageable>()->attackPosition =
            z->transform()->TransformPoint(Vector3(0, 0, z->Settings()->attackDistance - 0.1f));
    });
    harness->StepFrames(20);
    EXPECT_EQ(Get<std::vector<int>>(0, [] { return engine::FindObjectOfType<TestDamageable>()->hits; }),
              std::vector<int>{45});
    Do(0, [id] {
        Zombie(id)->activeDamageable = nullptr;
        engine::Destroy(engine::FindObjectOfType<TestDamageable>()->gameObject());
    });

    // The player exactly at the reach.
    std::shared_ptr<std::vector<PlayerDamaged>> hits = std::make_shared<std::vector<PlayerDamaged>>();
    Do(0, [hits] {
        kx_EventHandler::onPlayerDamaged.Add(Recorder(), [hits](const PlayerDamaged& d) { hits->push_back(d); });
    });
    PlaceZombie(2.0f);
    EXPECT_TRUE(Get<bool>(0, [id] {
        auto* z = Zombie(id);
        return Vector3::Distance(z->transform()->position(), z->playerToAttack->position()) == z->Settings()->attackDistance;
    }));
    harness->StepFrames(20);
    ASSERT_EQ(hits->size(), 1u);
    EXPECT_TRUE(hits->front().victimLocal);
    EXPECT_EQ(hits->front().damage, 45) << "25 and the wave's 20";
    EXPECT_EQ(hits->front().cause, DamageCause::Bot);
    EXPECT_EQ(hits->front().gunID, -1);
}

TEST_F(ZombieAttackTest, ATargetThatLeavesIsReplacedOnTheNextFrame) {
    waves.zombieOnFirstWave = 1;
    Play(2, 3);
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 2, 60 * 10));
    Invulnerable(2);
    ASSERT_TRUE(harness->StepUntil([&] { return !ZombieViews(0).empty(); }, 60));
    const int id = ZombieViews(0).front();
    const int bView = Get<int>(1, [] { return kx_Vantor::LocalPlayer::ViewID(); });
    Do(0, [id, bView] { Zombie(id)->playerToAttack = Net().GetView(bView)->transform(); });
    harness->StepFrames(2);
    Do(1, [] { Net().LeaveRoom(); });
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [bView] { return Net().GetView(bView) == nullptr; }); }, 60));
    harness->StepFrames(1);
    EXPECT_TRUE(Get<bool>(0, [id] {
        engine::Transform* t = Zombie(id)->playerToAttack.get();
        return t && t == kx_GameManager::Instance()->LocalPlayer->transform();
    })) << "the zombie now chases A, the one player left";

    // Two fatal hits at once: one death, one kill, one count.
    Hit(0, id, 1000);
    Hit(0, id, 1000);
    harness->StepFrames(10);
    EXPECT_EQ(Get<int>(0, [] { return Recorder()->Count(4); }), 1);
    EXPECT_EQ(Get<int>(0, [] { return kx_Extensions::GetKills(Net().LocalPlayer()); }), 1);
    EXPECT_EQ(Get<std::vector<std::string>>(0, [] { return Recorder()->localKills; }), std::vector<std::string>{"Zombie"});
}

}  // namespace
