/*
 * Measures, projects, turns and orthogonalises 3D vectors. Slerp and RotateTowards share one path:
 * SplitDirections separates lengths from directions, TurnTowards rotates the direction, and the
 * length is changed on its own and multiplied back. When a vector is too short to have a
 * direction, both fall back to straight-line movement. Stepping, length clamping and smoothing are
 * passed to math_detail.
 */
#include "platform/math/Vector3.h"

#include "platform/math/Format.h"
#include "platform/math/VectorOps.h"

namespace engine {

std::string Vector3::ToString() const { return ToString(2); }

std::string Vector3::ToString(int decimals) const { return math_detail::FormatTuple({x, y, z}, decimals); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return math_detail::MoveTowards(current, target, maxDistanceDelta);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

// The axis decides which side counts as positive, so reversing it flips the sign.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

// Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (2, 0, 0)
// gives 6 / 4 = 1.5 and so (3, 0, 0).
Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return zero();
    return onNormal * (Dot(vector, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    const float sq = Dot(planeNormal, planeNormal);
    // Too short a normal defines no plane, so nothing is removed.
    if (sq < Mathf::Epsilon) return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sq);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) { return math_detail::ClampMagnitude(v, maxLength); }

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return math_detail::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

namespace {

// A unit vector orthogonal to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
    Vector3 p = Vector3::Cross(n, Vector3::right());
    // The first cross product vanishes when n lies along X, and up is then certain to be
    // perpendicular to it.
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(n, Vector3::up());
    return p.normalized();
}

// Unit direction at `angle` radians from unit a in the plane of a and unit b, turning towards b.
Vector3 TurnTowards(const Vector3& a, const Vector3& b, float angle) {
    // Subtracting the part of b along a leaves the direction in their plane at right angles to a.
    // For parallel or opposite vectors nothing is left, so an arbitrary perpendicular picks the
    // plane.
    Vector3 perp = b - a * Vector3::Dot(a, b);
    if (perp.sqrMagnitude() < 1e-12f) perp = AnyPerpendicular(a);
    perp.Normalize();
    return a * std::cos(angle) + perp * std::sin(angle);
}

// Two vectors as unit directions, lengths and the angle between them (radians).
struct DirectionPair {
    Vector3 ua, ub;
    float ma, mb, omega;
};

// On false only the two lengths have been written, so callers must not read the directions or
// omega.
bool SplitDirections(const Vector3& a, const Vector3& b, DirectionPair& out) {
    out.ma = a.magnitude();
    out.mb = b.magnitude();
    if (out.ma < Vector3::kEpsilon || out.mb < Vector3::kEpsilon) return false;
    out.ua = a / out.ma;
    out.ub = b / out.mb;
    out.omega = std::acos(Mathf::Clamp(Vector3::Dot(out.ua, out.ub), -1.0f, 1.0f));
    return true;
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    DirectionPair p;
    if (!SplitDirections(a, b, p)) return LerpUnclamped(a, b, t);
    // From (2, 0, 0) to (0, 4, 0) at t = 0.5, the direction turns 45 degrees and the length is 3,
    // giving about (2.12, 2.12, 0).
    return TurnTowards(p.ua, p.ub, p.omega * t) * (p.ma + (p.mb - p.ma) * t);
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    DirectionPair p;
    if (!SplitDirections(current, target, p)) return MoveTowards(current, target, maxMagnitudeDelta);
    const float length = Mathf::MoveTowards(p.ma, p.mb, maxMagnitudeDelta);
    // Returns the target direction itself once it is within reach, so the turn cannot overshoot.
    if (maxRadiansDelta >= p.omega) return p.ub * length;
    // A negative delta turns away, at most until opposite the target.
    const float angle = Mathf::Max(maxRadiansDelta, p.omega - Mathf::PI);
    // With a gap of 60 degrees the lower limit is -120 degrees, which ends exactly opposite the
    // target.
    return TurnTowards(p.ua, p.ub, angle) * length;
}

// Keeps the normal's direction and bends the tangent to fit. The normal must be unit length before
// the subtraction, which does not divide by its length.
void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal.Normalize();
    if (normal.sqrMagnitude() == 0.0f) normal = forward();
    tangent = tangent - normal * Dot(normal, tangent);
    if (tangent.sqrMagnitude() < 1e-12f) tangent = AnyPerpendicular(normal);
    tangent.Normalize();
}

// Earlier arguments take priority: the binormal gives up its parts along the other two. It stays
// on its own side, so the three axes may be left- or right-handed.
void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    binormal = binormal - normal * Dot(normal, binormal) - tangent * Dot(tangent, binormal);
    // A binormal lying in the plane of the other two leaves no remainder, so the cross product
    // supplies the missing axis.
    if (binormal.sqrMagnitude() < 1e-12f) binormal = Cross(normal, tangent);
    binormal.Normalize();
}

}  // namespace engine
