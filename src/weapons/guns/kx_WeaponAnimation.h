#pragma once
// The weapon model's animation: plays its clips on the legacy clip player or
// on an animator state machine (chosen per weapon), tells the gun how long
// each takes, drives the one-bullet-at-a-time reload and answers the events
// placed in the clips.
//
// State-machine vocabulary (layer 0): "Fire", "AimFire", "QuickFire",
// "Reload", "Draw", "Hide", "Inspection", "StartReload", "Insert",
// "AfterReload", "EndReload", "Run"; floats "FireSpeed", "ReloadSpeed",
// "DrawSpeed", "HideSpeed", "InspectionSpeed", "Speed"; int "PlayerState";
// layer 1 is the overlay the draw and inspection raise and a throw lowers.

#include <memory>
#include <vector>

#include "foundation/config/kx_GameData.h"
#include "foundation/types/KitEnums.h"
#include "platform/animation/AnimationClip.h"
#include "weapons/guns/kx_WeaponAnimationBase.h"

namespace engine {
class Animation;
class Animator;
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace Vantor {

class kx_Gun;
class kx_GunManager;
class kx_PlayerReferences;

class kx_WeaponAnimation : public kx_WeaponAnimationBase {
public:
    enum class AnimationType : int { Animation = 0, Animator = 1 };
    enum class FireBlendMethod : int { FireRate = 0, FireSpeed = 1, FireRateCrossFade = 2, FireSpeedCrossFade = 3 };
    using Clip = std::shared_ptr<engine::AnimationClip>;

    AnimationType m_AnimationType = AnimationType::Animation;
    FireBlendMethod fireBlendMethod = FireBlendMethod::FireSpeed;
    Clip DrawName;
    Clip TakeOut;
    Clip Inspection;
    Clip SoloFireClip;
    std::vector<Clip> FireAnimations;
    Clip FireAimAnimation;
    Clip ReloadName;
    Clip IdleClip;
    float FireSpeed = 1;
    float DrawSpeed = 1;
    float HideSpeed = 1;
    float InspectionSpeed = 1;
    Clip StartReloadAnim;
    Clip InsertAnim;
    Clip AfterReloadAnim;
    float InsertSpeed = 1;
    Clip QuickFireAnim;
    std::vector<engine::Ref<engine::ParticleSystem>> Particles;
    float ParticleRate = 5;
    bool HasParticles = false;
    bool AnimatedMovements = false;
    bool DrawAfterFire = false;
    std::shared_ptr<engine::AudioClip> Reload_1, Reload_2, Reload_3;
    std::shared_ptr<engine::AudioClip> m_Fire;
    engine::Ref<kx_GunManager> GunManager;
    bool cancelReload = false;
    engine::Ref<kx_PlayerReferences> playerReferences;
    engine::Ref<engine::AudioSource> m_source;
    GunType gunType = GunType::Machinegun;

    kx_Gun* ParentGun();
    void SetParentGun(kx_Gun* gun) { parentGun_ = gun; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // kx_WeaponAnimationBase
    float PlayFire(AnimationFlags flags) override;
    void PlayReload(float reloadDuration, const std::vector<int>& data, AnimationFlags flags,
                    std::function<void()> onFinish) override;
    float PlayTakeIn() override { return DrawWeapon(); }
    float PlayInspection() override { return InspectionWeapon(); }
    float PlayTakeOut() override { return HideWeapon(); }
    void CancelAnimation(WeaponAnimationType animationType) override;
    float GetAnimationDuration(WeaponAnimationType animationType, const std::vector<float>& data) override;

    float Fire();
    float AimFire();
    float KnifeFire(bool quick);
    float FireGrenade(bool fast);
    void Reload(float time);
    float DrawWeapon();
    float InspectionWeapon();
    float HideWeapon();

    // The weapon bob's movement callback while the state machine animates walking and running.
    void UpdateAnimated(PlayerState playerState);

    // Animation-event receivers (also reachable by name from the clips).
    void FireAudio();
    // The hand opens on a throw by animation: the gun throws now.
    void ThrowProjectile();
    void ReloadSound(int index);
    void PlayHeadAnimation(const std::string& motionName);
    void PlayThrow();
    void PlayParticle(int id);
    void StopParticle(int id);
    void PlayHeadShake();

    engine::Animator* StateMachine();
    engine::Animation* ClipPlayer();
    bool isReloadRunning() const { return splitReloadRunning_; }

private:
    static float Length(const Clip& clip) { return clip ? clip->length() : 0.0f; }
    kx_GunManager* Manager();
    kx_PlayerReferences* References();
    engine::Routine SplitReload(int bullets);
    engine::Routine FastGrenade();
    void PlayLegacy(const Clip& clip, float speed);
    void ShotOnStateMachine(const char* state, float startTime);
    void RegisterEventReceivers();

    engine::Ref<kx_Gun> parentGun_;
    engine::Ref<engine::Animator> _Animator;
    engine::Ref<engine::Animation> _Anim;
    bool animatorLooked_ = false;
    bool animLooked_ = false;
    bool splitReloadRunning_ = false;
};

}  // namespace Vantor
