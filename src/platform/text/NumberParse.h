#pragma once
// Invariant-culture number parsing, as int.TryParse and double.TryParse read
// text: blanks around the number and a leading sign are allowed, anything else
// after the number makes the parse fail. Integers fail on overflow; floating
// values accept a decimal point, ',' group separators in the integer part, an
// exponent and "Infinity" / "NaN" (any case), and overflow to infinity.
// On failure the output is set to 0.

#include <cstdint>
#include <string_view>

namespace engine {

bool TryParseInt(std::string_view text, int& value);
bool TryParseInt64(std::string_view text, std::int64_t& value);
bool TryParseUInt64(std::string_view text, std::uint64_t& value);
bool TryParseFloat(std::string_view text, float& value);
bool TryParseDouble(std::string_view text, double& value);

}  // namespace engine
