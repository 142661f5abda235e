/*
 * Gives each axis its own curve, so an object can stretch unevenly; Apply runs during the tween
 * and OnForwardEnd sets the resting scale.
 */
#pragma once
// Scales an object along three curves.

#include "foundation/tween/kx_TweenBase.h"
#include "platform/math/AnimationCurve.h"

namespace Vantor {

class kx_TweenCurveScale : public kx_TweenBase {
public:
    bool OnStart = true;
    bool ApplyOnStart = true;
    // Applied to all three axes: curve value 0.5 with Multiplier 2 gives 1.
    float Multiplier = 1;
    engine::AnimationCurve X = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve Y = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve Z = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Vector3 defaultScale = engine::Vector3::one();

    void OnEnable() override;

protected:
    void Apply(float t) override;
    void OnForwardEnd() override;
};

}  // namespace Vantor
