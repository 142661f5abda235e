/*
 * Turns test actions into input events and engine frames. A named action updates the canvases,
 * finds the widget, works out its screen centre and plays mouse, touch or key input there, then
 * steps the engine so the event system can react. Because input goes to a point and not to the
 * widget, success means that the widget was found, not that it received the event. Actions advance
 * the engine themselves, so state can be read as soon as they return.
 */
#include "platform/ui/UITestDriver.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchGesture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"

namespace engine::ui {
namespace {

// The parts are views into the caller's path, so that text must outlive them. "Menu/Play" gives
// "Menu" and "Play".
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Using <= lets a trailing slash yield a final empty part: "Play/" has length 5, and the
    // second round starts at 5.
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool EndsWithPath(const GameObject& go, const std::vector<std::string_view>& parts) {
    const Transform* t = go.transform();
    // Compared from the last name upwards, so the path may begin anywhere in the hierarchy.
    // Running out of parents before names is a mismatch.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!t || t->gameObject()->name() != *it) return false;
        t = t->parent();
    }
    return true;
}

}  // namespace

GameObject* UITestDriver::Find(std::string_view pathOrName) const {
    const auto parts = Split(pathOrName);
    GameObject* found = nullptr;
    engine_.ForEachObject(
        [&](GameObject& go) {
            if (EndsWithPath(go, parts)) found = &go;
            // False after the first match asks the walk to stop; otherwise a later object of the
            // same name could replace it.
            return found == nullptr;
        },
        false);
    return found;
}

Vector2 UITestDriver::ScreenCenter(const GameObject* go) const {
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    // This default point cannot be told from a real one, so callers check the widget beforehand.
    if (!rt) return {};
    const Vector2 c = rt->rect().center();
    // The rectangle's centre is relative to the pivot. For a 100 by 40 rectangle with its pivot in
    // the lower left corner it is (50, 20); unrotated and unscaled at (200, 100), that becomes
    // (250, 120).
    const Vector3 world = go->transform()->TransformPoint({c.x, c.y, 0});
    const Canvas* canvas = FindCanvas(go);
    if (Camera* cam = canvas ? canvas->eventCamera() : nullptr) {
        const Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Without an event camera, world x and y are taken as screen pixels.
    return {world.x, world.y};
}

GameObject* UITestDriver::HitAt(Vector2 screenPoint) const {
    EventSystem* es = EventSystem::current();
    if (!es) return nullptr;
    // Brings pending layout up to date, so the raycast meets rectangles where they will be drawn.
    UIService::Get().UpdateCanvases();
    PointerEventData data(es);
    data.position = screenPoint;
    std::vector<RaycastResult> results;
    es->RaycastAll(data, results);
    // Relies on RaycastAll putting the topmost hit first.
    return results.empty() ? nullptr : results.front().gameObject.get();
}

GameObject* UITestDriver::FindWidget(std::string_view pathOrName, const char* action) const {
    // Done before the lookup, so the centre computed by the caller reflects the current layout.
    UIService::Get().UpdateCanvases();
    GameObject* go = Find(pathOrName);
    if (!go || !go->GetComponent<RectTransform>()) {
        Debug::LogError("UITestDriver: no visible widget '" + std::string(pathOrName) + "' to " + action + ".");
        return nullptr;
    }
    return go;
}

bool UITestDriver::Click(std::string_view pathOrName) {
    GameObject* go = FindWidget(pathOrName, "click");
    if (go) ClickAt(ScreenCenter(go));
    return go != nullptr;
}

void UITestDriver::ClickAt(Vector2 p) {
    InputSystem& in = engine_.GetService<InputSystem>();
    in.MoveMouseTo(p);
    in.PressMouseButton(0);
    // Press and release need separate frames, so that the UI sees the button held before it comes
    // up.
    Step();
    in.ReleaseMouseButton(0);
    Step();
}

bool UITestDriver::Tap(std::string_view pathOrName) {
    GameObject* go = FindWidget(pathOrName, "tap");
    if (go) TapAt(ScreenCenter(go));
    return go != nullptr;
}

void UITestDriver::TapAt(Vector2 p) {
    InputSystem& in = engine_.GetService<InputSystem>();
    // Every gesture takes a new finger number, so it is not confused with an earlier touch.
    const TouchGesture g = TouchGesture::Tap(nextFinger_++, p);
    in.PlayGesture(g);
    // Runs for the length of the gesture, so the finger is up again on return.
    Step(g.frameCount());
}

void UITestDriver::DragTouch(Vector2 from, Vector2 to, int steps) {
    InputSystem& in = engine_.GetService<InputSystem>();
    const TouchGesture g = TouchGesture::Swipe(nextFinger_++, from, to, steps);
    in.PlayGesture(g);
    Step(g.frameCount());
}

bool UITestDriver::Type(std::string_view pathOrName, std::string_view text, bool pressReturn) {
    // The click gives the field focus; the text then goes through the input system and not
    // straight to the field.
    if (!Click(pathOrName)) return false;
    InputSystem& in = engine_.GetService<InputSystem>();
    in.TypeText(text);
    Step();
    if (pressReturn) {
        in.TapKey(KeyCode::Return);
        Step(2);
    }
    return true;
}

std::string UITestDriver::ReadText(std::string_view pathOrName) const {
    GameObject* go = Find(pathOrName);
    if (!go) return {};
    // Composite widgets come first, because the child search at the end could pick a different
    // label inside them. A dropdown without a caption falls through to the label lookups.
    if (auto* field = go->GetComponent<InputField>()) return field->visibleText();
    if (auto* dd = go->GetComponent<Dropdown>(); dd && dd->captionText()) return dd->captionText()->plainText();
    if (auto* t = go->GetComponent<Text>()) return t->plainText();
    if (auto* t = go->GetComponentInChildren<Text>()) return t->plainText();
    return {};
}

void UITestDriver::Navigate(MoveDirection direction) {
    KeyCode key = KeyCode::None;
    switch (direction) {
        case MoveDirection::Left: key = KeyCode::LeftArrow; break;
        case MoveDirection::Right: key = KeyCode::RightArrow; break;
        case MoveDirection::Up: key = KeyCode::UpArrow; break;
        case MoveDirection::Down: key = KeyCode::DownArrow; break;
        // Returns before any key is tapped or frame run.
        case MoveDirection::None: return;
    }
    engine_.GetService<InputSystem>().TapKey(key);
    Step(2);
}

void UITestDriver::Submit() {
    engine_.GetService<InputSystem>().TapKey(KeyCode::Return);
    Step(2);
}

void UITestDriver::Cancel() {
    engine_.GetService<InputSystem>().TapKey(KeyCode::Escape);
    Step(2);
}

GameObject* UITestDriver::selected() const {
    EventSystem* es = EventSystem::current();
    return es ? es->currentSelectedGameObject() : nullptr;
}

void UITestDriver::Step(int frames) {
    // Each frame gets the same time step, whatever the speed of the machine: Step(2) with the
    // default passes 1/60 s twice.
    for (int i = 0; i < frames; ++i) engine_.Tick(dt_);
}

}  // namespace engine::ui
