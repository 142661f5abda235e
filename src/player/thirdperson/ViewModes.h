#pragma once
// The camera views of a player and of a match.

#include "foundation/types/PlayerViewMode.h"

namespace Vantor {

using ThirdPerson::MPlayerViewMode;
using ThirdPerson::VantorGamePlayerView;

// How a placement set from outside (a vehicle seat, a level object) replaces the player's own.
enum class TPViewOverrideState : int { OverrideDefault = 0, OverrideAll = 1, OverrideSingle = 2, None = 3 };

}  // namespace Vantor
