#pragma once
// The input settings asset: the named virtual axes and buttons the game reads
// ("Horizontal", "Vertical", "Mouse X", "Mouse Y", the trigger and d-pad axes
// "RT", "LT", "DPV", "DPH", "Submit", "Cancel" ...). Several entries may share
// a name; a query reads the one with the largest magnitude.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AxisType { KeyOrMouseButton = 0, MouseMovement = 1, JoystickAxis = 2 };

// Joystick axis indices used by the default settings. A gamepad driver (or a
// test) feeds readings by these indices.
namespace GamepadAxis {
inline constexpr int LeftStickX = 0;
inline constexpr int LeftStickY = 1;   // up is positive
inline constexpr int RightStickX = 3;
inline constexpr int RightStickY = 4;  // up is positive
inline constexpr int DPadX = 5;        // right is positive
inline constexpr int DPadY = 6;        // up is positive
inline constexpr int LeftTrigger = 8;  // 0 .. 1
inline constexpr int RightTrigger = 9; // 0 .. 1
inline constexpr int Count = 28;
}  // namespace GamepadAxis

// Mouse movement axes: 0 horizontal delta, 1 vertical delta, 2 scroll wheel.
inline constexpr int kMouseAxisCount = 3;

struct InputAxis {
    std::string name;
    std::string descriptiveName;
    std::string negativeButton;     // key names, see ParseKeyName
    std::string positiveButton;
    std::string altNegativeButton;
    std::string altPositiveButton;
    float gravity = 0;              // units per second back to 0 without input (0 or less: at once)
    float dead = 0;                 // readings of smaller magnitude count as 0
    float sensitivity = 1;          // units per second towards the target (keys); scale (mouse, joystick)
    bool snap = false;              // an opposite input first jumps the value to 0
    bool invert = false;
    AxisType type = AxisType::KeyOrMouseButton;
    int axis = 0;                   // mouse or joystick axis index
    int joyNum = 0;                 // 0: any joystick, 1-8: that one
};

struct InputSettings {
    std::vector<InputAxis> axes;

    // The asset name the settings are loaded by.
    static constexpr std::string_view kAssetName = "InputSettings";

    // The coded defaults (the same as data/InputSettings.json).
    static InputSettings Defaults();
    // Parses the asset's JSON: {"axes":[{...}, ...]}. Entries that are not
    // objects or lack a name are skipped with a warning; a missing field keeps
    // its default. Text that is not JSON gives the defaults and an error line.
    static InputSettings FromJson(std::string_view json);
    std::string ToJson() const;

    bool HasAxis(std::string_view name) const;
};

}  // namespace engine
