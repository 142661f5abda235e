/*
 * Gives the math tests readable failure output and tolerant comparisons. GoogleTest finds the
 * PrintTo overloads by argument-dependent lookup, so they must stay in the namespace of the types
 * they print. The comparison helpers return an AssertionResult, so a test wraps them in
 * EXPECT_TRUE or ASSERT_TRUE and a failure message carries both operands.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include <ostream>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {

// Readable failure messages.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << v.ToString(5); }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << v.ToString(5); }
inline void PrintTo(const Vector4& v, std::ostream* os) { *os << v.ToString(5); }
inline void PrintTo(const Quaternion& q, std::ostream* os) { *os << q.ToString(6); }
inline void PrintTo(const Color& c, std::ostream* os) { *os << c.ToString(); }
inline void PrintTo(const Color32& c, std::ostream* os) { *os << c.ToString(); }
inline void PrintTo(const Rect& r, std::ostream* os) { *os << r.ToString(); }

}  // namespace engine

namespace engine::test {

// The tolerance is absolute and bounds the length of the difference vector, not each component on
// its own.
inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString(5) << " vs " << b.ToString(5);
}

// Same rotation (q and -q are the same rotation), within tolDeg degrees. Measured from the chord
// between the unit quaternions, which stays precise for tiny angles.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolDeg = 0.01f) {
    const Quaternion na = a.normalized(), nb = b.normalized();
    // Flips nb when it lies in the opposite hemisphere, so the chord is measured to the nearer of
    // nb and -nb.
    const double s = Quaternion::Dot(na, nb) < 0.0f ? -1.0 : 1.0;
    const double dx = na.x - s * nb.x, dy = na.y - s * nb.y, dz = na.z - s * nb.z, dw = na.w - s * nb.w;
    const double chord = std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
    // A rotation by angle A separates unit quaternions by A/2, giving a chord of 2 sin(A/4). For
    // 90 degrees the chord is about 0.765 and 4 asin(0.383) returns 90. The fmin keeps rounding
    // from pushing asin out of its domain.
    const double angle = 4.0 * std::asin(std::fmin(chord / 2.0, 1.0)) * 180.0 / 3.14159265358979323846;
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString() << " differ by " << angle
                                         << " degrees";
}

// Angles equal modulo 360.
inline ::testing::AssertionResult SameAngle(float a, float b, float tol = 1e-3f) {
    if (std::fabs(Mathf::DeltaAngle(a, b)) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}

}  // namespace engine::test
