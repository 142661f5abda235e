/*
 * Runs the immediate-mode GUI one pass at a time. OnBeforeGUI resets the state and samples the
 * pointer, controls then test that pointer and record draw commands, and OnAfterGUI publishes the
 * recorded list. Controls have no stored objects: Interact numbers them by call order, and
 * hotControl_ carries a press from one pass to the later one that sees the release.
 */
#include "platform/gui/GUIService.h"

#include "platform/app/Display.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace engine {

// Created by the first GUI call, which may come from an OnGUI of the pass
// already running: start a pass at once so that call is kept.
GUIService::GUIService(Engine& engine) : EngineService(engine) { OnBeforeGUI(); }

void GUIService::OnBeforeGUI() {
    current_.Clear();
    inPass_ = true;
    warnedOutside_ = false;
    nextId_ = 0;
    color = backgroundColor = contentColor = Color::white();
    enabled = true;
    depth = 0;
    changed = false;
    groups_.clear();
    pressTaken_ = false;

    // The pointer of this frame: the first finger, else the mouse.
    InputSystem& in = engine().GetService<InputSystem>();
    // Input positions grow upwards and GUI rectangles grow downwards, so y is flipped: on a screen
    // 600 high, a pointer at y 580 becomes GUI y 20.
    const float h = static_cast<float>(Screen::height());
    if (in.touchCount() > 0) {
        const Touch& t = in.touches().front();
        pointer_ = {t.position.x, h - t.position.y};
        pressed_ = t.phase == TouchPhase::Began;
        released_ = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    } else {
        const Vector3 m = in.mousePosition();
        pointer_ = {m.x, h - m.y};
        pressed_ = in.GetKeyDown(KeyCode::Mouse0);
        released_ = in.GetKeyUp(KeyCode::Mouse0);
    }
}

void GUIService::OnAfterGUI() {
    if (!groups_.empty()) {
        Debug::LogWarning("GUI: " + std::to_string(groups_.size()) + " group(s) were begun and not ended.");
        groups_.clear();
    }
    // A release that no control claimed frees the hot control.
    if (released_) hotControl_ = 0;
    inPass_ = false;
    finished_ = std::move(current_);
    // Cleared after the move because a moved-from list may hold anything.
    current_.Clear();
    ++passes_;
}

bool GUIService::CheckPass(const char* function) {
    if (inPass_) return true;
    if (!warnedOutside_) {
        Debug::LogError(std::string("GUI.") + function + " can only be called from inside OnGUI.");
        warnedOutside_ = true;
    }
    return false;
}

// Offsets of nested groups add up: with groups at (10, 20) and (5, 5) open, a rectangle at (1, 1)
// lands at (16, 26). The size is kept.
Rect GUIService::Place(const Rect& r) const {
    Rect out = r;
    for (const Vector2& g : groups_) {
        out.x += g.x;
        out.y += g.y;
    }
    return out;
}

void GUIService::Record(GUIDrawCommand c) {
    c.depth = depth;
    c.enabled = enabled;
    current_.Add(std::move(c));
}

bool GUIService::Interact(const Rect& placed, bool& hot, bool& inside) {
    // Taken even by disabled controls, so disabling one does not renumber those after it. Press
    // and release match only if the control gets the same number in both passes.
    const int id = ++nextId_;
    inside = placed.Contains(pointer_);
    bool clicked = false;
    if (pressed_ && !pressTaken_ && inside && enabled) {
        hotControl_ = id;
        pressTaken_ = true;
    } else if (released_ && hotControl_ == id) {
        // The release is used up even when the pointer has left the control, so dragging off
        // cancels the click.
        hotControl_ = 0;
        clicked = inside && enabled;
        if (clicked) changed = true;
    }
    hot = hotControl_ == id;
    return clicked;
}

void GUIService::BeginGroup(const Rect& r) { groups_.push_back({r.x, r.y}); }

void GUIService::EndGroup() {
    if (groups_.empty()) {
        Debug::LogError("GUI.EndGroup: no group is open.");
        return;
    }
    groups_.pop_back();
}

}  // namespace engine
