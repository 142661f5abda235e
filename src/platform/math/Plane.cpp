/*
 * Formats a plane as text, its normal first and its distance after.
 */
#include "platform/math/Plane.h"

#include "platform/math/Format.h"

namespace engine {

std::string Plane::ToString() const {
    return "(normal:" + normal.ToString() + ", distance:" + math_detail::FormatFixed(distance, 2) + ")";
}

}  // namespace engine
