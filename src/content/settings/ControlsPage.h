#pragma once
// The controls page of the settings (device selector, one row per binding
// with its two slots, apply, revert and the conflict question), the binding
// row template, and the two gamepad templates the bindings asset names.

namespace engine {
class GameObject;
}

namespace content::settings {

inline constexpr const char* kKeyBindingRow = "Key Binding Row";
inline constexpr const char* kGamePadInputModule = "GamePad Input Module";
inline constexpr const char* kGamePadPointer = "GamePad Pointer";

// The page under `window`; on phones it hides itself unless autoHideOnMobile is false.
void BuildControlsPage(engine::GameObject* window, bool autoHideOnMobile);
void RegisterInputTemplates();

}  // namespace content::settings
