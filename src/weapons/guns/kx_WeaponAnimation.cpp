/*
 * Plays a first-person weapon's animations on either an Animator or a legacy Animation component,
 * as m_AnimationType selects, and tells the gun how long they last. The play methods start a state
 * or clip and return seconds, which the gun uses for its own waits. Control also runs the other
 * way: clips raise events that arrive through the methods registered in Awake and can play sounds,
 * release a grenade or move the head. The one-bullet-at-a-time reload is a routine here that feeds
 * the gun bullet by bullet and reports the end to it. Gun, manager and player hub are found
 * through the parents on first use.
 */
#include "weapons/guns/kx_WeaponAnimation.h"

#include "foundation/net/kx_UtilityHelper.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_WeaponBobBase.h"

namespace Vantor {

namespace {
constexpr int kBaseLayer = 0;
// Raised to full weight by draw and inspection and dropped to zero by a grenade throw. Not every
// controller has this layer, so the layer count is tested before its weight is set.
constexpr int kOverlayLayer = 1;
}  // namespace

// Set-up ------------------------------------------------------------------------------------------

kx_Gun* kx_WeaponAnimation::ParentGun() {
    // The search includes inactive parents, as the gun may be asked for while it is switched off.
    // A miss is not remembered, so the next call tries again.
    if (!parentGun_) parentGun_ = GetComponentInParent<kx_Gun>(true);
    return parentGun_.get();
}

kx_GunManager* kx_WeaponAnimation::Manager() {
    if (!GunManager) GunManager = GetComponentInParent<kx_GunManager>(true);
    return GunManager.get();
}

kx_PlayerReferences* kx_WeaponAnimation::References() {
    // The hub is reached through the gun manager and stays null until there is one.
    if (!playerReferences)
        if (kx_GunManager* gm = Manager()) playerReferences = gm->PlayerReferences();
    return playerReferences.get();
}

engine::Animator* kx_WeaponAnimation::StateMachine() {
    if (!animatorLooked_) {
        // Marked as looked up even on a miss, so a weapon without an Animator is not searched on
        // each call. A component added after the first call is therefore not noticed.
        animatorLooked_ = true;
        _Animator = GetComponent<engine::Animator>();
    }
    return _Animator.get();
}

engine::Animation* kx_WeaponAnimation::ClipPlayer() {
    if (!animLooked_) {
        animLooked_ = true;
        _Anim = GetComponent<engine::Animation>();
    }
    return _Anim.get();
}

void kx_WeaponAnimation::Awake() {
    if (kx_Gun* gun = ParentGun()) gunType = gun->Info().Type;
    Manager();
    References();
    m_source = GetComponent<engine::AudioSource>();
    if (!m_source) {
        // A weapon without an audio source gets one, so that event sounds have somewhere to play.
        // It must not start by itself when the object wakes.
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        m_source = source;
    }
    RegisterEventReceivers();
}

// Makes the event handlers callable by name. The names have to match those in the clips, and
// "DrawWeapon" is also the name FireGrenade passes to Invoke.
void kx_WeaponAnimation::RegisterEventReceivers() {
    // The parameter is read when the event fires, not at registration, so one handler serves
    // events with different numbers. Outside an event it gives 0.
    auto intParameter = [] {
        const engine::AnimationEvent* e = engine::AnimationEvent::current();
        return e ? e->intParameter : 0;
    };
    RegisterMethod("FireAudio", [this] { FireAudio(); });
    RegisterMethod("ThrowProjectile", [this] { ThrowProjectile(); });
    RegisterMethod("ReloadSound", [this, intParameter] { ReloadSound(intParameter()); });
    RegisterMethod("PlayHeadAnimation", [this] {
        const engine::AnimationEvent* e = engine::AnimationEvent::current();
        PlayHeadAnimation(e ? e->stringParameter : std::string());
    });
    RegisterMethod("PlayThrow", [this] { PlayThrow(); });
    RegisterMethod("PlayParticle", [this, intParameter] { PlayParticle(intParameter()); });
    RegisterMethod("StopParticle", [this, intParameter] { StopParticle(intParameter()); });
    RegisterMethod("PlayHeadShake", [this] { PlayHeadShake(); });
    RegisterMethod("DrawWeapon", [this] { DrawWeapon(); });
}

void kx_WeaponAnimation::OnEnable() {
    kx_WeaponAnimationBase::OnEnable();
    if (kx_Gun* gun = ParentGun()) gunType = gun->Info().Type;
    // Legacy clips play once and stop. The bob set-up below is for Animator weapons, since
    // UpdateAnimated drives Animator parameters.
    if (m_AnimationType == AnimationType::Animation) {
        if (engine::Animation* anim = ClipPlayer()) anim->wrapMode = engine::WrapMode::Once;
        return;
    }
    kx_PlayerReferences* hub = References();
    kx_WeaponBobBase* bob = hub ? hub->weaponBob.get() : nullptr;
    if (!bob) return;
    // The bob component belongs to the player and is shared between weapons, so a weapon without
    // animated movement passes null to replace a callback left by the previous one.
    if (AnimatedMovements)
        bob->AnimatedThis([this](PlayerState state) { UpdateAnimated(state); }, true);
    else
        bob->AnimatedThis(nullptr, false);
}

void kx_WeaponAnimation::OnDisable() {
    // The routines stop with the object; the gun treats the reload as interrupted.
    splitReloadRunning_ = false;
    // A cancel left standing would end the next one-by-one reload after its first bullet.
    cancelReload = false;
    kx_WeaponAnimationBase::OnDisable();
}

// Shots -------------------------------------------------------------------------------------------

float kx_WeaponAnimation::PlayFire(AnimationFlags flags) {
    // gunType picks the path: aid items share the knife's, and the aiming flag matters only to the
    // weapons in the default case. The result is the animation time in seconds.
    switch (gunType) {
        case GunType::Grenade: return FireGrenade(HasFlag(flags, AnimationFlags::QuickFire));
        case GunType::Knife:
        case GunType::Aid: return KnifeFire(HasFlag(flags, AnimationFlags::QuickFire));
        default: return HasFlag(flags, AnimationFlags::Aiming) ? AimFire() : Fire();
    }
}

// Plays a shot state from startTime, a fraction of the state's length, which skips the first
// frames so that the kick shows sooner.
void kx_WeaponAnimation::ShotOnStateMachine(const char* state, float startTime) {
    engine::Animator* animator = StateMachine();
    if (!animator) return;
    float speed = FireSpeed;
    const bool byRate =
        fireBlendMethod == FireBlendMethod::FireRate || fireBlendMethod == FireBlendMethod::FireRateCrossFade;
    if (byRate) {
        const kx_Gun* gun = ParentGun();
        const float rate = gun ? gun->Info().FireRate : 0.0f;
        // Fits the clip to the fire rate so that it lasts two fire intervals: a 1 second clip at a
        // rate of 0.1 plays at speed 5 and takes 0.2 seconds. A rate of zero keeps FireSpeed and
        // avoids the division.
        if (rate > 0) speed = Length(SoloFireClip) * 0.5f / rate;
    }
    animator->SetFloat("FireSpeed", speed);
    const bool crossFade = fireBlendMethod == FireBlendMethod::FireRateCrossFade ||
                           fireBlendMethod == FireBlendMethod::FireSpeedCrossFade;
    // The short blend softens the restart in rapid fire; Play jumps straight to the state.
    if (crossFade)
        animator->CrossFade(state, 0.025f, kBaseLayer, startTime);
    else
        animator->Play(state, kBaseLayer, startTime);
}

// Rewinds first, so a shot fired while the last one is still playing starts from the beginning. A
// missing component or clip is skipped silently.
void kx_WeaponAnimation::PlayLegacy(const Clip& clip, float speed) {
    engine::Animation* anim = ClipPlayer();
    if (!anim || !clip) return;
    anim->Rewind(clip->name());
    if (engine::AnimationState* state = anim->GetState(clip->name())) state->speed = speed;
    anim->Play(clip->name());
}

float kx_WeaponAnimation::Fire() {
    if (m_AnimationType == AnimationType::Animator) {
        ShotOnStateMachine("Fire", 0.03f);
        // Played time is length over speed: a 0.6 second clip at speed 1.5 takes 0.4 seconds. A
        // speed of 0 yields 0 instead of a division by zero.
        return FireSpeed != 0 ? Length(SoloFireClip) / FireSpeed : 0.0f;
    }
    if (FireAnimations.empty()) return 0;
    int index = engine::Random::Range(0, static_cast<int>(FireAnimations.size()));
    // An empty slot in the list falls back to the first clip; if that is empty as well, nothing
    // plays and the time is 0.
    if (!FireAnimations[static_cast<std::size_t>(index)]) index = 0;
    const Clip& clip = FireAnimations[static_cast<std::size_t>(index)];
    if (!clip) return 0;
    PlayLegacy(clip, FireSpeed);
    return FireSpeed != 0 ? Length(clip) / FireSpeed : 0.0f;
}

// In Animator mode the "AimFire" state does the playing and FireAimAnimation only supplies the
// length. In legacy mode that clip is what plays, so without it there is no shot animation.
float kx_WeaponAnimation::AimFire() {
    if (m_AnimationType == AnimationType::Animator) {
        ShotOnStateMachine("AimFire", 0.02f);
    } else {
        if (!FireAimAnimation) return 0;
        PlayLegacy(FireAimAnimation, FireSpeed);
    }
    return FireSpeed != 0 ? Length(FireAimAnimation) / FireSpeed : 0.0f;
}

float kx_WeaponAnimation::KnifeFire(bool quick) {
    if (m_AnimationType == AnimationType::Animator) {
        if (engine::Animator* animator = StateMachine()) {
            animator->SetFloat("FireSpeed", FireSpeed);
            // Starting at time 0 restarts the state, so a strike that follows closely still shows
            // its whole swing.
            animator->Play(quick ? "QuickFire" : "Fire", kBaseLayer, 0);
        }
        return FireSpeed != 0 ? Length(SoloFireClip) / FireSpeed : 0.0f;
    }
    if (!FireAimAnimation) return 0;
    const Clip& clip = quick ? QuickFireAnim : FireAimAnimation;
    PlayLegacy(clip, FireSpeed);
    return FireSpeed != 0 ? Length(clip) / FireSpeed : 0.0f;
}

float kx_WeaponAnimation::FireGrenade(bool fast) {
    // Returns the full time at once while the routine is still drawing. A 0.5 second draw at speed
    // 1 and a 0.8 second throw at speed 2 give 0.5 + 0.4 = 0.9 seconds.
    if (fast) {
        StartCoroutine(FastGrenade(), "FastGrenade");
        const float aim = FireSpeed != 0 ? Length(FireAimAnimation) / FireSpeed : 0.0f;
        const float draw = DrawSpeed != 0 ? Length(DrawName) / DrawSpeed : 0.0f;
        return aim + draw;
    }
    if (m_AnimationType == AnimationType::Animation) return AimFire();
    const float throwTime = FireSpeed != 0 ? Length(SoloFireClip) / FireSpeed : 0.0f;
    if (engine::Animator* animator = StateMachine()) {
        animator->SetFloat("FireSpeed", FireSpeed);
        animator->Play("Fire", kBaseLayer, 0);
        // The overlay would blend over the throw, so it is switched off here. DrawWeapon switches
        // it on again.
        if (animator->layerCount() > kOverlayLayer) animator->SetLayerWeight(kOverlayLayer, 0);
    }
    if (DrawAfterFire) {
        const kx_Gun* gun = ParentGun();
        const float reload = gun ? gun->ReloadTime() : 0.0f;
        const float draw = DrawSpeed != 0 ? Length(DrawName) / DrawSpeed : 0.0f;
        // Starts the draw half its length before throw and reload are over: a throw of 1.0, a
        // reload of 2.0 and a draw of 0.8 make it 2.6 seconds from now.
        Invoke("DrawWeapon", throwTime + reload - draw * 0.5f);
    }
    return throwTime;
}

// Draws first and throws when the draw is over. ThrowGrenade in the gun adds the same draw length
// to its delay, so changing the order or the wait here would put the release out of step with the
// hand.
engine::Routine kx_WeaponAnimation::FastGrenade() {
    const float draw = DrawWeapon();
    co_await engine::WaitForSeconds(draw);
    AimFire();
}

// Reload ------------------------------------------------------------------------------------------

void kx_WeaponAnimation::PlayReload(float reloadDuration, const std::vector<int>& data, AnimationFlags flags,
                                    std::function<void()>) {
    if (HasFlag(flags, AnimationFlags::SplitReload)) {
        // The bullet count travels as the single element of data. With anything else the reload
        // does not start, so FinishReload is not called from here either.
        if (data.size() != 1) {
            engine::Debug::LogError("A one-bullet-at-a-time reload needs the bullet count, and only it.");
            return;
        }
        // Ends a reload that is still running; two routines side by side would both add bullets.
        StopCoroutine("SplitReload");
        StartCoroutine(SplitReload(data[0]), "SplitReload");
        return;
    }
    Reload(reloadDuration);
}

// Stretches or squeezes the clip to fill the given time: a 3 second clip for a 2 second reload
// plays at speed 1.5. The guard also keeps a time of zero out of the division.
void kx_WeaponAnimation::Reload(float time) {
    if (!ReloadName || time <= 0) return;
    const float speed = Length(ReloadName) / time;
    if (m_AnimationType == AnimationType::Animator) {
        if (engine::Animator* animator = StateMachine()) {
            animator->SetFloat("ReloadSpeed", speed);
            animator->Play("Reload", kBaseLayer, 0);
        }
        return;
    }
    engine::Animation* anim = ClipPlayer();
    if (!anim) return;
    // Stopped first so that a repeated reload begins at the start of the clip.
    anim->Stop(ReloadName->name());
    if (engine::AnimationState* state = anim->GetState(ReloadName->name())) {
        state->wrapMode = engine::WrapMode::Once;
        state->speed = speed;
    }
    anim->Play(ReloadName->name());
}

// Runs in three stages: opening, one insert per bullet, closing. Ammo is added during the middle
// stage, so bullets already inserted are kept if the routine is cut short. Animator and legacy
// player are fetched exclusively, so one of the two pointers is null throughout.
engine::Routine kx_WeaponAnimation::SplitReload(int bullets) {
    splitReloadRunning_ = true;
    kx_Gun* gun = ParentGun();
    engine::Animator* animator = m_AnimationType == AnimationType::Animator ? StateMachine() : nullptr;
    engine::Animation* anim = m_AnimationType == AnimationType::Animation ? ClipPlayer() : nullptr;
    auto head = [this](int state) {
        if (kx_GunManager* gm = Manager()) gm->HeadAnimation(state, 0);
    };
    // Captures the routine's locals by reference, which holds because they live in the routine's
    // frame across its waits and the lambda is not stored elsewhere.
    auto afterReloadFade = [&] {
        if (animator) animator->CrossFade("AfterReload", 0.32f, kBaseLayer);
        if (anim && AfterReloadAnim) anim->CrossFade(AfterReloadAnim->name(), 0.2f);
    };

    // Start.
    if (animator) {
        animator->speed = 1;
        animator->Play("StartReload", kBaseLayer, 0);
    }
    if (anim && StartReloadAnim) anim->CrossFade(StartReloadAnim->name(), 0.2f);
    if (gun) gun->PlayReloadAudio(0);
    co_await engine::WaitForSeconds(Length(StartReloadAnim));

    bool cancelled = false;
    for (int i = 0; i < bullets; ++i) {
        float wait = 0;
        if (animator) {
            animator->SetFloat("ReloadSpeed", InsertSpeed);
            animator->Play("Insert", kBaseLayer, 0);
            wait = InsertSpeed != 0 ? Length(InsertAnim) / InsertSpeed : 0.0f;
        }
        if (anim && InsertAnim) {
            // In legacy mode InsertSpeed works as seconds per bullet: a 0.8 second clip with 0.5
            // plays at speed 1.6 and is waited on for 0.5 seconds. In the Animator branch above it
            // is a speed factor, so the same numbers wait 1.6 seconds.
            const float speed = InsertSpeed != 0 ? Length(InsertAnim) / InsertSpeed : 1.0f;
            if (engine::AnimationState* state = anim->GetState(InsertAnim->name())) {
                // Looped so that the motion carries on from bullet to bullet; the closing
                // animation fades it out.
                state->wrapMode = engine::WrapMode::Loop;
                state->speed = speed;
            }
            anim->CrossFade(InsertAnim->name(), 0.2f);
            wait = speed != 0 ? Length(InsertAnim) / speed : 0.0f;
        }
        head(3);
        if (gun) gun->PlayReloadAudio(1);
        co_await engine::WaitForSeconds(wait);
        // Looked up again after the wait instead of keeping a raw pointer across it. The bullet is
        // added only now, when its insert motion is over.
        gun = ParentGun();
        if (gun) gun->AddBullet(1);
        // Tested after the bullet has been added, so the one being inserted still counts.
        // Cancelling a five-bullet reload during the second insert leaves two bullets added.
        if (cancelReload) {
            afterReloadFade();
            head(0);
            co_await engine::WaitForSeconds(Length(AfterReloadAnim));
            cancelled = true;
            break;
        }
    }
    // The normal ending adds the closing sound. A cancelled reload has already faded out and
    // waited above.
    if (!cancelled) {
        if (animator) animator->Play("EndReload", kBaseLayer, 0);
        if (anim && AfterReloadAnim) anim->CrossFade(AfterReloadAnim->name(), 0.2f);
        head(0);
        if (gun) gun->PlayReloadAudio(2);
        co_await engine::WaitForSeconds(Length(AfterReloadAnim));
    }

    // Both endings report to the gun, which depends on this call to learn that the reload is over.
    // The flags are reset last, ready for the next reload.
    gun = ParentGun();
    if (gun) gun->FinishReload();
    cancelReload = false;
    splitReloadRunning_ = false;
}

// Just raises a flag, which SplitReload reads after each bullet. A magazine reload does not look
// at it and plays on.
void kx_WeaponAnimation::CancelAnimation(WeaponAnimationType animationType) {
    if (animationType == WeaponAnimationType::Reload) cancelReload = true;
}

// Draw, holster, inspection -------------------------------------------------------------------

float kx_WeaponAnimation::DrawWeapon() {
    // DrawName is needed in Animator mode too, because the returned time is measured from it. An
    // inactive object cannot play, and the 0 keeps callers from waiting for a draw that does not
    // happen.
    if (!DrawName || !gameObject()->activeInHierarchy()) return 0;
    if (m_AnimationType == AnimationType::Animator) {
        if (engine::Animator* animator = StateMachine()) {
            animator->SetFloat("DrawSpeed", DrawSpeed);
            animator->Play("Draw", kBaseLayer, 0);
            if (animator->layerCount() > kOverlayLayer) animator->SetLayerWeight(kOverlayLayer, 1);
        }
    } else if (engine::Animation* anim = ClipPlayer()) {
        anim->Rewind(DrawName->name());
        if (engine::AnimationState* state = anim->GetState(DrawName->name())) {
            // Set on the state before Play, so that the speed applies from the first frame.
            state->speed = DrawSpeed;
            state->time = 0;
        }
        anim->Play(DrawName->name());
    }
    return DrawSpeed != 0 ? Length(DrawName) / DrawSpeed : 0.0f;
}

// Follows the same pattern as DrawWeapon: no clip or an inactive object means no inspection and a
// time of 0.
float kx_WeaponAnimation::InspectionWeapon() {
    if (!Inspection || !gameObject()->activeInHierarchy()) return 0;
    if (m_AnimationType == AnimationType::Animator) {
        if (engine::Animator* animator = StateMachine()) {
            animator->SetFloat("InspectionSpeed", InspectionSpeed);
            animator->Play("Inspection", kBaseLayer, 0);
            if (animator->layerCount() > kOverlayLayer) animator->SetLayerWeight(kOverlayLayer, 1);
        }
    } else if (engine::Animation* anim = ClipPlayer()) {
        // Stopped first, so asking again during an inspection starts it over.
        anim->Stop(Inspection->name());
        if (engine::AnimationState* state = anim->GetState(Inspection->name())) {
            state->wrapMode = engine::WrapMode::Once;
            state->speed = InspectionSpeed;
        }
        anim->Play(Inspection->name());
    }
    return InspectionSpeed != 0 ? Length(Inspection) / InspectionSpeed : 0.0f;
}

float kx_WeaponAnimation::HideWeapon() {
    if (m_AnimationType == AnimationType::Animator) {
        if (engine::Animator* animator = StateMachine()) {
            animator->SetFloat("HideSpeed", HideSpeed);
            // Blends from whatever is playing, since a weapon can be put away in the middle of a
            // shot or reload.
            animator->CrossFade("Hide", 0.25f, kBaseLayer);
        }
    } else if (TakeOut) {
        if (engine::Animation* anim = ClipPlayer()) {
            if (engine::AnimationState* state = anim->GetState(TakeOut->name())) {
                state->speed = HideSpeed;
                state->time = 0;
                state->wrapMode = engine::WrapMode::Once;
            }
            anim->Play(TakeOut->name());
        }
    }
    // In Animator mode the "Hide" state has been started even without the TakeOut clip; there is
    // then just no length to report.
    if (!TakeOut) return 0;
    return HideSpeed != 0 ? Length(TakeOut) / HideSpeed : 0.0f;
}

// Tells how long an animation takes without playing it. Speeds of zero give 0, as in the play
// methods, so the two agree on what to wait for.
float kx_WeaponAnimation::GetAnimationDuration(WeaponAnimationType animationType, const std::vector<float>& data) {
    auto over = [](const Clip& clip, float speed) { return speed != 0 ? Length(clip) / speed : 0.0f; };
    switch (animationType) {
        case WeaponAnimationType::TakeIn: return over(DrawName, DrawSpeed);
        case WeaponAnimationType::TakeOut: return over(TakeOut, HideSpeed);
        case WeaponAnimationType::Reload: {
            const kx_Gun* gun = ParentGun();
            // Reload fits the magazine clip to the time it is given, so the gun's own reload time
            // is the answer and not the clip's length.
            if (gun && gun->reloadPer == kx_Gun::ReloadPer::Magazine) return gun->ReloadTime();
            // Without data one bullet is assumed. Four bullets at 0.6 seconds each, with an
            // opening of 0.5 and a closing of 0.7, make 2.4 + 1.2 = 3.6 seconds.
            const float bullets = data.empty() ? 1.0f : data[0];
            return over(InsertAnim, InsertSpeed) * bullets + Length(StartReloadAnim) + Length(AfterReloadAnim);
        }
        case WeaponAnimationType::Fire:
        // Both kinds of shot are measured by the aimed clip. The gun's quick throw relies on this,
        // as its throw is played by AimFire.
        case WeaponAnimationType::AimFire: return over(FireAimAnimation, FireSpeed);
        case WeaponAnimationType::Inspection: return over(Inspection, InspectionSpeed);
    }
    return 0;
}

// Movement ------------------------------------------------------------------------------------

void kx_WeaponAnimation::UpdateAnimated(PlayerState playerState) {
    engine::Animator* animator = StateMachine();
    kx_PlayerReferences* hub = References();
    kx_FirstPersonControllerBase* motor = hub ? hub->firstPersonController.get() : nullptr;
    if (!animator || !motor) return;
    const float running = motor->GetSpeedOnState(PlayerState::Running, true);
    // Speed as a share of running speed: 4 out of 8 gives 0.5. A running speed of zero counts as
    // standing still.
    const float ratio = running > 0 ? motor->VelocityMagnitude() / running : 0.0f;
    animator->SetFloat("Speed", ratio);
    animator->SetInteger("PlayerState", static_cast<int>(playerState));
    const kx_Gun* gun = ParentGun();
    const bool reloading = gun && gun->FPState == PlayerFPState::Reloading;
    // Above 0.55 the run animation takes over, so 5 out of 8, or 0.625, is enough. A reload must
    // not be overridden by it, and knives and grenades are left out.
    if (ratio > 0.55f && !reloading && gunType != GunType::Knife && gunType != GunType::Grenade)
        animator->CrossFade("Run", 0.2f, kBaseLayer);
}

// Animation events ------------------------------------------------------------------------------

void kx_WeaponAnimation::FireAudio() {
    if (!m_source || !m_Fire) return;
    // A random pitch keeps repeated shots from sounding identical.
    m_source->pitch = engine::Random::Range(1.0f, 1.5f);
    m_source->PlayOneShot(m_Fire);
}

// The other half of a throw by animation: GrenadeFire started the clip, and its event releases the
// grenade here. The delay is off because the event itself marks the moment. The routine runs on
// the gun, so the gun has to be active.
void kx_WeaponAnimation::ThrowProjectile() {
    kx_Gun* gun = ParentGun();
    if (!gun || !gun->gameObject()->activeInHierarchy()) return;
    gun->StartCoroutine(gun->ThrowGrenade(false, false), "ThrowGrenade");
}

void kx_WeaponAnimation::ReloadSound(int index) {
    if (!m_source) return;
    // The event's number selects the stage of the reload. The middle stage also moves the head,
    // with the same state 3 that SplitReload uses for an insert; other numbers do nothing.
    switch (index) {
        case 0:
            if (Reload_1) m_source->PlayOneShot(Reload_1);
            break;
        case 1:
            if (Reload_2) m_source->PlayOneShot(Reload_2);
            if (kx_GunManager* gm = Manager()) gm->HeadAnimation(3, 0);
            break;
        case 2:
            if (Reload_3) m_source->PlayOneShot(Reload_3);
            break;
        default: break;
    }
}

void kx_WeaponAnimation::PlayHeadAnimation(const std::string& motionName) {
    kx_GunManager* gm = Manager();
    engine::Animator* head = gm ? gm->HeadAnimator.get() : nullptr;
    if (!head || motionName.empty()) return;
    // Blends when the head is already moving, to avoid a visible jump; a resting head starts the
    // motion directly.
    if (kx_UtilityHelper::IsPlaying(*head))
        head->CrossFade(motionName, 0.2f, kBaseLayer);
    else
        head->Play(motionName, kBaseLayer, 0);
}

void kx_WeaponAnimation::PlayThrow() {
    kx_GunManager* gm = Manager();
    if (engine::Animator* head = gm ? gm->HeadAnimator.get() : nullptr) head->Play("Throw");
}

void kx_WeaponAnimation::PlayHeadShake() {
    kx_GunManager* gm = Manager();
    if (engine::Animator* head = gm ? gm->HeadAnimator.get() : nullptr) head->Play("shake-small");
}

void kx_WeaponAnimation::PlayParticle(int id) {
    // The id is typed into the animation event, so one outside the list is ignored rather than
    // used as an index.
    if (id < 0 || id >= static_cast<int>(Particles.size())) return;
    if (engine::ParticleSystem* p = Particles[static_cast<std::size_t>(id)].get())
        p->emission().rateOverTime = engine::MinMaxCurve(ParticleRate);
}

// Setting the rate to zero ends the supply of new particles and lets those already in the air live
// out their time. PlayParticle raises the rate again.
void kx_WeaponAnimation::StopParticle(int id) {
    if (id < 0 || id >= static_cast<int>(Particles.size())) return;
    if (engine::ParticleSystem* p = Particles[static_cast<std::size_t>(id)].get())
        p->emission().rateOverTime = engine::MinMaxCurve(0.0f);
}

}  // namespace Vantor
