#pragma once
// The third-person body's animation on every copy of a player: the state the
// network sync hands it becomes the body animator's parameters (smoothed
// velocity, turn, grounded, leaning, upper-body state), with equip, fire, hit
// and reload-speed animations, the forward tilt while dropping and, when the
// game data asks for them, the footsteps of other players.

#include <map>
#include <string>

#include "foundation/types/KitEnums.h"
#include "player/animation/kx_LocomotionParameters.h"
#include "player/animation/kx_PlayerAnimationsBase.h"
#include "platform/math/AnimationCurve.h"

namespace engine {
struct AnimatorStateInfo;
}

namespace Vantor {

class kx_Footstep;
class kx_PlayerReferences;

class kx_PlayerAnimations : public kx_PlayerAnimationsBase {
    KX_BEHAVIOUR(kx_PlayerAnimations)
public:
    // The body animator's controller asset (its parameters and states are
    // the ones this component drives).
    static constexpr const char* kControllerAsset = "PlayerBodyAnimator";
    static constexpr float kHandsResetDelay = 0.3f;
    static constexpr float kMaxDropTilt = 70.0f;

    engine::AnimationCurve dropTiltAngleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float blendSmoothness = 10;
    engine::Ref<kx_NetworkGun> CurrentNetworkGun;
    bool useFootSteps = false;
    float VelocityMagnitude = 0;

    float reloadSpeed = 1;
    PlayerState lastBodyState = PlayerState::Idle;
    engine::Ref<kx_Footstep> footstep;
    float deltaTime = 0.02f;
    engine::Ref<engine::Transform> m_Transform;
    std::map<std::string, int> animatorHashes;

    bool HitType = false;
    GunType cacheWeaponType = GunType::Machinegun;

    engine::Ref<engine::Transform> PlayerRoot;
    kx_LocomotionParameters locomotion;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // kx_PlayerAnimationsBase
    void SetNetworkGun(GunType type, kx_NetworkGun* gun) override;
    void PlayFireAnimation(GunType type) override;
    // The controller read, the animation step and the upper-body step.
    void UpdateAnimatorParameters() override;
    void OnGetHit() override;
    void BlockWeapons(int blockState) override;

    void HitPlayer();
    bool OnEnterPlayerState(PlayerState state) const { return BodyState == state && lastBodyState != state; }
    bool OnExitPlayerState(PlayerState state) const { return lastBodyState == state && BodyState != state; }
    GunType GetCurretWeaponType() const { return cacheWeaponType; }
    void ResetHandsIK();
    // A reload state of an animator entered or left: on this body's animator
    // the reload animation is stretched to the current weapon's reload time.
    void OnTPReload(bool entering, engine::Animator* animator, const engine::AnimatorStateInfo& state);

    kx_PlayerReferences* References();

private:
    void BuildHashes();
    int Hash(const char* name);
    void ControllerRead();
    void AnimationStep();
    void UpperBodyStep();
    void FootstepStep();
    void DropTilt();

    engine::Ref<kx_PlayerReferences> _playerReferences;
};

}  // namespace Vantor
