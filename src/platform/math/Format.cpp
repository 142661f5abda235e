/*
 * Prints floats as fixed-point text through std::to_chars, which ignores the locale.
 */
#include "platform/math/Format.h"

#include <charconv>
#include <cmath>

namespace engine::math_detail {

std::string FormatFixed(float value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    // Ample: the largest float has 39 integer digits, so sign, point and 9 decimals make 50
    // characters.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), static_cast<double>(value), std::chars_format::fixed, decimals);
    std::string out(buf, res.ptr);
    // Small negatives round to text such as "-0.00", which becomes "0.00".
    if (!out.empty() && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string FormatTuple(std::initializer_list<float> values, int decimals) {
    std::string out = "(";
    bool first = true;
    for (float v : values) {
        if (!first) out += ", ";
        first = false;
        out += FormatFixed(v, decimals);
    }
    out += ')';
    return out;
}

}  // namespace engine::math_detail
