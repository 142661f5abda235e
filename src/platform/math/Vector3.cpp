#include "platform/math/Vector3.h"

#include "platform/math/Format.h"

namespace engine {

std::string Vector3::ToString() const { return ToString(2); }

std::string Vector3::ToString(int decimals) const { return math_detail::FormatTuple({x, y, z}, decimals); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float sq = d.sqrMagnitude();
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    const float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return zero();
    return onNormal * (Dot(vector, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    const float sq = Dot(planeNormal, planeNormal);
    if (sq < Mathf::Epsilon) return vector;
    return vector - planeNormal * (Dot(vector, planeNormal) / sq);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTo = target;
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never overshoot the original target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : zero();
    }
    return output;
}

namespace {

// A unit vector orthogonal to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
    Vector3 p = Vector3::Cross(n, Vector3::right());
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(n, Vector3::up());
    return p.normalized();
}

// Unit direction at `angle` radians from unit a in the plane of a and unit b, turning towards b.
Vector3 TurnTowards(const Vector3& a, const Vector3& b, float angle) {
    Vector3 perp = b - a * Vector3::Dot(a, b);
    if (perp.sqrMagnitude() < 1e-12f) perp = AnyPerpendicular(a);
    perp.Normalize();
    return a * std::cos(angle) + perp * std::sin(angle);
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float ma = a.magnitude();
    const float mb = b.magnitude();
    if (ma < kEpsilon || mb < kEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 ua = a / ma;
    const Vector3 ub = b / mb;
    const float omega = std::acos(Mathf::Clamp(Dot(ua, ub), -1.0f, 1.0f));
    const float length = ma + (mb - ma) * t;
    return TurnTowards(ua, ub, omega * t) * length;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float mc = current.magnitude();
    const float mt = target.magnitude();
    if (mc < kEpsilon || mt < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 uc = current / mc;
    const Vector3 ut = target / mt;
    const float omega = std::acos(Mathf::Clamp(Dot(uc, ut), -1.0f, 1.0f));
    const float length = Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
    if (maxRadiansDelta >= omega) return ut * length;
    const float angle = Mathf::Max(maxRadiansDelta, omega - Mathf::PI);
    return TurnTowards(uc, ut, angle) * length;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal.Normalize();
    if (normal.sqrMagnitude() == 0.0f) normal = forward();
    tangent = tangent - normal * Dot(normal, tangent);
    if (tangent.sqrMagnitude() < 1e-12f) tangent = AnyPerpendicular(normal);
    tangent.Normalize();
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    binormal = binormal - normal * Dot(normal, binormal) - tangent * Dot(tangent, binormal);
    if (binormal.sqrMagnitude() < 1e-12f) binormal = Cross(normal, tangent);
    binormal.Normalize();
}

}  // namespace engine
