// The weapon models' animation on one client, on both back ends (state
// machine and legacy clip player): shot speeds and lengths, the
// one-bullet-at-a-time reload and its cancel, draw timing, durations, clip
// events reaching their receivers, and the third-person reload event.

#include "support/WeaponsWorld.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/fx/kx_AnimatorReloadEvent.h"
#include "weapons/guns/kx_WeaponAnimation.h"

using namespace Vantor;
using weaponstest::WeaponsWorld;

namespace {

// These are positions in gm->AllGuns, so they must follow the order of that list.
constexpr int kRifle = 0, kPistol = 1, kKnife = 2, kGrenade = 3, kShotgun = 4;

class WeaponAnimationTest : public WeaponsWorld {
protected:
    // Inactive children are included, so this also finds the animation of a weapon that is not in
    // the hand.
    kx_WeaponAnimation* AnimOf(int id) {
        return gm->AllGuns[static_cast<std::size_t>(id)]->GetComponentInChildren<kx_WeaponAnimation>(true);
    }
    // The gun in hand once its draw has played.
    kx_Gun* Drawn(int id) {
        kx_Gun* gun = Hold(id);
        // Without this wait the draw could still be playing when a test fires or reloads. The
        // extra 0.1 s carries it past the end of the clip.
        Seconds(AnimOf(id)->GetAnimationDuration(WeaponAnimationType::TakeIn, {}) + 0.1f);
        return gun;
    }
    // Looks at layer 0 only; the overlay on layer 1 is checked through its weight.
    static bool InState(engine::Animator& animator, const char* state) {
        return animator.GetCurrentAnimatorStateInfo(0).IsName(state);
    }
};

}  // namespace

TEST_F(WeaponAnimationTest, EveryWeaponModelIsAnimatedOnItsBackEnd) {
    for (std::size_t id = 0; id < gm->AllGuns.size(); ++id) {
        kx_WeaponAnimation* anim = AnimOf(static_cast<int>(id));
        ASSERT_NE(anim, nullptr) << id;
        EXPECT_EQ(anim->ParentGun(), gm->AllGuns[id].get());
        // The tests below read these clips without a null check, so a missing one ends the test
        // here.
        ASSERT_TRUE(anim->DrawName && anim->SoloFireClip && anim->FireAimAnimation) << id;
        if (anim->m_AnimationType == kx_WeaponAnimation::AnimationType::Animator) {
            engine::Animator* animator = anim->StateMachine();
            ASSERT_NE(animator, nullptr);
            EXPECT_EQ(animator->layerCount(), 2);
            for (const char* p : {"FireSpeed", "ReloadSpeed", "DrawSpeed", "HideSpeed", "InspectionSpeed", "Speed",
                                  "PlayerState"})
                EXPECT_TRUE(animator->HasParameter(engine::Animator::StringToHash(p))) << p;
            for (const char* s : {"Fire", "AimFire", "QuickFire", "Reload", "Draw", "Hide", "Inspection",
                                  "StartReload", "Insert", "AfterReload", "EndReload", "Run"})
                EXPECT_TRUE(animator->HasState(0, engine::Animator::StringToHash(s))) << s;
        } else {
            ASSERT_NE(anim->ClipPlayer(), nullptr) << id;
            EXPECT_NE(anim->ClipPlayer()->GetState(anim->DrawName->name()), nullptr);
        }
    }
    // Fixes one gun to each back end, so both branches of the loop are sure to run.
    EXPECT_EQ(AnimOf(kPistol)->m_AnimationType, kx_WeaponAnimation::AnimationType::Animation);
    EXPECT_EQ(AnimOf(kRifle)->m_AnimationType, kx_WeaponAnimation::AnimationType::Animator);
}

TEST_F(WeaponAnimationTest, FireRateBlendSpeedsTheShotToTheRateAndAnswersTheClipOverFireSpeed) {
    Drawn(kRifle);
    kx_WeaponAnimation* anim = AnimOf(kRifle);
    // The expected parameter below depends on this rate, so a change in the gun's data fails here
    // first.
    ASSERT_FLOAT_EQ(gm->AllGuns[kRifle]->Info().FireRate, 0.1f);
    anim->fireBlendMethod = kx_WeaponAnimation::FireBlendMethod::FireRate;
    anim->SoloFireClip = engine::AnimationClip::Create("Fire", 0.4f);
    anim->FireSpeed = 1.25f;
    // The answer is the clip length over FireSpeed, 0.4 / 1.25 = 0.32 s. The state machine gets a
    // different value under this blend, 2.0, so the answer is not a measure of how fast the state
    // plays.
    EXPECT_FLOAT_EQ(anim->PlayFire(AnimationFlags::None), 0.4f / 1.25f);
    // The state machine takes up the new state when it updates, so a frame must pass before the
    // state is read.
    Frames(1);
    engine::Animator* animator = anim->StateMachine();
    EXPECT_FLOAT_EQ(animator->GetFloat("FireSpeed"), 2.0f);
    EXPECT_TRUE(InState(*animator, "Fire"));

    // FireSpeed blend: the parameter is FireSpeed itself; aimed shots play "AimFire".
    anim->fireBlendMethod = kx_WeaponAnimation::FireBlendMethod::FireSpeed;
    EXPECT_FLOAT_EQ(anim->PlayFire(AnimationFlags::Aiming), anim->FireAimAnimation->length() / 1.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(animator->GetFloat("FireSpeed"), 1.25f);
    EXPECT_TRUE(InState(*animator, "AimFire"));
}

TEST_F(WeaponAnimationTest, LegacyShotsPlayTheirClipAndAnswerZeroWithoutClips) {
    Drawn(kPistol);
    kx_WeaponAnimation* anim = AnimOf(kPistol);
    engine::Animation* player = anim->ClipPlayer();
    anim->FireSpeed = 2;
    // The answer already includes the speed: at FireSpeed 2 the shot lasts half its clip. The
    // legacy player starts the clip within the call, so no frame is needed before the checks.
    EXPECT_FLOAT_EQ(anim->Fire(), anim->FireAnimations[0]->length() / 2);
    EXPECT_TRUE(player->IsPlaying(anim->FireAnimations[0]->name()));
    EXPECT_FLOAT_EQ(player->GetState(anim->FireAnimations[0]->name())->speed, 2);

    // An empty list or a missing clip must answer 0, so that a caller gets a usable duration
    // without any clip being touched.
    anim->FireAnimations.clear();
    EXPECT_EQ(anim->Fire(), 0);
    anim->FireAimAnimation.reset();
    EXPECT_EQ(anim->AimFire(), 0);
    EXPECT_EQ(anim->KnifeFire(false), 0);
}

TEST_F(WeaponAnimationTest, GrenadesAndKnivesTakeTheirOwnShot) {
    Drawn(kKnife);
    kx_WeaponAnimation* knife = AnimOf(kKnife);  // legacy
    EXPECT_FLOAT_EQ(knife->PlayFire(AnimationFlags::QuickFire), knife->QuickFireAnim->length());
    EXPECT_TRUE(knife->ClipPlayer()->IsPlaying(knife->QuickFireAnim->name()));

    Drawn(kGrenade);
    kx_WeaponAnimation* grenade = AnimOf(kGrenade);  // state machine
    engine::Animator* animator = grenade->StateMachine();
    // The overlay is raised first; otherwise the check for 0 below could pass without the throw
    // lowering it.
    animator->SetLayerWeight(1, 1);
    EXPECT_FLOAT_EQ(grenade->PlayFire(AnimationFlags::None), grenade->SoloFireClip->length());
    Frames(1);
    EXPECT_TRUE(InState(*animator, "Fire"));
    EXPECT_EQ(animator->GetLayerWeight(1), 0) << "the throw lowers the overlay layer";
    const float fast = grenade->PlayFire(AnimationFlags::QuickFire);
    // The quick throw plays two clips in a row, so its answer is the sum of both and a caller
    // waiting for it covers the draw as well.
    EXPECT_FLOAT_EQ(fast, grenade->FireAimAnimation->length() + grenade->DrawName->length());
    Frames(1);
    EXPECT_TRUE(InState(*animator, "Draw")) << "the quick throw draws first";
    // The small margin moves past the end of the draw, to where the throw has taken over.
    Seconds(grenade->DrawName->length() + 0.05f);
    EXPECT_TRUE(InState(*animator, "AimFire"));
}

TEST_F(WeaponAnimationTest, DrawOnAnInactiveWeaponAnswersZeroAndPlaysNothing) {
    Drawn(kRifle);
    kx_WeaponAnimation* shotgunAnim = AnimOf(kShotgun);
    ASSERT_FALSE(shotgunAnim->gameObject()->activeInHierarchy());
    // The shotgun uses the state machine and the pistol the clip player, so the two calls cover
    // the inactive case on both back ends.
    EXPECT_EQ(shotgunAnim->PlayTakeIn(), 0);
    EXPECT_EQ(AnimOf(kPistol)->PlayTakeIn(), 0);

    kx_WeaponAnimation* rifle = AnimOf(kRifle);
    rifle->DrawSpeed = 2;
    engine::Animator* animator = rifle->StateMachine();
    // Starting from 0 shows that the draw itself brings the overlay back to full weight.
    animator->SetLayerWeight(1, 0);
    EXPECT_FLOAT_EQ(rifle->PlayTakeIn(), rifle->DrawName->length() / 2);
    Frames(1);
    EXPECT_TRUE(InState(*animator, "Draw"));
    EXPECT_FLOAT_EQ(animator->GetFloat("DrawSpeed"), 2);
    EXPECT_EQ(animator->GetLayerWeight(1), 1);
    rifle->HideSpeed = 0.5f;
    // A speed below 1 stretches the clip: at 0.5 the answer is twice the length.
    EXPECT_FLOAT_EQ(rifle->PlayTakeOut(), rifle->TakeOut->length() / 0.5f);
}

TEST_F(WeaponAnimationTest, DurationsFollowTheTable) {
    kx_WeaponAnimation* shotgun = AnimOf(kShotgun);
    // The shotgun's clips: insert 0.5, start 0.4, end 0.6.
    ASSERT_FLOAT_EQ(shotgun->InsertAnim->length(), 0.5f);
    ASSERT_FLOAT_EQ(shotgun->StartReloadAnim->length(), 0.4f);
    ASSERT_FLOAT_EQ(shotgun->AfterReloadAnim->length(), 0.6f);
    // One start, three inserts and one end: 0.4 + 3 * 0.5 + 0.6 = 2.5 s.
    EXPECT_FLOAT_EQ(shotgun->GetAnimationDuration(WeaponAnimationType::Reload, {3}), 2.5f);
    // Without a count one bullet is assumed: 0.4 + 0.5 + 0.6 = 1.5 s.
    EXPECT_FLOAT_EQ(shotgun->GetAnimationDuration(WeaponAnimationType::Reload, {}), 1.5f);
    shotgun->FireSpeed = 2;
    // For this gun the plain shot is timed by the aimed clip too, so Fire and AimFire give the
    // same duration.
    EXPECT_FLOAT_EQ(shotgun->GetAnimationDuration(WeaponAnimationType::Fire, {}), shotgun->FireAimAnimation->length() / 2);
    EXPECT_FLOAT_EQ(shotgun->GetAnimationDuration(WeaponAnimationType::AimFire, {}),
                    shotgun->FireAimAnimation->length() / 2);
    shotgun->InspectionSpeed = 4;
    EXPECT_FLOAT_EQ(shotgun->GetAnimationDuration(WeaponAnimationType::Inspection, {}),
                    shotgun->Inspection->length() / 4);
    // A whole-magazine reload lasts the gun's reload time.
    kx_WeaponAnimation* rifle = AnimOf(kRifle);
    // Here the clip length plays no part, since the clip is sped up or slowed down to fit the
    // gun's time.
    EXPECT_FLOAT_EQ(rifle->GetAnimationDuration(WeaponAnimationType::Reload, {}), gm->AllGuns[kRifle]->ReloadTime());
    EXPECT_EQ(rifle->GetAnimationDuration(static_cast<WeaponAnimationType>(9), {}), 0);
}

TEST_F(WeaponAnimationTest, OneBulletReloadInsertsEachBulletAndStopsAfterACancel) {
    kx_Gun* shotgun = Drawn(kShotgun);
    kx_WeaponAnimation* anim = AnimOf(kShotgun);
    // In this mode the reserve is counted in single bullets, which is why two inserts take it from
    // 20 to 18.
    shotgun->AmmoType = AmmunitionType::Bullets;
    shotgun->bulletsPerClip = 8;
    shotgun->SetBulletsLeft(3);
    shotgun->m_remainingClips = 20;
    shotgun->Reload(0);
    Frames(1);
    ASSERT_TRUE(anim->isReloadRunning());
    EXPECT_TRUE(InState(*anim->StateMachine(), "StartReload"));
    // Start 0.4, then 0.5 per insert: the second insert plays from 0.9 to 1.4.
    Seconds(1.1f);
    // A bullet counts when its insert ends. At 1.1 s the first insert has ended, at 0.9 s, and the
    // second is halfway, so 3 has become 4.
    EXPECT_EQ(shotgun->bulletsLeft(), 4);
    EXPECT_TRUE(InState(*anim->StateMachine(), "Insert"));
    anim->CancelAnimation(WeaponAnimationType::Reload);
    // This runs to 2.3 s, past the end of the second insert at 1.4 s and a closing animation of
    // 0.6 s, which ends at 2.0 s. Five bullets were wanted, but none goes in after the second.
    Seconds(1.2f);
    EXPECT_EQ(shotgun->bulletsLeft(), 5) << "the bullet in the hand still goes in";
    EXPECT_EQ(shotgun->RemainingClips(), 18);
    EXPECT_FALSE(shotgun->isReloading);
    EXPECT_TRUE(shotgun->m_canFire);
    // A request left set would cut the next reload short, so the routine must clear it when it
    // ends.
    EXPECT_FALSE(anim->cancelReload);
    EXPECT_FALSE(anim->isReloadRunning());
}

TEST_F(WeaponAnimationTest, ACancelDuringTheEndOfAFinishedReloadLeavesTheNextReloadAlone) {
    kx_Gun* shotgun = Drawn(kShotgun);
    kx_WeaponAnimation* anim = AnimOf(kShotgun);
    shotgun->AmmoType = AmmunitionType::Bullets;
    shotgun->bulletsPerClip = 8;
    shotgun->SetBulletsLeft(7);
    shotgun->m_remainingClips = 20;
    shotgun->Reload(0);
    // One bullet is missing, so the single insert ends at 0.9 s and the closing animation runs
    // until 1.5 s. At 1.1 s the routine is still running with nothing left to cancel.
    Seconds(0.4f + 0.5f + 0.2f);  // in the after-reload animation
    ASSERT_TRUE(anim->isReloadRunning());
    EXPECT_TRUE(InState(*anim->StateMachine(), "EndReload"));
    anim->CancelAnimation(WeaponAnimationType::Reload);
    // Takes the time to 1.7 s, past the end of the routine at 1.5 s.
    Seconds(0.6f);
    ASSERT_FALSE(shotgun->isReloading);
    EXPECT_EQ(shotgun->bulletsLeft(), 8);

    shotgun->SetBulletsLeft(5);
    shotgun->Reload(0);
    // From 5 to 8 takes three inserts, 0.4 + 1.5 + 0.6 = 2.5 s, plus a margin. A cancel carried
    // over from the first reload would leave the count below 8.
    Seconds(0.4f + 3 * 0.5f + 0.6f + 0.2f);
    EXPECT_EQ(shotgun->bulletsLeft(), 8) << "all three go in";
    EXPECT_FALSE(shotgun->isReloading);
}

TEST_F(WeaponAnimationTest, HolsteringStopsTheReloadRoutineAndForgetsItsCancel) {
    kx_Gun* shotgun = Drawn(kShotgun);
    kx_WeaponAnimation* anim = AnimOf(kShotgun);
    shotgun->SetBulletsLeft(2);
    shotgun->m_remainingClips = 20;
    shotgun->Reload(0);
    // At 0.6 s the first insert, from 0.4 to 0.9 s, is under way, so a bullet is in the hand and
    // not yet counted.
    Seconds(0.6f);
    anim->CancelAnimation(WeaponAnimationType::Reload);
    // Changing weapon stops the routine at once, unlike a cancel, which lets the current insert
    // finish. The pending cancel goes with it, or it would affect the next reload of this gun.
    Hold(kRifle);
    EXPECT_FALSE(anim->isReloadRunning());
    EXPECT_FALSE(anim->cancelReload);
    const int left = shotgun->bulletsLeft();
    // The insert had about 0.3 s to go, so within a second a routine that was still alive would
    // have added its bullet.
    Seconds(1);
    EXPECT_EQ(shotgun->bulletsLeft(), left);
}

TEST_F(WeaponAnimationTest, WholeMagazineReloadsLastTheirTimeOnBothBackEnds) {
    kx_WeaponAnimation* rifle = AnimOf(kRifle);
    Drawn(kRifle);
    // The argument is the time the reload must last, and the speed is the clip length over that
    // time: a clip of 2.5 s would play at 2 to fit 1.25 s.
    rifle->Reload(1.25f);
    Frames(1);
    EXPECT_TRUE(InState(*rifle->StateMachine(), "Reload"));
    EXPECT_FLOAT_EQ(rifle->StateMachine()->GetFloat("ReloadSpeed"), rifle->ReloadName->length() / 1.25f);

    Drawn(kPistol);
    kx_WeaponAnimation* pistol = AnimOf(kPistol);
    pistol->Reload(0.8f);
    // The legacy state is read straight after the call, as the speed is set on the clip's state
    // and not passed through a parameter.
    engine::AnimationState* state = pistol->ClipPlayer()->GetState(pistol->ReloadName->name());
    EXPECT_TRUE(pistol->ClipPlayer()->IsPlaying(pistol->ReloadName->name()));
    EXPECT_FLOAT_EQ(state->speed, pistol->ReloadName->length() / 0.8f);
}

TEST_F(WeaponAnimationTest, ClipEventsReachTheirReceivers) {
    Drawn(kRifle);
    kx_WeaponAnimation* anim = AnimOf(kRifle);
    ASSERT_EQ(anim->Particles.size(), 1u);
    engine::ParticleSystem* smoke = anim->Particles[0].get();
    // The emitter must be silent at rest, or the change of rate made by the clip event could not
    // be seen.
    ASSERT_EQ(smoke->emission().rateOverTime.constant(), 0);
    // With this blend the shot plays at FireSpeed, so the waits below can be given as parts of the
    // clip's length.
    anim->fireBlendMethod = kx_WeaponAnimation::FireBlendMethod::FireSpeed;
    anim->PlayFire(AnimationFlags::None);
    Seconds(anim->SoloFireClip->length() * 0.3f);
    EXPECT_EQ(smoke->emission().rateOverTime.constant(), anim->ParticleRate) << "PlayParticle early in the shot";
    // Together with the first wait this is 1.3 clip lengths, so the end of the shot and its stop
    // event have passed.
    Seconds(anim->SoloFireClip->length());
    EXPECT_EQ(smoke->emission().rateOverTime.constant(), 0) << "StopParticle near its end";

    // Out-of-range emitters and reload sounds are ignored.
    anim->PlayParticle(5);
    anim->ReloadSound(7);
}

TEST_F(WeaponAnimationTest, WalkingAndRunningDriveTheStateMachineWhenAnimatedMovementsIsOn) {
    Drawn(kRifle);
    kx_WeaponAnimation* anim = AnimOf(kRifle);
    engine::Animator* animator = anim->StateMachine();
    // The state is handed in as an argument, while Speed stays at 0 because the controller does
    // not move. The last check shows that the running state alone does not start "Run".
    anim->UpdateAnimated(PlayerState::Running);  // the rig's controller stands still
    Frames(1);
    EXPECT_EQ(animator->GetInteger("PlayerState"), static_cast<int>(PlayerState::Running));
    EXPECT_EQ(animator->GetFloat("Speed"), 0);
    EXPECT_FALSE(InState(*animator, "Run"));
}

TEST(AnimatorReloadEventTest, OnlyTheUpperBodyLayerReportsEnteringAndLeavingReloads) {
    // This test does not use the weapons fixture, so it brings its own engine, created before any
    // object and destroyed after the last check.
    engine::Engine client{engine::EngineOptions{1, "", false}};
    auto controller = engine::AnimatorController::Create("Body");
    controller->AddParameter("Reload", engine::AnimatorControllerParameterType::Bool);
    for (const char* layerName : {"Base Layer", "Upper Body"}) {
        engine::AnimatorControllerLayer& layer = controller->AddLayer(layerName);
        layer.defaultWeight = 1;
        layer.AddState("Idle", 1, true);
        engine::AnimatorState& reload = layer.AddState("Reload", 0.5f, false);
        // Both layers carry the behaviour on the same state, so the layer is the one difference
        // that can decide whether a report is made.
        reload.AddBehaviour<Internal::kx_AnimatorReloadEvent>();
        // State 0 is "Idle" and state 1 is "Reload", in the order they were added. A duration of 0
        // switches without a blend, so a few short updates are enough to enter and leave.
        layer.states[0].AddTransition(1).AddCondition(engine::AnimatorConditionMode::If, 0, "Reload").duration = 0;
        layer.states[1].AddTransition(0).AddCondition(engine::AnimatorConditionMode::IfNot, 0, "Reload").duration = 0;
    }
    auto* body = engine::GameObject::Create("Body")->AddComponent<engine::Animator>();
    body->SetController(controller);
    std::vector<bool> seen;
    std::vector<engine::Animator*> animators;
    // The handler is added with the body as its key, and it receives the animator that changed
    // state, which is compared with the body below.
    Internal::kx_AnimatorReloadEvent::OnTPReload.Add(body, [&](bool entering, engine::Animator& a,
                                                               const engine::AnimatorStateInfo& info) {
        seen.push_back(entering);
        animators.push_back(&a);
        EXPECT_TRUE(info.IsName("Reload"));
    });
    body->SetBool("Reload", true);
    // Three updates make 0.15 s, well inside the 0.5 s clip, so the leave that follows comes from
    // clearing the parameter and not from the clip running out.
    for (int i = 0; i < 3; ++i) body->Update(0.05f);
    body->SetBool("Reload", false);
    for (int i = 0; i < 3; ++i) body->Update(0.05f);
    // Both layers enter and leave "Reload", which would make four reports if each layer spoke.
    // Two, in this order, mean that one layer stayed silent.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    ASSERT_EQ(animators.size(), 2u);
    EXPECT_EQ(animators[0], body);

    Internal::kx_AnimatorReloadEvent::Register();
    // The behaviour must be found under its registered name once Register has run.
    EXPECT_TRUE(engine::StateMachineBehaviour::IsRegistered(Internal::kx_AnimatorReloadEvent::kRegisteredName));
}
