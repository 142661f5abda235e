/*
 * Builds, converts and blends rotations stored as x, y, z, w, with angles in degrees at the
 * interface and radians inside. Constructors from axes, directions and angle plus axis meet in
 * FromAxes, FromToRotation and AngleAxis, while reading Euler angles goes through a small set of
 * rotation matrix terms shared by eulerAngles and EulerYaw. Interpolation runs through the
 * unclamped variants, which pick the short way round and normalise the result. Degenerate input
 * such as a zero axis or zero direction yields the identity instead of a division by zero. Nothing
 * is kept between calls.
 */
#include "platform/math/Quaternion.h"

#include "platform/math/Format.h"
#include "platform/math/QuaternionYaw.h"

namespace engine {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Brings an angle into [0, 360): fmod keeps the sign of its input, so -30 becomes 330. A tiny
// negative such as -1e-9 lands just under 360 as a double but rounds to 360.0f as a float, which
// the last test turns into 0.
float WrapDegrees(double a) {
    double r = std::fmod(a, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    if (f >= 360.0f) f = 0.0f;
    return f;
}

}  // namespace

// Expands the product of the three single-axis quaternions directly, working in double and
// narrowing only at the end. Euler(90, 0, 0) has sx and cx near 0.7071 and the other sines 0,
// giving (0.7071, 0, 0, 0.7071).
Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * kDeg2Rad * 0.5;
    const double hy = y * kDeg2Rad * 0.5;
    const double hz = z * kDeg2Rad * 0.5;
    // Turns about one or two axes are the common case: a zero half angle's sine is
    // itself (its sign kept) and its cosine 1, exactly what the library returns.
    const auto sinCos = [](double h, double& s, double& c) {
        if (h == 0.0) {
            s = h;
            c = 1.0;
        } else {
            s = std::sin(h);
            c = std::cos(h);
        }
    };
    double sx, cx, sy, cy, sz, cz;
    sinCos(hx, sx, cx);
    sinCos(hy, sy, cy);
    sinCos(hz, sz, cz);
    // qy * qx * qz
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

namespace {
// The unit rotation's terms Euler angles are read from (R = Ry * Rx * Rz).
struct EulerTerms {
    double qx, qy, qz, qw;
    // mRC is row R, column C of the matrix. cosX is the size of the cosine of the pitch, so it is
    // never negative.
    double m00, m01, m02, m12, m22, cosX;
};

// False for a quaternion too short to make a unit one of.
bool ReadEulerTerms(const Quaternion& q, EulerTerms& t) {
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n < 1e-12) return false;
    qx /= n;
    qy /= n;
    qz /= n;
    qw /= n;
    t = {qx, qy, qz, qw, 1.0 - 2.0 * (qy * qy + qz * qz), 2.0 * (qx * qy - qw * qz), 2.0 * (qx * qz + qw * qy),
         2.0 * (qy * qz - qw * qx), 1.0 - 2.0 * (qx * qx + qy * qy), 0.0};
    // m02 is sin(yaw) * cos(pitch) and m22 is cos(yaw) * cos(pitch), so their combined length
    // leaves the pitch's cosine alone.
    t.cosX = std::sqrt(t.m02 * t.m02 + t.m22 * t.m22);
    return true;
}

// Written as a negated greater-than so that a NaN also counts as gimbal lock.
bool Gimbal(const EulerTerms& t) { return !(t.cosX > 1e-6); }

// At a pitch of +90 degrees only yaw - roll is defined, at -90 only yaw + roll: the roll is taken as 0.
double YawRadians(const EulerTerms& t) {
    if (!Gimbal(t)) return std::atan2(t.m02, t.m22);
    // m12 is minus the sine of the pitch, so a negative value means +90 degrees. There m01 and m00
    // are the sine and cosine of yaw - roll; at -90, -m01 and m00 are those of yaw + roll.
    return t.m12 < 0.0 ? std::atan2(t.m01, t.m00) : std::atan2(-t.m01, t.m00);
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
    EulerTerms t;
    if (!ReadEulerTerms(*this, t)) return Vector3::zero();
    const double ey = YawRadians(t);
    double ex, ez;
    if (!Gimbal(t)) {
        const double m10 = 2.0 * (t.qx * t.qy + t.qw * t.qz);
        const double m11 = 1.0 - 2.0 * (t.qx * t.qx + t.qz * t.qz);
        // cosX is not negative, so the pitch falls within -90 to 90 before wrapping; a pitch of
        // -30 is returned as 330.
        ex = std::atan2(-t.m12, t.cosX);
        ez = std::atan2(m10, m11);
    } else {
        ex = (t.m12 < 0.0 ? 1.0 : -1.0) * 3.14159265358979323846 / 2.0;
        ez = 0.0;
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

// Must keep using the same helpers as eulerAngles, since its result is promised to match that yaw
// bit for bit, including 0 for a quaternion too short to normalise.
float EulerYaw(const Quaternion& q) {
    EulerTerms t;
    return ReadEulerTerms(q, t) ? WrapDegrees(YawRadians(t) * kRad2Deg) : 0.0f;
}

Quaternion Quaternion::normalized() const {
    const float d = Dot(*this, *this);
    // Already unit to the last bit: the square root is 1 and each division by
    // it gives the component back, so the division is skipped.
    if (d == 1.0f) return *this;
    const float n = std::sqrt(d);
    // Catches a near-zero length as well as an infinite or NaN one, including a squared length
    // that overflowed.
    if (n < Mathf::Epsilon || !std::isfinite(n)) return identity();
    return {x / n, y / n, z / n, w / n};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    const float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
    // With almost no sine the axis direction is lost in rounding and the division would blow up.
    // The angle, near 0 or 360, is already set.
    if (s < 1e-6f) {
        axis = Vector3::right();
        return;
    }
    axis = Vector3{q.x / s, q.y / s, q.z / s};
}

std::string Quaternion::ToString() const { return ToString(5); }

std::string Quaternion::ToString(int decimals) const { return math_detail::FormatTuple({x, y, z, w}, decimals); }

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const float m = axis.magnitude();
    if (m < Vector3::kEpsilon) return identity();
    const double half = angle * kDeg2Rad * 0.5;
    // Dividing by the length here normalises the axis in the same step, so callers may pass one of
    // another length.
    const float s = static_cast<float>(std::sin(half)) / m;
    return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::FromAxes(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Columns of the rotation matrix are r, u, f.
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Each branch takes the root for a component that is safely away from zero, then derives the
    // others by dividing by s, which is four times that component. Identity axes give trace 3, s =
    // 4 and qw = 1; a half turn about x gives trace -1 and goes to the m00 branch with qx = 1.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion{static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)}
        .normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // Also taken when `up` is zero or very short, as the cross product is then tiny too.
    if (r.sqrMagnitude() < 1e-12f) {
        // Up parallel to forward: take the shortest turn from +Z.
        return FromToRotation(Vector3::forward(), f);
    }
    r.Normalize();
    const Vector3 u = Vector3::Cross(f, r);
    return FromAxes(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite directions leave the cross product near zero, so a perpendicular axis is chosen for
    // the half turn. Crossing with right() fails when `a` lies along it, hence the second try with
    // up().
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + d are the wanted quaternion scaled by twice the cosine of the half
    // angle, so normalising finishes it without trigonometry. At 90 degrees, a unit c and w = 1
    // become 0.7071 each.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double cosom = ax * bx + ay * by + az * bz + aw * bw;
    if (cosom < 0.0) {  // take the short way round
        cosom = -cosom;
        bx = -bx;
        by = -by;
        bz = -bz;
        bw = -bw;
    }
    double s0, s1;
    // Near-equal rotations make sinom approach 0, so they use linear weights. This also keeps a
    // cosom rounded above 1 away from acos.
    if (cosom < 0.9999) {
        const double omega = std::acos(cosom);
        const double sinom = std::sin(omega);
        s0 = std::sin((1.0 - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        s0 = 1.0 - t;
        s1 = t;
    }
    return Quaternion{static_cast<float>(s0 * ax + s1 * bx), static_cast<float>(s0 * ay + s1 * by),
                      static_cast<float>(s0 * az + s1 * bz), static_cast<float>(s0 * aw + s1 * bw)}
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // q and -q are the same rotation; flipping b's weight blends along the shorter arc.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float s0 = 1.0f - t;
    const float s1 = t * sign;
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Turns by the fraction maxDegreesDelta / angle, capped at 1 so it cannot overshoot: 90 degrees
// apart with a step of 30 gives t = 1/3. A negative step gives a negative t and turns away from
// `to`. The zero-angle return prevents a division by zero.
Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    // Differences under roughly 0.16 degrees come out as exactly 0, which makes RotateTowards snap
    // to its target.
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n < Mathf::Epsilon) return identity();
    // Dividing the conjugate by the squared length makes this a true inverse for non-unit
    // quaternions too.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

}  // namespace engine
