#pragma once
// One third-person camera placement: an offset beside and above the head, a
// distance behind it, a rotation, and how a transition to it runs.

#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_TPViewData {
public:
    engine::Vector2 ViewPosition;  // sideways, upward
    engine::Vector3 ViewRotation;  // Euler degrees
    float DistanceFromPlayer = 5;
    float TransitionDuration = 0.5f;  // seconds
    engine::AnimationCurve transitionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // The camera's local position in the camera holder's space.
    engine::Vector3 GetViewPosition() const { return {ViewPosition.x, ViewPosition.y, -DistanceFromPlayer}; }
};

}  // namespace Vantor
