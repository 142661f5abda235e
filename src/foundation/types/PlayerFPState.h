#pragma once
// The upper-body weapon state of a player; one byte in every player update.

#include <cstdint>

namespace Vantor {

enum class PlayerFPState : std::uint8_t { Idle = 0, Firing = 1, Reloading = 2, Aiming = 3, Running = 4, FireAiming = 9 };

}  // namespace Vantor
