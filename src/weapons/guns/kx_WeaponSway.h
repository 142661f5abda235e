#pragma once
// The first-person weapon sway: the weapon lags behind the look input, pushes
// with forward movement, rolls with strafing and dips on landing.

#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "weapons/guns/kx_WeaponSwayBase.h"

namespace Vantor {

class kx_WeaponSway : public kx_WeaponSwayBase {
    KX_BEHAVIOUR(kx_WeaponSway)
public:
    float maxAmount = 0.05f;
    float delayAmplitude = 2;
    float pushAmplutide = 0.2f;
    float sideAngleAmplitude = 4;
    float Smoothness = 3;
    float aimMultiplier = 0.05f;
    float m_time = 0.2f;  // seconds of the landing dip
    float m_ReturnSpeed = 5;
    float SliderAmount = 12;
    float DownAmount = 13;
    engine::AnimationCurve downCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Vector3 defaultPosition;
    engine::Quaternion defaultRotation = engine::Quaternion::identity();
    engine::Quaternion delayRotation = engine::Quaternion::identity();
    engine::Vector3 targetVector;
    engine::Ref<engine::Transform> m_Transform;
    float factorX = 0, factorY = 0, factorZ = 0;
    engine::Vector3 defaultEuler;
    float deltaTime = 0;
    bool isAiming = false;
    float amplitudeMultiplier = 1;

    float Amount() const { return amount_; }
    void SetAmount(float value) { amount_ = value; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void SetMotionMultiplier(float multiplier) override { amplitudeMultiplier = multiplier; }
    void UseAimSettings() override { amplitudeMultiplier = aimMultiplier; }
    void ResetSettings() override;
    // The landing dip: value 3.3 or more dips fully.
    void OnLand(float value);

private:
    engine::Routine LandingDip(float value);
    float amount_ = 2;
};

}  // namespace Vantor
