#pragma once

namespace Vantor {

// Which way the local player leans.
enum class LeanState : int { None = 0, Left = 1, Right = 2 };

}  // namespace Vantor
