/*
 * Samples one curve per axis for the local scale while the tween runs.
 */
#include "foundation/tween/kx_TweenCurveScale.h"

namespace Vantor {

namespace {
float LastKey(const engine::AnimationCurve& curve) {
    return curve.length() > 0 ? curve[curve.length() - 1].value : 0.0f;
}
}  // namespace

void kx_TweenCurveScale::OnEnable() {
    if (ApplyOnStart) Apply(0);
    if (OnStart) StartTween();
}

void kx_TweenCurveScale::Apply(float t) {
    transform()->SetLocalScale(engine::Vector3{X.Evaluate(t), Y.Evaluate(t), Z.Evaluate(t)} * Multiplier);
}

// A curve may end before or after time 1, so the resting scale comes from its last key.
void kx_TweenCurveScale::OnForwardEnd() {
    transform()->SetLocalScale(engine::Vector3{LastKey(X), LastKey(Y), LastKey(Z)} * Multiplier);
}

}  // namespace Vantor
