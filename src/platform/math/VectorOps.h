#pragma once

#include <cmath>

#include "platform/math/Mathf.h"

// Algorithms shared by the vector types; V needs +, -, * float, / float, sqrMagnitude(), Dot, zero().
namespace engine::math_detail {

template <typename V>
V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
    const V d = target - current;
    const float sq = d.sqrMagnitude();
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

template <typename V>
V ClampMagnitude(const V& v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

// Critically damped spring step shared by the scalar and vector SmoothDamp: omega and the
// exponential decay factor approximated by its Taylor polynomial.
struct Spring {
    float omega;
    float exp;
};

inline Spring SpringStep(float& smoothTime, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

template <typename V>
V SmoothDamp(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    const Spring s = SpringStep(smoothTime, deltaTime);
    const V originalTo = target;
    const V change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const V temp = (currentVelocity + change * s.omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * s.omega) * s.exp;
    V output = target + (change + temp) * s.exp;
    // Never overshoot the original target.
    if (V::Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = V::zero();
    }
    return output;
}

}  // namespace engine::math_detail
