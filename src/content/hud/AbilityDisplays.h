#pragma once
// The match HUD's kill-streak abilities: the ability handler, the slot list
// with its touch buttons, the unlock banner and the ability notice. The
// executers and their objects are registered with the slot template.

namespace engine {
class GameObject;
}

namespace content::hud {

inline constexpr const char* kAbilitySlot = "KillStreak Ability Slot";

void RegisterAbilityTemplates();
// Adds the handler and the displays under the HUD canvas (after the kill feed, whose icons they add to).
void BuildAbilityDisplays(engine::GameObject& hud);

}  // namespace content::hud
