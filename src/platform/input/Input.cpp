/*
 * Forwards each class-level call to the input service of the current engine and keeps no state of
 * its own.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace engine {

// Looked up again on each call, so a change of the current engine takes effect at once. Do not
// keep the reference across such a change.
InputSystem& Input::system() { return Engine::Current().GetService<InputSystem>(); }

bool Input::GetKey(KeyCode key) { return system().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return system().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return system().GetKeyUp(key); }
// A name that cannot be parsed reads as false and is logged once.
bool Input::GetKey(std::string_view name) { return system().GetKey(name); }
bool Input::GetKeyDown(std::string_view name) { return system().GetKeyDown(name); }
bool Input::GetKeyUp(std::string_view name) { return system().GetKeyUp(name); }
bool Input::anyKey() { return system().anyKey(); }
bool Input::anyKeyDown() { return system().anyKeyDown(); }

float Input::GetAxis(std::string_view name) { return system().GetAxis(name); }
float Input::GetAxisRaw(std::string_view name) { return system().GetAxisRaw(name); }
bool Input::GetButton(std::string_view name) { return system().GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return system().GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return system().GetButtonUp(name); }
// Takes effect immediately, not at the next frame.
void Input::ResetInputAxes() { system().ResetInputAxes(); }

// Mouse buttons are key codes and share the key state. The range test runs first, so -1 or 7 reads
// as not pressed and is never turned into a key code.
bool Input::GetMouseButton(int button) { return button >= 0 && button < 7 && system().GetKey(MouseButton(button)); }
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 7 && system().GetKeyDown(MouseButton(button));
}
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 7 && system().GetKeyUp(MouseButton(button)); }
Vector3 Input::mousePosition() { return system().mousePosition(); }
Vector2 Input::mouseScrollDelta() { return system().mouseScrollDelta(); }
bool Input::mousePresent() { return system().mousePresent(); }

int Input::touchCount() { return system().touchCount(); }
// An index out of range logs an error and gives a default Touch.
Touch Input::GetTouch(int index) { return system().GetTouch(index); }
// Returns a copy, which stays valid when the next frame changes the touches.
std::vector<Touch> Input::touches() { return system().touches(); }
bool Input::touchSupported() { return system().touchSupported(); }
bool Input::multiTouchEnabled() { return system().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool enabled) { system().multiTouchEnabled = enabled; }

std::string Input::inputString() { return system().inputString(); }

// This is the live object, so enabling it here affects later readers too.
Gyroscope& Input::gyro() { return system().gyro(); }
bool Input::isGyroAvailable() { return system().gyroSupported(); }

std::vector<std::string> Input::GetJoystickNames() { return system().joystickNames(); }

}  // namespace engine
