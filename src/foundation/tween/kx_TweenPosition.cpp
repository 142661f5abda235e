/*
 * Captures the local position in Awake; Apply then interpolates between it and vector, ending at
 * vector for To and at the captured position for From.
 */
#include "foundation/tween/kx_TweenPosition.h"

namespace Vantor {

void kx_TweenPosition::Awake() { defaultVector = transform()->localPosition(); }

void kx_TweenPosition::OnEnable() {
    if (onEnable) StartTween();
}

void kx_TweenPosition::Apply(float t) {
    const engine::Vector3 from = tweenTarget == TweenOrigin::To ? defaultVector : vector;
    const engine::Vector3 to = tweenTarget == TweenOrigin::To ? vector : defaultVector;
    transform()->SetLocalPosition(engine::Vector3::LerpUnclamped(from, to, t));
}

}  // namespace Vantor
