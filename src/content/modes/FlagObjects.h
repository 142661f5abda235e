#pragma once
// The capture-the-flag and gun-race objects of a map scene, from the map's
// "flags" and "gunRace" sections, and their score displays.

#include "content/maps/MapLevel.h"
#include "platform/core/Engine.h"

namespace content::modes {

// The mode "Capture The Flag" with "Flag Team1"/"Flag Team2" under its content.
void BuildCaptureTheFlag(const maps::MapLevel& level);
void BuildCaptureTheFlagUI(engine::GameObject* hud);
// The mode "Gun Race" with the map's ladder (names the catalogue lacks are logged and left out).
void BuildGunRace(const maps::MapLevel& level, engine::GameObject* hud);

}  // namespace content::modes
