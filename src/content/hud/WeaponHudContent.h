#pragma once
// The match HUD's weapon displays, pause menu, scoreboard and match
// information, added under the HUD's canvas; and the scoreboard row template.

namespace engine {
class GameObject;
}

namespace content::hud {

inline constexpr const char* kScoreboardRow = "Scoreboard Row";

void RegisterScoreboardTemplates();
// Panel, loadout bar, ammunition warning, scope overlay, pickup prompt.
void AddWeaponDisplays(engine::GameObject* hud);
// Pause menu with the scoreboard as its first window, and the match information.
void AddMenuDisplays(engine::GameObject* hud);

}  // namespace content::hud
