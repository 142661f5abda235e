#pragma once
// Where a capture-the-flag flag is: at its base, carried, just captured, or lying where its carrier died.

#include <cstdint>

namespace Vantor {

enum class FlagState : std::int32_t { InHome = 0, PickUp = 1, Captured = 2, Dropped = 3 };

inline bool IsFlagState(std::int32_t value) { return value >= 0 && value <= 3; }

}  // namespace Vantor
