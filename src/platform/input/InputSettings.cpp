#include "platform/input/InputSettings.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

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

// Floats written with the digits they were given, not their binary expansion.
double Tidy(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
    return std::strtod(buf, nullptr);
}

const char* TypeName(AxisType t) {
    switch (t) {
        case AxisType::MouseMovement: return "MouseMovement";
        case AxisType::JoystickAxis: return "JoystickAxis";
        default: return "KeyOrMouseButton";
    }
}

bool ParseType(const Json& v, AxisType& out) {
    if (v.is_number_integer()) {
        const int i = v.get<int>();
        if (i < 0 || i > 2) return false;
        out = static_cast<AxisType>(i);
        return true;
    }
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s == "KeyOrMouseButton") out = AxisType::KeyOrMouseButton;
    else if (s == "MouseMovement") out = AxisType::MouseMovement;
    else if (s == "JoystickAxis") out = AxisType::JoystickAxis;
    else return false;
    return true;
}

// Reads one optional field, keeping the default (and warning) on a wrong type.
template <class T>
void Field(const Json& obj, const char* key, T& out, const std::string& axisName) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    try {
        out = it->template get<T>();
    } catch (const Json::exception&) {
        Debug::LogWarning("InputSettings: field '" + std::string(key) + "' of axis '" + axisName +
                          "' has the wrong type; the default is kept.");
    }
}

}  // namespace

InputSettings InputSettings::Defaults() {
    InputSettings s;
    auto& a = s.axes;
    a.push_back(Keys("Horizontal", "left", "right", "a", "d", 3, 0.001f, 3, true));
    a.push_back(Keys("Vertical", "down", "up", "s", "w", 3, 0.001f, 3, true));
    a.push_back(Button("Fire1", "left ctrl", "mouse 0"));
    a.push_back(Button("Fire2", "left alt", "mouse 1"));
    a.push_back(Button("Fire3", "left shift", "mouse 2"));
    a.push_back(Button("Jump", "space", ""));
    a.push_back(Movement("Mouse X", AxisType::MouseMovement, 0, 0, 0.1f));
    a.push_back(Movement("Mouse Y", AxisType::MouseMovement, 1, 0, 0.1f));
    a.push_back(Movement("Mouse ScrollWheel", AxisType::MouseMovement, 2, 0, 0.1f));
    a.push_back(Movement("Horizontal", AxisType::JoystickAxis, GamepadAxis::LeftStickX, 0.19f, 1));
    a.push_back(Movement("Vertical", AxisType::JoystickAxis, GamepadAxis::LeftStickY, 0.19f, 1));
    // The right stick drives the pointer axes too (gamepad menu pointer).
    a.push_back(Movement("Mouse X", AxisType::JoystickAxis, GamepadAxis::RightStickX, 0.19f, 1));
    a.push_back(Movement("Mouse Y", AxisType::JoystickAxis, GamepadAxis::RightStickY, 0.19f, 1));
    a.push_back(Movement("RT", AxisType::JoystickAxis, GamepadAxis::RightTrigger, 0.19f, 1));
    a.push_back(Movement("LT", AxisType::JoystickAxis, GamepadAxis::LeftTrigger, 0.19f, 1));
    a.push_back(Movement("DPV", AxisType::JoystickAxis, GamepadAxis::DPadY, 0.19f, 1));
    a.push_back(Movement("DPH", AxisType::JoystickAxis, GamepadAxis::DPadX, 0.19f, 1));
    a.push_back(Button("Submit", "return", "joystick button 0"));
    a.push_back(Button("Submit", "enter", "space"));
    a.push_back(Button("Cancel", "escape", "joystick button 1"));
    return s;
}

InputSettings InputSettings::FromJson(std::string_view json) {
    Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogError("InputSettings: the asset is not a JSON object; the coded defaults are used.");
        return Defaults();
    }
    auto axesIt = root.find("axes");
    if (axesIt == root.end() || !axesIt->is_array()) {
        Debug::LogWarning("InputSettings: the asset has no \"axes\" list; the coded defaults are used.");
        return Defaults();
    }
    InputSettings s;
    int index = 0;
    for (const auto& entry : *axesIt) {
        const int at = index++;
        if (!entry.is_object()) {
            Debug::LogWarning("InputSettings: axis entry " + std::to_string(at) + " is not an object; skipped.");
            continue;
        }
        auto nameIt = entry.find("name");
        if (nameIt == entry.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
            Debug::LogWarning("InputSettings: axis entry " + std::to_string(at) + " has no name; skipped.");
            continue;
        }
        InputAxis a;
        a.name = nameIt->get<std::string>();
        Field(entry, "descriptiveName", a.descriptiveName, a.name);
        Field(entry, "negativeButton", a.negativeButton, a.name);
        Field(entry, "positiveButton", a.positiveButton, a.name);
        Field(entry, "altNegativeButton", a.altNegativeButton, a.name);
        Field(entry, "altPositiveButton", a.altPositiveButton, a.name);
        Field(entry, "gravity", a.gravity, a.name);
        Field(entry, "dead", a.dead, a.name);
        Field(entry, "sensitivity", a.sensitivity, a.name);
        Field(entry, "snap", a.snap, a.name);
        Field(entry, "invert", a.invert, a.name);
        Field(entry, "axis", a.axis, a.name);
        Field(entry, "joyNum", a.joyNum, a.name);
        if (auto t = entry.find("type"); t != entry.end() && !ParseType(*t, a.type))
            Debug::LogWarning("InputSettings: axis '" + a.name + "' has an unknown type; KeyOrMouseButton is used.");
        const int axisLimit = a.type == AxisType::MouseMovement ? kMouseAxisCount : GamepadAxis::Count;
        if (a.type != AxisType::KeyOrMouseButton && (a.axis < 0 || a.axis >= axisLimit)) {
            Debug::LogWarning("InputSettings: axis '" + a.name + "' reads axis index " + std::to_string(a.axis) +
                              ", which does not exist; skipped.");
            continue;
        }
        if (a.joyNum < 0 || a.joyNum > 8) a.joyNum = 0;
        s.axes.push_back(std::move(a));
    }
    return s;
}

std::string InputSettings::ToJson() const {
    Json list = Json::array();
    for (const auto& a : axes) {
        Json o;
        o["name"] = a.name;
        o["descriptiveName"] = a.descriptiveName;
        o["negativeButton"] = a.negativeButton;
        o["positiveButton"] = a.positiveButton;
        o["altNegativeButton"] = a.altNegativeButton;
        o["altPositiveButton"] = a.altPositiveButton;
        o["gravity"] = Tidy(a.gravity);
        o["dead"] = Tidy(a.dead);
        o["sensitivity"] = Tidy(a.sensitivity);
        o["snap"] = a.snap;
        o["invert"] = a.invert;
        o["type"] = TypeName(a.type);
        o["axis"] = a.axis;
        o["joyNum"] = a.joyNum;
        list.push_back(std::move(o));
    }
    Json root;
    root["axes"] = std::move(list);
    return root.dump(2);
}

bool InputSettings::HasAxis(std::string_view name) const {
    for (const auto& a : axes)
        if (a.name == name) return true;
    return false;
}

}  // namespace engine
