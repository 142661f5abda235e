/*
 * Declares static functions that let game code poll the current engine's input without holding a
 * service.
 */
#pragma once
// The input facade (class-level functions) over the current client's InputSystem.

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Gyroscope.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// A forward declaration is enough for returning a reference; code that calls members on system()
// must include InputSystem.h itself.
class InputSystem;

struct Input {
    static InputSystem& system();

    static bool GetKey(KeyCode key);
    // True only in the frame where the key went down, while GetKey stays true as long as it is
    // held.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // A name that is not set up reads as 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void ResetInputAxes();

    // Buttons 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    // Accepts 0 to 6; other numbers read as false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    static int touchCount();
    // The index is a position in the current touch list, not a finger id.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static bool touchSupported();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Holds the text applied in the current frame, and is empty if there was none.
    static std::string inputString();

    static Gyroscope& gyro();
    static bool isGyroAvailable();

    static std::vector<std::string> GetJoystickNames();
};

}  // namespace engine
