#pragma once
// The map aids of the match HUD: the minimap panel with its map camera (icons
// on the minimap layer), its compass strip and buttons, the compass bar with
// its degree markers, and the team pings; with the templates of their icons.

#include "content/Layers.h"

namespace engine {
class GameObject;
}

namespace content::hud {

inline constexpr const char* kMiniMapIcon = "MiniMap Icon";
inline constexpr const char* kMiniMapPlane = "MiniMap Plane";
inline constexpr const char* kCompassMarkIcon = "Compass Mark Icon";
// The render layer of minimap icons (its own, see content/Layers.h).
inline constexpr int kMiniMapLayer = layers::kMiniMap;

void RegisterMapDisplayTemplates();
void BuildMapDisplays(engine::GameObject& hud);

}  // namespace content::hud
