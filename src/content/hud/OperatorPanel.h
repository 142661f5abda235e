#pragma once
// The operator selector's in-match panel ("Player Selector", made on demand
// by the selector when its asset runs in the match) and its row template.

namespace content::hud {

inline constexpr const char* kOperatorPanel = "Player Selector";
inline constexpr const char* kOperatorRow = "Player Selector Row";
// Over the pause menu, under the end-of-match screens.
inline constexpr int kOperatorPanelSortingOrder = 12;

void RegisterOperatorPanel();

}  // namespace content::hud
