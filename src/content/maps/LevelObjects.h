#pragma once
// The level pieces of a map scene from its map file: the item manager and the
// pickups, the door manager and the doors, ladders, jump pads, camera-ray
// zones, ambience, destructibles (scene network views from kFirstDestructibleViewId),
// force fields, death zones, compass marks, the supply drop dispatcher and
// the minimap's level settings.

#include "content/maps/MapLevel.h"

namespace content::maps {

inline constexpr int kFirstDestructibleViewId = 100;

struct LevelBuildResult {
    int items = 0, doors = 0, ladders = 0, zones = 0;
};

LevelBuildResult BuildLevel(const MapLevel& level);

}  // namespace content::maps
