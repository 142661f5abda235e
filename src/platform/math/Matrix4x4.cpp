/*
 * Builds, inverts and takes apart 4x4 transforms for column vectors. Determinant and inverse share
 * one double-precision cofactor routine, and object placement goes through TRS, so its conventions
 * also govern LookAt. Rotation and scale are read back from the first three columns, which
 * presumes a matrix without shear or projection.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

#include "platform/math/Format.h"

namespace engine {

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector3 a = MultiplyPoint3x4(p);
    // The bottom row gives w. For an affine matrix it is 0, 0, 0, 1, so w is 1 and the result
    // equals MultiplyPoint3x4; w = 0 yields infinite or NaN components.
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    w = 1.0f / w;
    return a * w;
}

namespace {

// Cofactor expansion in double precision; returns the determinant and fills `inv` with the adjugate.
double Adjugate(const Matrix4x4& src, double inv[16]) {
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = src[i];
    // Each entry is a signed 3x3 determinant: row r, column c of inv leaves out row c and column r
    // of the source. inv[4], at row 0 and column 1, thus uses nothing from row 1 or column 0.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Row 0 of the adjugate times column 0 of the source, so inv must be filled first.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

}  // namespace

float Matrix4x4::determinant() const {
    double adj[16];
    return static_cast<float>(Adjugate(*this, adj));
}

Matrix4x4 Matrix4x4::inverse() const {
    double adj[16];
    const double det = Adjugate(*this, adj);
    // Only an exactly zero or non-finite determinant counts as singular; a tiny one still divides
    // and gives large entries.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r[i] = static_cast<float>(adj[i] / det);
    return r;
}

Quaternion Matrix4x4::rotation() const {
    const Vector3 x = ToVector3(GetColumn(0)).normalized();
    const Vector3 y = ToVector3(GetColumn(1)).normalized();
    const Vector3 z = ToVector3(GetColumn(2)).normalized();
    // A zero column has no direction, so there is no full set of axes to convert.
    if (x.sqrMagnitude() == 0.0f || y.sqrMagnitude() == 0.0f || z.sqrMagnitude() == 0.0f) return Quaternion::identity();
    return Quaternion::FromAxes(x, y, z);
}

Vector3 Matrix4x4::lossyScale() const {
    return {ToVector3(GetColumn(0)).magnitude(), ToVector3(GetColumn(1)).magnitude(),
            ToVector3(GetColumn(2)).magnitude()};
}

// Uses the approximate matrix comparison, so entries need not match bit for bit.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

// Writes one line per row with tabs between values, and a newline after the last row too.
std::string Matrix4x4::ToString() const {
    std::string s;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (c) s += '\t';
            s += math_detail::FormatFixed((*this)(r, c), 5);
        }
        s += '\n';
    }
    return s;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
    // The formulas expect a unit quaternion. A quarter turn about z, (0, 0, 0.7071, 0.7071), gives
    // zz = wz = 1, so column 0 becomes (0, s.x, 0).
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    // Scaling whole columns makes the scale act before the rotation.
    m.m00 = (1.0f - (yy + zz)) * s.x;
    m.m10 = (xy + wz) * s.x;
    m.m20 = (xz - wy) * s.x;
    m.m01 = (xy - wz) * s.y;
    m.m11 = (1.0f - (xx + zz)) * s.y;
    m.m21 = (yz + wx) * s.y;
    m.m02 = (xz + wy) * s.z;
    m.m12 = (yz - wx) * s.z;
    m.m22 = (1.0f - (xx + yy)) * s.z;
    m.m03 = p.x;
    m.m13 = p.y;
    m.m23 = p.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // Half the angle counts: 90 degrees gives tan(45) = 1 and a cotangent of 1.
    const float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    const float deltaZ = zNear - zFar;
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    // With planes at 1 and 3, m22 is -2 and m23 is -3: z = -1 gives -1 over w = 1, and z = -3
    // gives 3 over w = 3. The planes must differ, or deltaZ is zero.
    m.m22 = (zFar + zNear) / deltaZ;
    m.m23 = 2.0f * zNear * zFar / deltaZ;
    // Puts -z into w, with m33 left at 0, so the later division by w shrinks distant points.
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    // Each range maps onto -1..1: with left 0 and right 10, m00 is 0.2 and m03 is -1, so x = 10
    // gives 1.
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // This maps the object's local space to the space of from and to; inverse() goes the other
    // way.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

}  // namespace engine
