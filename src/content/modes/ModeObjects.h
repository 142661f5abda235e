#pragma once
// The game-mode objects every map scene holds, each with its display; the one
// whose mode the room plays claims the match, the others stay idle.

#include "content/maps/MapLevel.h"
#include "foundation/types/KitEnums.h"

namespace content::modes {

// The flags and the gun race's ladder come from the map's level sections.
void BuildModeObjects(const content::maps::MapLevel& level);
// Whether the map scenes hold the objects that play this mode (an offered mode
// without them would start a match that nothing runs).
bool MapScenesPlay(Vantor::GameMode mode);
void RegisterModeTemplates();

}  // namespace content::modes
