#pragma once
// The match objects every map scene holds, with the fixed view ids of their
// scene network views.

#include "content/maps/MapFile.h"

namespace content::maps {

inline constexpr int kGameManagerViewId = 1;
inline constexpr int kMatchTimerViewId = 2;
inline constexpr int kBotManagerViewId = 3;

// The icon of a point on the spawn selection screen.
inline constexpr const char* kSpawnPointIcon = "Spawn Point Icon";

// The objects of the match in the scene being built: room camera, HUD, room
// settings and menu, spawn selection when the map asks for it, timer, game
// manager and bot manager.
void BuildMatchObjects(const MapFile& map);
void RegisterMatchTemplates();

}  // namespace content::maps
