#pragma once
// What input modules read. The default reads the client's input devices;
// a module can be given another source (a scripted one, a remote one).

#include <string>
#include <string_view>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace engine::ui {

class BaseInput {
public:
    virtual ~BaseInput() = default;
    virtual bool mousePresent() const;
    virtual bool GetMouseButtonDown(int button) const;
    virtual bool GetMouseButtonUp(int button) const;
    virtual bool GetMouseButton(int button) const;
    virtual Vector2 mousePosition() const;
    virtual Vector2 mouseScrollDelta() const;
    virtual bool touchSupported() const;
    virtual int touchCount() const;
    virtual Touch GetTouch(int index) const;
    virtual float GetAxisRaw(std::string_view axis) const;
    virtual bool GetButtonDown(std::string_view button) const;
    virtual bool GetKeyDown(KeyCode key) const;
    virtual bool GetKey(KeyCode key) const;
    // Characters typed this frame ('\b' backspace, '\n' Return).
    virtual std::string inputString() const;
};

}  // namespace engine::ui
