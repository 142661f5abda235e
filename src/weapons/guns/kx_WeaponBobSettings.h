#pragma once
// The weapon bob's tuning (configuration asset "WeaponBobSettings"): phase
// speeds, oscillation, roll and pitch amplitudes and smoothing for walking and
// running, the idle phase speed, the aim damping and the wave shapes.

#include <memory>

#include "platform/data/JsonRecord.h"
#include "platform/math/AnimationCurve.h"

namespace Vantor {

class kx_WeaponBobSettings {
public:
    static constexpr const char* kAssetName = "WeaponBobSettings";

    float WalkSpeedMultiplier = 1;
    float EulerZAmount = 5;
    float EulerXAmount = 5;
    float WalkOscillationAmount = 0.04f;
    float WalkLerpSpeed = 2;
    float RunSpeedMultiplier = 1;
    float RunEulerZAmount = 5;
    float RunEulerXAmount = 5;
    float RunOscillationAmount = 0.1f;
    float RunLerpSpeed = 4;
    float idleBobbingSpeed = 0.1f;
    float AimIntensity = 0.01f;
    float aimRotationIntensity = 0.33f;
    bool pitchTowardUp = true;
    // Wave shapes (authoring data; not read from the asset file).
    engine::AnimationCurve rollCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve pitchCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // The client's copy of the asset (defaults, with a warning, when the file is missing).
    static std::shared_ptr<const kx_WeaponBobSettings> Load();

    VANTOR_FIELDS(kx_WeaponBobSettings, WalkSpeedMultiplier, EulerZAmount, EulerXAmount, WalkOscillationAmount,
                  WalkLerpSpeed, RunSpeedMultiplier, RunEulerZAmount, RunEulerXAmount, RunOscillationAmount,
                  RunLerpSpeed, idleBobbingSpeed, AimIntensity, aimRotationIntensity, pitchTowardUp)
};

}  // namespace Vantor
