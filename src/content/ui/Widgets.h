#pragma once
// Small builders for screens made in code: named children, labels, anchored
// rectangles and buttons.

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace content::widgets {

// A new object under `parent`.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name);
// A label object under `parent`, with an optional first text.
engine::ui::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text = {});
// Anchored at `anchor` of the parent (0..1 each way), `pos` pixels from it, `size` pixels.
engine::GameObject* Place(engine::GameObject* object, engine::Vector2 anchor, engine::Vector2 pos,
                          engine::Vector2 size);
// Covers the whole parent.
engine::GameObject* Stretch(engine::GameObject* object);
engine::GameObject* Hidden(engine::GameObject* object);
// A button object with a background and a label; `action` runs on click.
engine::ui::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                               std::function<void()> action = {});

}  // namespace content::widgets
