#pragma once

#include <initializer_list>
#include <string>

namespace engine::math_detail {

// Fixed-point text of a float, independent of the C locale ("1.50", never "1,50").
// A value that prints as zero never carries a minus sign.
std::string FormatFixed(float value, int decimals);

// "(a, b, c)" with every component printed by FormatFixed.
std::string FormatTuple(std::initializer_list<float> values, int decimals);

}  // namespace engine::math_detail
