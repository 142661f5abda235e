#pragma once
// Conversions between engine maths and Bullet's. Both use the same algebra
// (component-wise vectors, x/y/z/w quaternions), so values map one to one.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return Vector3{v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion{q.x(), q.y(), q.z(), q.w()}; }
// Bullet's matrix from a quaternion divides by its squared length, so a
// quaternion of about unit length (every pose a transform holds) gives the
// rotation its normalised form would without normalising it first; others
// (near zero, not finite) are normalised as ever, no rotation for a degenerate one.
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    const float d = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (d > 0.5f && d < 2.0f) return btTransform(ToBt(q), ToBt(p));
    return btTransform(ToBt(q.normalized()), ToBt(p));
}

}  // namespace engine::physics_detail
