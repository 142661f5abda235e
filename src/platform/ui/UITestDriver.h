#pragma once
// Drives the UI the way a player would, for tests: finds widgets by name or
// path, clicks and taps them through the input devices and the event system
// (so whatever covers a widget gets the click), types into fields, moves the
// selection with the arrow keys and reads the text a widget shows. Each action
// runs the engine frames it needs.

#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventData.h"

namespace engine::ui {

class UITestDriver {
public:
    explicit UITestDriver(Engine& engine, float frameTime = 1.0f / 60.0f) : engine_(engine), dt_(frameTime) {}

    // An active object by name, or by a path of names ("Menu/Play" matches an
    // object "Play" whose parent is "Menu"), first in hierarchy order.
    GameObject* Find(std::string_view pathOrName) const;
    template <class T>
    T* Get(std::string_view pathOrName) const {
        GameObject* go = Find(pathOrName);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // The centre of an object's rectangle in screen pixels.
    Vector2 ScreenCenter(const GameObject* go) const;
    // The topmost object a pointer at that point hits (none when nothing).
    GameObject* HitAt(Vector2 screenPoint) const;

    // Mouse press and release at the widget's centre (two frames). False, with
    // an error line, when there is no such visible widget.
    bool Click(std::string_view pathOrName);
    void ClickAt(Vector2 screenPoint);
    // The same with a finger.
    bool Tap(std::string_view pathOrName);
    void TapAt(Vector2 screenPoint);
    // Drags a finger from one point to another in `steps` moves.
    void DragTouch(Vector2 from, Vector2 to, int steps = 5);

    // Clicks the field, types the text, and presses Return when asked.
    bool Type(std::string_view pathOrName, std::string_view text, bool pressReturn = false);

    // What the widget shows: an input field's visible text, a dropdown's
    // caption, a label's plain text, or the first label below the object.
    std::string ReadText(std::string_view pathOrName) const;

    // Arrow key, Return and Escape taps (two frames each).
    void Navigate(MoveDirection direction);
    void Submit();
    void Cancel();
    GameObject* selected() const;

    void Step(int frames = 1);

private:
    GameObject* FindWidget(std::string_view pathOrName, const char* action) const;

    Engine& engine_;
    float dt_;
    int nextFinger_ = 0;
};

}  // namespace engine::ui
