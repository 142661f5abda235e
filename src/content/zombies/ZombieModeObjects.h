#pragma once
// The zombie mode's object of every map scene (with the scene network view of
// its countdown and counters) and its display on the mode HUD.

namespace engine {
class GameObject;
}

namespace content::zombies {

// The fixed view id of the mode object's scene view.
inline constexpr int kZombieModeViewId = 30;

// The display under `hud`, then the mode object that uses it.
void BuildZombieMode(engine::GameObject* hud);

}  // namespace content::zombies
