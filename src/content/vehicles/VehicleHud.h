#pragma once
// The vehicle part of the match HUD: the stats panel with the vehicle's health and the exit button.

namespace engine {
class GameObject;
}

namespace content::vehicles {

void AddVehicleHud(engine::GameObject* hud);

}  // namespace content::vehicles
