#pragma once
// The camera views of a player and of a match.

namespace Vantor {

// The view the local player sees.
enum class MPlayerViewMode : int { FirstPerson = 0, ThirdPerson = 1, None = 2 };

// Which views a game build offers.
enum class VantorGamePlayerView : int {
    FirstPersonOnly = 0,
    ThirdPersonOnly = 1,
    FirstPersonDefault = 2,
    ThirdPersonDefault = 3,
};

// How a placement set from outside (a vehicle seat, a level object) replaces the player's own.
enum class TPViewOverrideState : int { OverrideDefault = 0, OverrideAll = 1, OverrideSingle = 2, None = 3 };

}  // namespace Vantor
