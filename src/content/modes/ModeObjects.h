#pragma once
// The game-mode objects every map scene holds, each with its display; the one
// whose mode the room plays claims the match, the others stay idle.

#include "foundation/types/KitEnums.h"

namespace content::modes {

void BuildModeObjects();
// Whether the map scenes hold the objects that play this mode (an offered mode
// without them would start a match that nothing runs).
bool MapScenesPlay(Vantor::GameMode mode);
void RegisterModeTemplates();

}  // namespace content::modes
