#pragma once
// The touch layout customizer of the match controls: the marks' template,
// the customizer with its apply, cancel and reset buttons and the properties
// window of the selected control.

namespace engine {
class GameObject;
}

namespace content::settings {

inline constexpr const char* kLayoutMark = "Layout Mark";

// The customizer as the last child of the controls canvas `root`.
void AddLayoutCustomizer(engine::GameObject* root);
void RegisterLayoutTemplates();

}  // namespace content::settings
