#pragma once
// The kit's static math helpers (angles in degrees).

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Vantor {

struct kx_MathUtility {
    enum class Axis { X, Y };

    static engine::Vector3 Gravity();
    // Projection parameter of value on a->b (not clamped); 0 for a == b.
    static float InverseLerp(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& value);
    static engine::Quaternion ClampRotationAroundAxis(engine::Quaternion q, float minimun, float maximun, Axis axis);
    static float Distance(const engine::Vector3& from, const engine::Vector3& to);
    static float Clamp360Angle(float angle, float min, float max);
    static float GetNearestBetweenTwo(float val, float min, float max);
    static float ClampAngle(float ang, float min, float max);
    static float WrapAngle(float angle);
    static float AngleSigned(const engine::Vector3& vector1, const engine::Vector3& vector2,
                             const engine::Vector3& normal);
    static bool Approximately(float a, float b, float tolerance);
};

}  // namespace Vantor
