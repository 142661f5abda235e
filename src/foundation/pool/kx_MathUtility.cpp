/*
 * Clamps, wraps and measures angles, and projects points onto segments. The functions keep no
 * state and take and return degrees, converting to radians only around the trigonometric calls.
 * Which clamp fits depends on the range: Clamp360Angle understands one that passes through 0,
 * while ClampAngle just puts reversed limits in order.
 */
#include "foundation/pool/kx_MathUtility.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics.h"

namespace Vantor {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;
}  // namespace

Vector3 kx_MathUtility::Gravity() { return engine::Physics::gravity(); }

float kx_MathUtility::InverseLerp(const Vector3& a, const Vector3& b, const Vector3& value) {
    const Vector3 ab = b - a;
    // This is the squared length, which is what the projection divides by: from 0 to 4 on one
    // axis, a value at 1 gives 4 / 16 = 0.25.
    const float length = Vector3::Dot(ab, ab);
    if (length <= 0) return 0;
    return Vector3::Dot(value - a, ab) / length;
}

Quaternion kx_MathUtility::ClampRotationAroundAxis(Quaternion q, float minimun, float maximun, Axis axis) {
    if (q.w == 0) return q;  // a half turn has no finite tangent; leave it as it is
    // Dividing by w turns a component into the tangent of half its angle, which atan can undo. For
    // a 90 degree turn about X, x becomes 1 and the angle reads 90; clamped to 60, x is written
    // back as tan(30), about 0.577.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float& component = axis == Axis::X ? q.x : q.y;
    float angle = 2.0f * kRadToDeg * std::atan(component);
    angle = std::clamp(angle, minimun, maximun);
    component = std::tan(0.5f * kDegToRad * angle);
    return q;
}

float kx_MathUtility::Distance(const Vector3& from, const Vector3& to) { return Vector3::Distance(from, to); }

float kx_MathUtility::Clamp360Angle(float angle, float min, float max) {
    if (min > max) {
        // The range wraps through 0: inside when at or above min, or at or below max.
        if (angle >= min || angle <= max) return angle;
        // For a range from 300 to 60, an angle of 100 lies 200 from min and 40 from max, so it
        // becomes 60.
        return GetNearestBetweenTwo(angle, min, max);
    }
    return std::clamp(angle, min, max);
}

float kx_MathUtility::GetNearestBetweenTwo(float val, float min, float max) {
    // On a tie max wins.
    return std::fabs(min - val) < std::fabs(max - val) ? min : max;
}

float kx_MathUtility::ClampAngle(float ang, float min, float max) {
    // One turn at most is added or removed: -400 becomes -40 before the clamp.
    if (ang < -360.0f) ang += 360.0f;
    if (ang > 360.0f) ang -= 360.0f;
    // std::clamp is undefined when the lower limit exceeds the upper one.
    if (min > max) std::swap(min, max);
    return std::clamp(ang, min, max);
}

float kx_MathUtility::WrapAngle(float angle) {
    angle = std::fmod(angle, 360.0f);
    // 270 becomes -90, while 180 stays 180.
    if (angle > 180.0f) return angle - 360.0f;
    return angle;
}

float kx_MathUtility::AngleSigned(const Vector3& vector1, const Vector3& vector2, const Vector3& normal) {
    // The cross product supplies the sine part and the dot product the cosine part, so atan2 gets
    // the sign right. From (1,0,0) to (0,1,0) around (0,0,1) the angle is +90.
    return std::atan2(Vector3::Dot(normal, Vector3::Cross(vector1, vector2)), Vector3::Dot(vector1, vector2)) *
           kRadToDeg;
}

bool kx_MathUtility::Approximately(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

}  // namespace Vantor
