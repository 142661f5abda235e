#pragma once
// The match HUD every map scene carries: the hub and its panels (player bank,
// room header, team and leave buttons, notices, round-finish screen, black
// screen), the start countdown, the map intro and the end-of-match screen.
// Each display builds under the HUD root in its own function below.

#include <string>

namespace engine {
class GameObject;
}

namespace content::hud {

inline constexpr const char* kMatchHud = "Match HUD";
inline constexpr const char* kNotificationRow = "HUD Notification Row";
inline constexpr const char* kEndScreenStatRow = "End Screen Stat Row";
inline constexpr const char* kEndScreenUnlockRow = "End Screen Unlock Row";
inline constexpr const char* kEndScreenTable = "End Screen Scoreboard Table";

// The HUD's canvas takes no clicks; the displays that do have canvases of their
// own, drawn over the touch controls in this order.
inline constexpr int kRadioSortingOrder = 5;
inline constexpr int kMatchButtonsSortingOrder = 6;
inline constexpr int kAbilitySlotsSortingOrder = 7;
inline constexpr int kPauseMenuSortingOrder = 10;
inline constexpr int kLeaveDialogSortingOrder = 11;
// The end-of-match screens cover all of them; the black fade covers everything.
inline constexpr int kEndScreenSortingOrder = 20;
inline constexpr int kBlackScreenSortingOrder = 30;

// Which end-of-match screen a map's HUD carries.
enum class EndScreenKind { Full, Simple };

void RegisterTemplates();
// A copy of the HUD template in the scene being built.
engine::GameObject* BuildMatchHud(EndScreenKind endScreen = EndScreenKind::Full);
// Puts the simple end-of-match screen in place of the full one.
void UseSimpleEndScreen(engine::GameObject* hud);

}  // namespace content::hud
