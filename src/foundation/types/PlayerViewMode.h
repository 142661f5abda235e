#pragma once
// The player's view in a match (first or third person) and the policy a game
// sets for it. A match is first person when its room's "cVm" is the built-in
// first-person text, third person otherwise.

#include <cstdint>

namespace Vantor::ThirdPerson {

enum class MPlayerViewMode : std::int32_t { FirstPerson = 0, ThirdPerson = 1, None = 2 };

enum class VantorGamePlayerView : std::int32_t {
    FirstPersonOnly = 0, ThirdPersonOnly = 1, FirstPersonDefault = 2, ThirdPersonDefault = 3
};

}  // namespace Vantor::ThirdPerson
