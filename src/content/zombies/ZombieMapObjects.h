#pragma once
// The zombie mode's objects of a map scene: the spawn point handler with one
// point per map entry, the reward spawner, the level animation triggers and
// the defences (barricades and purchasable areas).

#include "content/maps/MapFile.h"

namespace content::zombies {

// The fixed view id of the reward spawner's scene view.
inline constexpr int kRewardSpawnerViewId = 31;

// Builds them into the scene being built (the handler before its points, so that they register).
void BuildZombieMapObjects(const maps::MapFile& map);

}  // namespace content::zombies
