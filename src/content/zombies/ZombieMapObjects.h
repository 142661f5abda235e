#pragma once
// The zombie mode's objects of a map scene: the spawn point handler with one
// point per map entry, the reward spawner, and the level animation triggers.

#include "content/maps/MapFile.h"

namespace content::zombies {

// Builds them into the scene being built (the handler before its points, so that they register).
void BuildZombieMapObjects(const maps::MapFile& map);

}  // namespace content::zombies
