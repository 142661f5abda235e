/*
 * Drives a player body's animator from state that other code sets on the component, such as
 * Velocity, BodyState and FPState. Each update smooths the motion first, because the parameter,
 * footstep and tilt steps read its results. Weapon changes, shots, hits and reloads arrive as
 * separate calls that play states or set parameters directly. Arm IK is shared with the hub's IK
 * component: equipping and blocking switch it off, and a delayed call or unblocking switches it on
 * again.
 */
#include "player/animation/kx_PlayerAnimations.h"

#include <algorithm>
#include <cmath>

#include "foundation/config/kx_GameData.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/math/QuaternionYaw.h"
#include "platform/math/Random.h"
#include "player/animation/kx_PlayerIKBase.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/kx_Footstep.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/fx/kx_AnimatorReloadEvent.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_NetworkGun.h"

namespace Vantor {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr const char* kParameters[] = {"BodyState", "Vertical", "Move",       "Leaning",  "Speed",
                                       "Horizontal", "Turn",    "isGround",   "UpperState", "GunType"};
}  // namespace

kx_PlayerReferences* kx_PlayerAnimations::References() {
    // Looked up again on later calls for as long as no hub has been found.
    if (!_playerReferences) _playerReferences = GetComponentInParent<kx_PlayerReferences>(true);
    return _playerReferences.get();
}

void kx_PlayerAnimations::Awake() {
    kx_Behaviour::Awake();
    m_Transform = transform();
    const kx_GameData* data = kx_GameData::Instance();
    useFootSteps = data && data->CalculateNetworkFootSteps;
    kx_PlayerReferences* hub = References();
    if (hub) PlayerRoot = hub->transform();
    if (useFootSteps && hub)
        if (kx_FirstPersonControllerBase* controller = hub->firstPersonController.get())
            footstep = controller->GetFootStep();
    // Starting from the root's present yaw keeps the first Read from taking the whole heading as a
    // turn.
    if (engine::Transform* root = PlayerRoot.get()) locomotion.lastYRotation = engine::EulerYaw(root->rotation());
    // SetNetworkGun invokes this by name, so the name here must match the one there.
    RegisterMethod("ResetHandsIK", [this] { ResetHandsIK(); });
    BuildHashes();
}

void kx_PlayerAnimations::OnEnable() {
    kx_Behaviour::OnEnable();
    // Removing first leaves a single subscription even if this object was already registered.
    Internal::kx_AnimatorReloadEvent::OnTPReload.RemoveAll(this);
    Internal::kx_AnimatorReloadEvent::OnTPReload.Add(
        this, [this](bool entering, engine::Animator& animator, const engine::AnimatorStateInfo& state) {
            OnTPReload(entering, &animator, state);
        });
}

void kx_PlayerAnimations::OnDisable() {
    Internal::kx_AnimatorReloadEvent::OnTPReload.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

void kx_PlayerAnimations::BuildHashes() {
    if (!animatorHashes.empty()) return;
    for (const char* name : kParameters) animatorHashes[name] = engine::Animator::StringToHash(name);
}

int kx_PlayerAnimations::Hash(const char* name) {
    BuildHashes();
    auto it = animatorHashes.find(name);
    // A name outside kParameters still works; it is hashed on each call instead of being taken
    // from the map.
    return it != animatorHashes.end() ? it->second : engine::Animator::StringToHash(name);
}

void kx_PlayerAnimations::OnUpdate() {
    deltaTime = engine::Time::deltaTime();
    ControllerRead();
    AnimationStep();
    UpperBodyStep();
    FootstepStep();
    DropTilt();
}

// Does not refresh deltaTime: the smoothing uses the value from the last OnUpdate, or 0.02 before
// the first.
void kx_PlayerAnimations::UpdateAnimatorParameters() {
    ControllerRead();
    AnimationStep();
    UpperBodyStep();
}

void kx_PlayerAnimations::ControllerRead() {
    // At 0.02 s and smoothness 10 the factor is 0.2. The clamp makes frames longer than 0.1 s land
    // on the target instead of overshooting it.
    const float b = std::clamp(deltaTime * blendSmoothness, 0.0f, 1.0f);
    locomotion.Read(PlayerRoot.get(), Velocity, b, LocalVelocity, VelocityMagnitude);
}

void kx_PlayerAnimations::AnimationStep() {
    engine::Animator* animator = Animator.get();
    // Leaving before lastBodyState is updated means a state change made without an animator is
    // still played once there is one.
    if (!animator) return;
    if (BodyState != lastBodyState) {
        kx_LocomotionParameters::PlayStateChange(*animator, lastBodyState, BodyState);
        if (OnExitPlayerState(PlayerState::Dropping))
            if (engine::Transform* body = m_Transform.get()) body->SetLocalRotation(Quaternion::identity());
        // Must stay last in this block, since both the transition and the exit test above compare
        // against the old state.
        lastBodyState = BodyState;
    }
    locomotion.Write(*animator, BodyState, IsGrounded);
    animator->SetFloat(Hash("Leaning"), Leaning);
}

void kx_PlayerAnimations::UpperBodyStep() {
    engine::Animator* animator = Animator.get();
    if (!animator) return;
    // Aimed fire is sent as plain firing; other states pass through unchanged.
    const PlayerFPState sent = FPState == PlayerFPState::FireAiming ? PlayerFPState::Firing : FPState;
    animator->SetInteger(Hash("UpperState"), static_cast<int>(sent));
}

void kx_PlayerAnimations::FootstepStep() {
    if (!useFootSteps || VelocityMagnitude < 0.3f || BodyState == PlayerState::Sliding) return;
    // Climbing makes steps without ground contact; in other states the body must be grounded.
    if (BodyState != PlayerState::Climbing && !IsGrounded) return;
    kx_Footstep* steps = footstep.get();
    if (!steps) return;
    steps->SetVolumeMuliplier(BodyState == PlayerState::Stealth ? steps->stealthModeVolumeMultiplier : 1.0f);
    steps->UpdateStep(locomotion.movementSpeed);
}

void kx_PlayerAnimations::DropTilt() {
    if (BodyState != PlayerState::Dropping) return;
    engine::Transform* body = m_Transform.get();
    kx_PlayerReferences* hub = References();
    kx_FirstPersonControllerBase* controller = hub ? hub->firstPersonController.get() : nullptr;
    if (!body || !controller) return;
    // An upper drop speed of 10 or less leaves no range to scale by: the
    // body takes the full tilt (instead of a division by zero or less).
    const float range = controller->GetSpeedOnState(PlayerState::Dropping, false) - 10.0f;
    // With a drop speed of 30 the range is 20, so moving at 15 gives 0.75, and the default linear
    // curve then asks for 52.5 degrees.
    const float f = range > 0 ? std::clamp(VelocityMagnitude / range, 0.0f, 1.0f) : 1.0f;
    const float t = dropTiltAngleCurve.Evaluate(f);
    const Vector3 euler = body->localEulerAngles();
    const Quaternion target = Quaternion::Euler(std::clamp(t, 0.0f, 1.0f) * kMaxDropTilt, euler.y, euler.z);
    // Covers a fraction of the remaining angle each frame, 8% at 0.02 s, so the body eases into
    // the tilt.
    body->SetLocalRotation(Quaternion::Slerp(body->localRotation(), target, 4 * deltaTime));
}

void kx_PlayerAnimations::SetNetworkGun(GunType type, kx_NetworkGun* gun) {
    CurrentNetworkGun = gun;
    cacheWeaponType = type;
    BuildHashes();
    engine::Animator* animator = Animator.get();
    if (gun && animator) {
        animator->SetInteger(Hash("GunType"), gun->GetUpperStateID());
        animator->Play("Equip", 1, 0.0f);
    }
    if (!gun || !gun->LocalGun) reloadSpeed = 1;
    if (kx_PlayerReferences* hub = References())
        if (kx_PlayerIKBase* ik = hub->playerIK()) ik->ControlArmsWithIK = false;
    // Drops a reset still pending from an earlier switch, so a quick second switch gets its full
    // 0.3 s.
    CancelInvoke("ResetHandsIK");
    Invoke("ResetHandsIK", kHandsResetDelay);
}

void kx_PlayerAnimations::ResetHandsIK() {
    if (kx_PlayerReferences* hub = References())
        if (kx_PlayerIKBase* ik = hub->playerIK()) ik->ControlArmsWithIK = true;
}

void kx_PlayerAnimations::PlayFireAnimation(GunType type) {
    engine::Animator* animator = Animator.get();
    if (!animator) return;
    // A weapon's own fire animation takes precedence over the type's, and also serves types that
    // have none below.
    if (kx_NetworkGun* gun = CurrentNetworkGun.get())
        if (gun->useCustomPlayerAnimations && !gun->customFireAnimationName.empty()) {
            animator->Play(gun->customFireAnimationName, 1, 0.0f);
            return;
        }
    const char* state = nullptr;
    switch (type) {
        case GunType::Machinegun: state = "RifleFire"; break;
        case GunType::Pistol: state = "PistolFire"; break;
        case GunType::Burst: state = "BurstFire"; break;
        case GunType::Knife: state = "FireKnife"; break;
        case GunType::Launcher: state = "LauncherFire"; break;
        default: return;  // shotguns, snipers, grenades and aid kits have no fire animation
    }
    // Starting at time 0 restarts the state, so rapid shots each show from the beginning.
    animator->Play(state, 1, 0.0f);
}

// State 1 turns arm IK off and sets GunType to -1. State 2 turns IK on but leaves GunType alone.
// Other values turn IK on and restore the cached weapon type. Without an IK component nothing
// changes, GunType included.
void kx_PlayerAnimations::BlockWeapons(int blockState) {
    kx_PlayerReferences* hub = References();
    kx_PlayerIKBase* ik = hub ? hub->playerIK() : nullptr;
    if (!ik) return;
    ik->ControlArmsWithIK = blockState != 1;
    if (blockState == 2) return;
    if (engine::Animator* animator = Animator.get())
        animator->SetInteger(Hash("GunType"), blockState == 1 ? -1 : static_cast<int>(cacheWeaponType));
}

void kx_PlayerAnimations::OnGetHit() {
    engine::Animator* animator = Animator.get();
    if (!animator) return;
    animator->Play(engine::Random::Range(0, 2) == 0 ? "Right Hit" : "Left Hit", 2, 0.0f);
}

void kx_PlayerAnimations::HitPlayer() {
    engine::Animator* animator = Animator.get();
    if (!animator) return;
    // Flips on each call, so successive hits send 1, 0, 1 and so on.
    HitType = !HitType;
    animator->SetInteger("HitType", HitType ? 1 : 0);
    animator->SetTrigger("Hit");
}

void kx_PlayerAnimations::OnTPReload(bool entering, engine::Animator* animator, const engine::AnimatorStateInfo& state) {
    // The event is shared by all bodies, so reloads on other animators are ignored here.
    if (!animator || animator != Animator.get()) return;
    kx_NetworkGun* gun = CurrentNetworkGun.get();
    kx_Gun* local = gun ? gun->LocalGun.get() : nullptr;
    const kx_GameData* data = kx_GameData::Instance();
    // Without a local gun whose ID is a valid index into AllWeapons, the speed stays as it was.
    if (!local || !data || local->GunID < 0 || local->GunID >= static_cast<int>(data->AllWeapons.size())) return;
    if (entering) {
        const float reloadTime = local->GetReloadTime();
        // A 2 s state with a 4 s reload gives 0.5, half speed, so it fills the reload. A reload
        // time of 0 or less falls back to normal speed.
        reloadSpeed = reloadTime > 0 ? state.length / reloadTime : 1.0f;
    } else {
        reloadSpeed = 1;
    }
    animator->SetFloat("ReloadSpeed", reloadSpeed);
}

}  // namespace Vantor
