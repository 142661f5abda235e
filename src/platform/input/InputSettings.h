#pragma once
// The input settings asset: the named virtual axes and buttons the game reads
// ("Horizontal", "Vertical", "Mouse X", "Mouse Y", the trigger and d-pad axes
// "RT", "LT", "DPV", "DPH", "Submit", "Cancel" ...). Several entries may share
// a name; a query reads the one with the largest magnitude.

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/JsonRecord.h"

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

    VANTOR_FIELDS(InputAxis, name, descriptiveName, negativeButton, positiveButton, altNegativeButton,
                  altPositiveButton, gravity, dead, sensitivity, snap, invert, type, axis, joyNum)
};

// In the asset the axis type is its name ("JoystickAxis"); its number is accepted too.
void WriteJsonValue(Json& out, const AxisType& type);
void ReadJsonValue(const Json& in, AxisType& type, JsonReadContext& context);

// The input settings asset: {"axes":[{...}, ...]}. A missing field keeps its
// coded default; without the file the coded axes are used.
struct InputSettings {
    static std::vector<InputAxis> DefaultAxes();

    std::vector<InputAxis> axes = DefaultAxes();

    VANTOR_FIELDS(InputSettings, axes)

    // The asset name the settings are loaded by.
    static constexpr std::string_view kAssetName = "InputSettings";

    // The coded defaults (the same as data/InputSettings.json).
    static InputSettings Defaults() { return {}; }
    // The current client's asset, checked (see Sanitize).
    static InputSettings Load();
    // Parses asset text, reporting problems as Load does; text that is not
    // JSON gives the defaults and an error line.
    static InputSettings FromJson(std::string_view json);
    std::string ToJson() const;

    // Drops, with a warning each, entries the devices cannot serve: no name,
    // or a mouse or joystick axis index that does not exist.
    void Sanitize();
    bool HasAxis(std::string_view name) const;
};

}  // namespace engine
