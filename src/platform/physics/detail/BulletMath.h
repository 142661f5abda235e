#pragma once
// Conversions between engine maths and Bullet's. Both use the same algebra
// (component-wise vectors, x/y/z/w quaternions), so values map one to one.

#include <cmath>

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

// `m` times the identity, bit for bit as Bullet's product works it out, for
// a third of its arithmetic: each entry of the product adds the entry to its
// row's others times zero (which turns -0 into +0 unless all three are
// negative, and spreads an entry that is not finite over its row). With no
// entry zero or not finite, that leaves every entry as it is.
inline btMatrix3x3 TimesIdentity(const btMatrix3x3& m) {
    const btVector3 &a = m[0], &b = m[1], &c = m[2];
    const btScalar all = a.x() * a.y() * a.z() * b.x() * b.y() * b.z() * c.x() * c.y() * c.z();
    if (std::isfinite(all) && all != 0)  // a zero entry makes it zero, one not finite makes it so
        return btMatrix3x3(a.x(), a.y(), a.z(), b.x(), b.y(), b.z(), c.x(), c.y(), c.z());
    const btVector3 a0 = a * btScalar(0), b0 = b * btScalar(0), c0 = c * btScalar(0);
    return btMatrix3x3((a.x() + a0.y()) + a0.z(), (a0.x() + a.y()) + a0.z(), (a0.x() + a0.y()) + a.z(),
                       (b.x() + b0.y()) + b0.z(), (b0.x() + b.y()) + b0.z(), (b0.x() + b0.y()) + b.z(),
                       (c.x() + c0.y()) + c0.z(), (c0.x() + c.y()) + c0.z(), (c0.x() + c0.y()) + c.z());
}

// `frame` moved by `shift` along its own axes: frame * (identity basis,
// shift), bit for bit, without the product's multiplications by one.
inline btTransform ShiftedBy(const btTransform& frame, const btVector3& shift) {
    return btTransform(TimesIdentity(frame.getBasis()), frame(shift));
}

}  // namespace engine::physics_detail
