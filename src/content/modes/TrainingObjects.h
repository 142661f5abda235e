#pragma once
// The shooting range of a map with "targets": the "Range" object over its
// targets with the hit sound and the score label on the HUD, and the map's
// training drones. Also the templates "Training Drone" (body, fire point,
// muzzle particles, shot clip) and "Drone Bullet" (a small sphere with no
// damage of its own).

#include "content/maps/MapFile.h"

namespace content::modes {

inline constexpr const char* kTrainingDrone = "Training Drone";
inline constexpr const char* kDroneBullet = "Drone Bullet";
inline constexpr const char* kRangeObject = "Range";

// Nothing for a map without targets or drones.
void BuildTrainingRange(const content::maps::MapFile& map);
void RegisterTrainingTemplates();

}  // namespace content::modes
