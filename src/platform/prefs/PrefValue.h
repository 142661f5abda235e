#pragma once
// One stored preference: an int, a float or a text. A key holds one of them at
// a time; writing another type replaces the value and its type.

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<std::int32_t, float, std::string>;

enum class PrefType : int { Int = 0, Float = 1, Text = 2 };

inline PrefType TypeOf(const PrefValue& v) { return static_cast<PrefType>(v.index()); }

}  // namespace engine
