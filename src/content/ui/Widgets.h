#pragma once
// Small builders for screens made in code: named children, labels, anchored
// rectangles and buttons.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine::ui {
class Button;
class CanvasScaler;
class Image;
class Text;
}  // namespace engine::ui

namespace content::widgets {

// What a new child object is made as.
enum class Rect {
    Plain,  // a plain object keeping its world placement; it takes a rectangle when first placed
    UI,     // a UI object: its rectangle from the start, placed in its parent's space
};
// A new object under `parent` (at the scene's root when null).
engine::GameObject* Child(engine::GameObject* parent, const std::string& name, Rect rect = Rect::Plain);
// A label object under `parent`, with an optional first text.
engine::ui::Text* Label(engine::GameObject* parent, const std::string& name, Rect rect, const std::string& text = {});
engine::ui::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text = {});
// An image object under `parent`.
engine::ui::Image* Picture(engine::GameObject* parent, const std::string& name, Rect rect = Rect::Plain);
// An image of the built-in sprite `sprite` (`platform/ui/BuiltinSprites.h`) on `object` in `colour`,
// drawn sliced where the sprite has rounded corners to keep.
engine::ui::Image* Shape(engine::GameObject* object, std::string_view sprite, const engine::Color& colour);
// A plain filled rectangle (the built-in square) on `object` in `colour`, for backgrounds and bars.
engine::ui::Image* Fill(engine::GameObject* object, const engine::Color& colour);
// Anchored at `anchor` of the parent (0..1 each way), `pos` pixels from it, `size` pixels.
engine::GameObject* Place(engine::GameObject* object, engine::Vector2 anchor, engine::Vector2 pos,
                          engine::Vector2 size);
// Covers the whole parent.
engine::GameObject* Stretch(engine::GameObject* object);
// A UI child covering its whole parent (a canvas-sized level whose children place themselves in the
// screen's space). A plain object between a canvas and a label gives the label an empty parent
// rectangle and puts it off the screen.
engine::GameObject* Layer(engine::GameObject* parent, const std::string& name);
// A UI child hanging from the top centre of its parent, `pos` pixels from it, `size` pixels.
engine::GameObject* TopPanel(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                             engine::Vector2 size);
engine::GameObject* Hidden(engine::GameObject* object);
// Scales `canvas` as the HUD is scaled: as tall as a 720-line screen on every phone, wider phones
// getting more room at the sides.
engine::ui::CanvasScaler* ScaleAsTheHud(engine::GameObject* canvas);
// Gives `object` a canvas of its own drawn at `sortingOrder` and a raycaster, so
// its buttons take clicks and touches while the canvas around it takes none.
engine::GameObject* TakesClicks(engine::GameObject* object, int sortingOrder);
// The scene's event system with its pointer and key input module, so its canvases take clicks, touches
// and keys (nothing when the scene has one already).
void EnsureEventSystem();
// A button object with a background and a label; `action` runs on click.
engine::ui::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                               std::function<void()> action = {});

}  // namespace content::widgets
