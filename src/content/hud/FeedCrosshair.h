#pragma once
// The crosshair, its shapes and hit marker, and the damage arrow of the match HUD.

namespace engine {
class GameObject;
}

namespace content::hud {

void BuildCrosshair(engine::GameObject* hud);

}  // namespace content::hud
