/*
 * Formats a rectangle as text with two decimals, showing the stored size even when it is negative.
 */
#include "platform/math/Rect.h"

#include "platform/math/Format.h"

namespace engine {

std::string Rect::ToString() const {
    using math_detail::FormatFixed;
    return "(x:" + FormatFixed(x, 2) + ", y:" + FormatFixed(y, 2) + ", width:" + FormatFixed(width, 2) +
           ", height:" + FormatFixed(height, 2) + ")";
}

}  // namespace engine
