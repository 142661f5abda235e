/*
 * Builds the coded axis table and loads, parses, writes and checks the input settings. Parsing
 * starts from a settings object that already holds the coded axes and overwrites what the text
 * supplies. Both Load and FromJson pass what they read through Sanitize, so named device axes have
 * an index in range before they are used. The axis type has its own JSON functions, because it is
 * stored by name.
 */
#include "platform/input/InputSettings.h"

#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// The four key names are adjacent strings with each negative before its positive, so swapping two
// compiles but reverses the axis. The type stays KeyOrMouseButton, the InputAxis default.
InputAxis Keys(std::string name, std::string neg, std::string pos, std::string altNeg, std::string altPos,
               float gravity, float dead, float sensitivity, bool snap) {
    InputAxis a;
    a.name = std::move(name);
    a.negativeButton = std::move(neg);
    a.positiveButton = std::move(pos);
    a.altNegativeButton = std::move(altNeg);
    a.altPositiveButton = std::move(altPos);
    a.gravity = gravity;
    a.dead = dead;
    a.sensitivity = sensitivity;
    a.snap = snap;
    return a;
}

// A rate of 1000 units per second covers the way from 0 to 1 in a millisecond, so a button has no
// visible ramp. Without negative keys it has no input towards -1.
InputAxis Button(std::string name, std::string pos, std::string altPos) {
    return Keys(std::move(name), "", std::move(pos), "", std::move(altPos), 1000, 0.001f, 1000, false);
}

InputAxis Movement(std::string name, AxisType type, int axis, float dead, float sensitivity) {
    InputAxis a;
    a.name = std::move(name);
    a.type = type;
    a.axis = axis;
    a.dead = dead;
    a.sensitivity = sensitivity;
    return a;
}

// Indexed by the number of the AxisType, so the order must match the enum. Saved assets contain
// these words, so renaming one makes older files mismatch.
constexpr const char* kTypeNames[] = {"KeyOrMouseButton", "MouseMovement", "JoystickAxis"};

}  // namespace

void WriteJsonValue(Json& out, const AxisType& type) { out = kTypeNames[static_cast<int>(type)]; }

void ReadJsonValue(const Json& in, AxisType& type, JsonReadContext& context) {
    // Stays -1 for an unknown name or unreadable number, so both end in the same mismatch, which
    // leaves the type unchanged. "JoystickAxis" and 2 are accepted; "joystickaxis" and 3 are not.
    std::int64_t n = -1;
    if (in.is_string()) {
        const std::string s = in.get<std::string>();
        for (int i = 0; i < 3; ++i)
            if (s == kTypeNames[i]) n = i;
    } else if (!JsonToInt64(in, n)) {
        n = -1;
    }
    if (n < 0 || n > 2) return context.Mismatch("axis type", in);
    type = static_cast<AxisType>(n);
}

std::vector<InputAxis> InputSettings::DefaultAxes() {
    std::vector<InputAxis> a;
    // At 3 units per second a held key takes a third of a second from 0 to 1, and the value falls
    // back at the same rate.
    a.push_back(Keys("Horizontal", "left", "right", "a", "d", 3, 0.001f, 3, true));
    a.push_back(Keys("Vertical", "down", "up", "s", "w", 3, 0.001f, 3, true));
    a.push_back(Button("Fire1", "left ctrl", "mouse 0"));
    a.push_back(Button("Fire2", "left alt", "mouse 1"));
    a.push_back(Button("Fire3", "left shift", "mouse 2"));
    a.push_back(Button("Jump", "space", ""));
    // The factor 0.1 turns a mouse movement of 20 into 2.
    a.push_back(Movement("Mouse X", AxisType::MouseMovement, 0, 0, 0.1f));
    a.push_back(Movement("Mouse Y", AxisType::MouseMovement, 1, 0, 0.1f));
    a.push_back(Movement("Mouse ScrollWheel", AxisType::MouseMovement, 2, 0, 0.1f));
    // Shares its name with the key entry above, so keys and stick both serve it. The dead zone
    // makes a resting stick's 0.1 count as 0.
    a.push_back(Movement("Horizontal", AxisType::JoystickAxis, GamepadAxis::LeftStickX, 0.19f, 1));
    a.push_back(Movement("Vertical", AxisType::JoystickAxis, GamepadAxis::LeftStickY, 0.19f, 1));
    // The right stick drives the pointer axes too (gamepad menu pointer).
    a.push_back(Movement("Mouse X", AxisType::JoystickAxis, GamepadAxis::RightStickX, 0.19f, 1));
    a.push_back(Movement("Mouse Y", AxisType::JoystickAxis, GamepadAxis::RightStickY, 0.19f, 1));
    a.push_back(Movement("RT", AxisType::JoystickAxis, GamepadAxis::RightTrigger, 0.19f, 1));
    a.push_back(Movement("LT", AxisType::JoystickAxis, GamepadAxis::LeftTrigger, 0.19f, 1));
    a.push_back(Movement("DPV", AxisType::JoystickAxis, GamepadAxis::DPadY, 0.19f, 1));
    a.push_back(Movement("DPH", AxisType::JoystickAxis, GamepadAxis::DPadX, 0.19f, 1));
    // One entry has room for two positive keys, so the four Submit keys need two entries.
    a.push_back(Button("Submit", "return", "joystick button 0"));
    a.push_back(Button("Submit", "enter", "space"));
    a.push_back(Button("Cancel", "escape", "joystick button 1"));
    return a;
}

InputSettings InputSettings::Load() {
    // Works on a copy, so Sanitize does not alter the loaded asset.
    InputSettings s = *Assets::Load<InputSettings>(kAssetName);
    s.Sanitize();
    return s;
}

InputSettings InputSettings::FromJson(std::string_view json) {
    InputSettings s;
    const JsonReadResult read = FromJsonText(json, s);
    if (!read.parsed) {
        Debug::LogError("InputSettings: the asset is not JSON (" + read.parseError + "); the coded defaults are used.");
        return Defaults();
    }
    // A bad field does not reject the asset: it is reported and the rest is kept.
    for (const std::string& problem : read.errors) Debug::LogWarning("InputSettings: " + problem);
    s.Sanitize();
    return s;
}

std::string InputSettings::ToJson() const { return ToJsonText(*this, 2); }

void InputSettings::Sanitize() {
    // Builds a new list instead of erasing in place, so the index in a warning is the entry's
    // position in the asset.
    std::vector<InputAxis> kept;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        InputAxis& a = axes[i];
        if (a.name.empty()) {
            Debug::LogWarning("InputSettings: axis entry " + std::to_string(i) + " has no name; skipped.");
            continue;
        }
        // Index 3 is too high for the mouse, which has 0 to 2, but valid for a joystick. Key
        // entries ignore the index, so they are not tested.
        const int limit = a.type == AxisType::MouseMovement ? kMouseAxisCount : GamepadAxis::Count;
        if (a.type != AxisType::KeyOrMouseButton && (a.axis < 0 || a.axis >= limit)) {
            Debug::LogWarning("InputSettings: axis '" + a.name + "' reads axis index " + std::to_string(a.axis) +
                              ", which does not exist; skipped.");
            continue;
        }
        // A joystick number out of range falls back to any joystick, without a warning, and the
        // entry is kept.
        if (a.joyNum < 0 || a.joyNum > 8) a.joyNum = 0;
        kept.push_back(std::move(a));
    }
    axes = std::move(kept);
}

// The match is exact, including case, and entries dropped by Sanitize no longer count.
bool InputSettings::HasAxis(std::string_view name) const {
    for (const auto& a : axes)
        if (a.name == name) return true;
    return false;
}

}  // namespace engine
