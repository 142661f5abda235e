#pragma once
// The first-person weapon bob on the weapon holder: the holder (and a share
// of the camera) sways with the player's steps, stronger when running, nearly
// still when aiming; the steps of the roll wave play the footstep sounds.

#include <functional>
#include <memory>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "weapons/guns/kx_WeaponBobBase.h"
#include "weapons/guns/kx_WeaponBobSettings.h"

namespace Vantor {

class kx_FirstPersonControllerBase;
class kx_PlayerReferences;

class kx_WeaponBob : public kx_WeaponBobBase {
    KX_BEHAVIOUR(kx_WeaponBob)
public:
    std::shared_ptr<const kx_WeaponBobSettings> settings;
    engine::Vector3 midpoint;
    engine::Vector3 localRotation;
    float timer = 0;
    float lerp = 2;
    float bobbingSpeed = 0;
    engine::Ref<kx_FirstPersonControllerBase> motor;
    float BobbingAmount = 0;
    float tempWalkSpeed = 0, tempRunSpeed = 0, tempIdleSpeed = 0;
    float waveslice = 0, waveslice2 = 0;
    float eulerZ = 0, eulerX = 0;
    bool rightFoot = false;
    engine::Vector3 currentPosition, currentRotation, bobEuler;
    std::function<void(PlayerState)> AnimateCallback;
    engine::Ref<kx_PlayerReferences> playerReferences;
    bool useAnimation = false;
    engine::Quaternion bobRotation = engine::Quaternion::identity();
    float rotationIntensity = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

    void Stop() override;
    void AnimatedThis(std::function<void(PlayerState)> callback, bool useAnimation) override;
    void OnAimChange(bool aiming);

private:
    const kx_WeaponBobSettings& Settings();
    kx_FirstPersonControllerBase* Motor();
    bool IsOwner() const;
    void StateValues(kx_FirstPersonControllerBase& m);
    void IdleValues();
    void Apply(kx_FirstPersonControllerBase& m);
    void Footsteps(kx_FirstPersonControllerBase& m);
    void MoveToDefault(float dt);
    void MoveHolder(const engine::Vector3& target, float dt);
};

}  // namespace Vantor
