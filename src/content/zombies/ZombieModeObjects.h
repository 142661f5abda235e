#pragma once
// The zombie mode's object of every map scene (with the scene network view of
// its countdown and counters) and its display on the mode HUD.

namespace engine {
class GameObject;
}

namespace content::zombies {

// The fixed view id of the mode object's scene view.
inline constexpr int kZombieModeViewId = 30;
// The template of a player's card in the mode's player list.
inline constexpr const char* kPlayerCardTemplate = "ZWS Player Card";

// The display under `hud`, then the mode object that uses it.
void BuildZombieMode(engine::GameObject* hud);

}  // namespace content::zombies
