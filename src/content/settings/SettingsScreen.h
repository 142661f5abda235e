#pragma once
// The runtime settings screen: tabs for graphics, audio, gameplay, display
// and controls, each a window of selectors and sliders bound to the runtime
// settings, with apply and revert. Used by the pause menu and the lobby.

namespace content::settings {

inline constexpr const char* kSettingsScreen = "Settings Screen";

void RegisterTemplates();

}  // namespace content::settings
