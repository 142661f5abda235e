#pragma once
// The tank part of the match HUD: the fixed and the tracking crosshair and the hull state display.

namespace engine {
class GameObject;
}

namespace content::hud {

void AddTankHud(engine::GameObject* hud);

}  // namespace content::hud
