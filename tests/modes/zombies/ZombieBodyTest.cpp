// A zombie's body: its sounds by their chances, the hit reaction and the
// death on the animator's reaction layer, a head shot that takes the head,
// attacks beyond the body's volumes, and the walk by root motion, which
// moves the zombie on the master client only.

#include "modes/zombies/ZombieScenario.h"
#include "modes/zombies/kx_ZombieAIAnimations.h"
#include "modes/zombies/kx_ZombieAIAttackTrigger.h"
#include "modes/zombies/kx_ZombieAIModel.h"
#include "modes/zombies/kx_ZombieAudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"

using namespace Vantor;
using namespace zombietest;
using engine::Vector3;

namespace {

class ZombieBodyTest : public ZombieScenario {
protected:
    static kx_ZombieAIModel* Body(int viewId) {
        auto* z = Zombie(viewId);
        return z ? z->aiModel() : nullptr;
    }
    // The first living zombie once the first wave has one.
    int FirstZombie(int clients) {
        if (!StepUntilState(ZombieGameState::Wave, clients, 60 * 10)) return 0;
        if (!harness->StepUntil([&] { return !ZombieViews(0).empty(); }, 60 * 3)) return 0;
        Invulnerable(clients);
        return ZombieViews(0).front();
    }
};

TEST_F(ZombieBodyTest, SoundsPlayByTheirChancesAndTheDeathCutsInWhileBusy) {
    Play(1, 9);
    harness->StepFrames(2);
    Do(0, [] {
        engine::GameObject* go = engine::GameObject::Create("Voice");
        auto* source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        auto* voice = go->AddComponent<kx_ZombieAudioManager>();
        auto settings = std::make_shared<kx_ZombieAIAudioSettings>();
        settings->soundAttack = settings->soundDamage = settings->soundSpawn = settings->soundDeath = {"Groan"};
        settings->soundAttackChance = 0;
        settings->soundDamageChance = 100;
        settings->soundDeathChance = 100;
        voice->settings = settings;
        EXPECT_EQ(voice->audioSource.get(), source);
        int attacks = 0, damages = 0;
        for (int n = 0; n < 200; ++n) {
            source->Stop();
            attacks += voice->PlayAttackSound();
            source->Stop();
            damages += voice->PlayDamagedSound();
        }
        EXPECT_EQ(attacks, 0) << "a chance of 0 never plays";
        EXPECT_EQ(damages, 200) << "a chance of 100 always plays";
        // Busy: the others wait, the death cuts in as a one-shot.
        source->clip = engine::AudioClip::Create("Long", 30);
        source->Play();
        EXPECT_FALSE(voice->PlayDamagedSound());
        EXPECT_FALSE(voice->PlaySpawnSound());
        EXPECT_TRUE(voice->PlayDeathSound());
        EXPECT_EQ(source->oneShots().size(), 1u);
        // Without clips nothing plays, whatever the chance.
        settings->soundDeath.clear();
        EXPECT_FALSE(voice->PlayDeathSound());
        for (int roll : {0, 49, 50, 99}) EXPECT_EQ(kx_ZombieAudioManager::Plays(50, roll), roll >= 50) << roll;
    });
}

TEST_F(ZombieBodyTest, HitsDeathsAndAttacksPlayOnTheBody) {
    waves.zombieOnFirstWave = 2;
    Play(2, 9);
    const int id = FirstZombie(2);
    ASSERT_NE(id, 0);
    // A hit: the reaction layer fades to "Hit" with the direction and the generic reaction.
    Do(0, [id] { Body(id)->aiAnim()->Hit(45, 0); });
    harness->StepFrames(1);
    Do(0, [id] {
        engine::Animator* a = Body(id)->aiAnim()->animator();
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->IsInTransition(kx_ZombieAIAnimations::kReactionLayer));
        EXPECT_TRUE(a->GetNextAnimatorStateInfo(kx_ZombieAIAnimations::kReactionLayer).IsName("Hit"));
        EXPECT_NEAR(a->GetAnimatorTransitionInfo(kx_ZombieAIAnimations::kReactionLayer).duration, 0.1f, 0.051f);
        EXPECT_FLOAT_EQ(a->GetFloat("hitDirection"), 45);
        EXPECT_FLOAT_EQ(a->GetFloat("hitType"), 0);
    });
    // An attack beyond the body's volumes plays its animation and turns no volume on.
    Do(0, [id] {
        auto* z = Zombie(id);
        z->movementFrozenUntil = z->nextAttackPossibleAt = 1e9f;
        Body(id)->attacks.resize(1);
        z->RpcAttack(1);
    });
    harness->StepFrames(3);
    Do(0, [id] {
        auto* body = Body(id);
        EXPECT_FALSE(body->attacks[0].enableObject->gameObject()->activeSelf());
        for (auto* volume : Zombie(id)->GetComponentsInChildren<kx_ZombieAIAttackTrigger>(true))
            EXPECT_FALSE(volume->gameObject()->activeSelf()) << volume->gameObject()->name();
        engine::Animator* a = body->aiAnim()->animator();
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Attack2") || a->GetNextAnimatorStateInfo(1).IsName("Attack2"));
    });

    // A head shot takes the head on every client; another death leaves it.
    ASSERT_TRUE(harness->StepUntil([&] { return ZombieViews(0).size() == 2; }, 60 * 3));
    const std::vector<int> views = ZombieViews(0);
    for (int view : views)
        Do(0, [view, headShot = view == views.front()] {
            auto* z = Zombie(view);
            DamageData hit;
            hit.Damage = 10000;
            hit.GunID = 0;
            hit.isHeadShot = headShot;
            hit.ActorViewID = kx_Vantor::LocalPlayer::ViewID();
            hit.Direction = z->transform()->position() + Vector3(0, 0, 5);
            z->DoDamage(hit);
        });
    harness->StepFrames(30);
    for (int i = 0; i < 2; ++i) {
        const auto heads = Get<std::vector<int>>(i, [] {
            std::vector<int> out;  // per detached body: 1 head shown, 0 hidden
            for (auto* body : engine::FindObjectsOfType<kx_ZombieAIModel>(true))
                if (body->dead() && !body->transform()->parent())
                    out.push_back(body->transform()->Find("Hips/Spine/Head")->gameObject()->activeSelf() ? 1 : 0);
            std::sort(out.begin(), out.end());
            return out;
        });
        EXPECT_EQ(heads, (std::vector<int>{0, 1})) << "client " << i;
    }
}

TEST_F(ZombieBodyTest, ABodyWalksByRootMotionToAPlayerTenMetresAwayOnTheMasterOnly) {
    waves.zombieOnFirstWave = 1;
    Play(2, 9);
    const int id = FirstZombie(2);
    ASSERT_NE(id, 0);
    Do(0, [id] {
        auto* z = Zombie(id);
        ASSERT_TRUE(z->UsesRootMotion());
        engine::Transform* player = kx_GameManager::Instance()->LocalPlayer->transform();
        player->SetPosition(Vector3(12, 0, -15));
        z->navMeshAgent()->Warp(Vector3(12, 0, -25));
        z->transform()->SetRotation(engine::Quaternion::LookRotation(Vector3(0, 0, 1)));
        z->playerToAttack = player;
        z->activeDamageable = nullptr;
    });
    harness->StepFrames(2);
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            return Get<bool>(0, [id] {
                auto* z = Zombie(id);
                return Vector3::Distance(z->transform()->position(), Vector3(12, 0, -15)) < z->Settings()->attackDistance + 0.3f;
            });
        },
        60 * 8))
        << "the zombie reaches the player";
    EXPECT_LT(Get<float>(0, [id] { return Zombie(id)->navMeshAgent()->speed(); }), 0.1f) << "the walk is the animation's";
    // The other client's copy follows the master's stream; its body stays on its zombie.
    harness->StepFrames(30);
    const Vector3 there = Get<Vector3>(0, [id] { return Zombie(id)->transform()->position(); });
    Do(1, [id, there] {
        auto* z = Zombie(id);
        ASSERT_TRUE(z);
        EXPECT_LT(Vector3::Distance(z->transform()->position(), there), 1.0f);
        EXPECT_LT(z->aiModel()->transform()->localPosition().magnitude(), 0.01f);
    });
}

}  // namespace
