/*
 * Text output and stepping are handed to the shared math_detail helpers, and only projection is
 * worked out here.
 */
#include "platform/math/Vector4.h"

#include "platform/math/Format.h"
#include "platform/math/VectorOps.h"

namespace engine {

std::string Vector4::ToString() const { return ToString(2); }

std::string Vector4::ToString(int decimals) const { return math_detail::FormatTuple({x, y, z, w}, decimals); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    return math_detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    const float sq = Dot(b, b);
    // A b of nearly zero length has no direction to project on, and the division would blow up.
    if (sq < Mathf::Epsilon) return zero();
    return b * (Dot(a, b) / sq);
}

}  // namespace engine
