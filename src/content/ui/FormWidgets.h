#pragma once
// Widgets of a form window (the sign-in, registration and staff screens), each
// placed by the offset of its centre from its parent's centre.

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace content::widgets {

// A centred line of text.
engine::ui::Text* FormCaption(engine::GameObject* parent, const std::string& name, const std::string& text,
                              engine::Vector2 pos, engine::Vector2 size = engine::Vector2(420, 30));
// A text field on a light background; `secret` hides what is typed.
engine::ui::InputField* FormInput(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                  bool secret = false, engine::Vector2 size = engine::Vector2(320, 34));
// A button; `action` runs on click.
engine::ui::Button* FormButton(engine::GameObject* parent, const std::string& name, const std::string& text,
                               engine::Vector2 pos, std::function<void()> action,
                               engine::Vector2 size = engine::Vector2(200, 40));

}  // namespace content::widgets
