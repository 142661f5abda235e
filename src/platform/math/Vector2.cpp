/*
 * Holds the Vector2 operations that need formatting, angles or the math_detail helpers, which
 * Vector3 also calls.
 */
#include "platform/math/Vector2.h"

#include "platform/math/Format.h"
#include "platform/math/VectorOps.h"

namespace engine {

std::string Vector2::ToString() const { return ToString(2); }

std::string Vector2::ToString(int decimals) const { return math_detail::FormatTuple({x, y}, decimals); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return math_detail::MoveTowards(current, target, maxDistanceDelta);
}

// One root over both squared lengths replaces two. Vectors too short to have a direction give 0.
float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding could push the cosine past 1, where acos returns NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // This is the z of the 3D cross product: from (1, 0) to (0, 1) it is 1, giving +90.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return math_detail::ClampMagnitude(v, maxLength); }

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return math_detail::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
