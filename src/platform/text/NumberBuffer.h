#pragma once
// Internal to the formatter: a decimal number as digits and a scale, and the
// routines that lay it out in the standard and custom numeric formats.

#include <string>
#include <string_view>

namespace engine::numfmt {

// value = 0.d1d2d3... x 10^scale; digits has no trailing zeros; empty for zero.
struct NumberBuffer {
    std::string digits;
    int scale = 0;
    bool negative = false;
    bool floating = false;  // floating-point values keep the sign of a zero
};

// The letter of a standard format ("F2" -> 'F', precision 2; "F" -> precision -1),
// 'G' for an empty format string and '\0' for a custom format. `valid` is false
// for a letter with a precision too large.
char ParseSpecifier(std::string_view specifier, int& precision, bool& valid);

// Rounds to `pos` digits (half up on the digits held).
void RoundNumber(NumberBuffer& number, int pos);

// Lays out a standard format; false for a letter that has no meaning here.
bool FormatStandard(std::string& out, NumberBuffer& number, char format, int precision);

// Lays out a custom format ("#,##0.00;(#,##0.00);zero").
void FormatCustom(std::string& out, NumberBuffer& number, std::string_view format);

void AppendExponent(std::string& out, int value, char letter, int minDigits, bool positiveSign);

}  // namespace engine::numfmt
