#include "platform/math/Vector4.h"

#include "platform/math/Format.h"

namespace engine {

std::string Vector4::ToString() const { return ToString(2); }

std::string Vector4::ToString(int decimals) const { return math_detail::FormatTuple({x, y, z, w}, decimals); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 d = target - current;
    const float sq = d.sqrMagnitude();
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    const float sq = Dot(b, b);
    if (sq < Mathf::Epsilon) return zero();
    return b * (Dot(a, b) / sq);
}

}  // namespace engine
