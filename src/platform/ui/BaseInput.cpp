/*
 * Answers each query from the client's devices by forwarding to the static Input functions,
 * keeping no state of its own. Axis and button names are looked up in the InputSystem first, so an
 * unknown name reads as idle.
 */
#include "platform/ui/BaseInput.h"

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace engine::ui {

bool BaseInput::mousePresent() const { return Input::mousePresent(); }
bool BaseInput::GetMouseButtonDown(int button) const { return Input::GetMouseButtonDown(button); }
bool BaseInput::GetMouseButtonUp(int button) const { return Input::GetMouseButtonUp(button); }
bool BaseInput::GetMouseButton(int button) const { return Input::GetMouseButton(button); }
Vector2 BaseInput::mousePosition() const {
    const Vector3 p = Input::mousePosition();
    // The z of the device position is dropped; UI code works with screen x and y.
    return {p.x, p.y};
}
Vector2 BaseInput::mouseScrollDelta() const { return Input::mouseScrollDelta(); }
bool BaseInput::touchSupported() const { return Input::touchSupported(); }
int BaseInput::touchCount() const { return Input::touchCount(); }
Touch BaseInput::GetTouch(int index) const { return Input::GetTouch(index); }
float BaseInput::GetAxisRaw(std::string_view axis) const {
    InputSystem& in = Input::system();
    // An axis that is not defined reads as 0, the same as one at rest.
    return in.HasAxis(axis) ? in.GetAxisRaw(axis) : 0.0f;
}
bool BaseInput::GetButtonDown(std::string_view button) const {
    InputSystem& in = Input::system();
    // Buttons share the axis table, so HasAxis also tells whether a button name exists; the button
    // is queried only when it does.
    return in.HasAxis(button) && in.GetButtonDown(button);
}

bool BaseInput::GetKeyDown(KeyCode key) const { return Input::GetKeyDown(key); }
bool BaseInput::GetKey(KeyCode key) const { return Input::GetKey(key); }
std::string BaseInput::inputString() const { return Input::inputString(); }

}  // namespace engine::ui
