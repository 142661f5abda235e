#pragma once
// Bindings of named player actions: each action holds a primary and an
// alternative input, each a key code or an engine axis that must read an
// exact value. Presets group the bindings of one device type.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"
#include "platform/input/KeyCode.h"

namespace Vantor::InputManager {

enum class InputType : std::int16_t { Keyboard = 0, Xbox = 1, Playstation = 2, Other = 3 };

class ButtonData {
public:
    std::string KeyName;
    std::string Description;
    engine::KeyCode PrimaryKey = engine::KeyCode::None;
    engine::KeyCode AlternativeKey = engine::KeyCode::None;
    std::string PrimaryAxis;
    std::string AlternativeAxis;
    bool PrimaryIsAxis = false;
    bool AlternativeIsAxis = false;
    float AxisValue = 1;
    // Not stored: 1 while a pressed primary axis input has been reported.
    int downState = 0;

    bool isButton();
    // Went down this frame: a key pressed this frame, or an axis reaching
    // AxisValue this frame (primary or alternative).
    bool isButtonDown();
    // Released this frame: a key let go, or an axis leaving AxisValue.
    bool isButtonUp();
    // The engine's reading of the axis equals AxisValue exactly; false for "".
    bool isAxisTrue(const std::string& axisName) const;
    // The primary axis name, or the engine name of the primary key.
    std::string GetInputName() const;

    VANTOR_FIELDS(ButtonData, KeyName, Description, PrimaryKey, AlternativeKey, PrimaryAxis, AlternativeAxis,
                  PrimaryIsAxis, AlternativeIsAxis, AxisValue)

private:
    // The last two readings of one axis input, taken on the frames it was asked.
    struct AxisEdge {
        std::int64_t frame = -1;
        bool current = false;
        bool previous = false;
    };
    // Samples the axis once per frame and tells its level and edges.
    static void Sample(AxisEdge& edge, bool reading);
    AxisEdge& EdgeOf(bool primary);
    bool Held(bool primary);
    bool WentDown(bool primary);
    bool WentUp(bool primary);

    AxisEdge primaryEdge_;
    AxisEdge alternativeEdge_;
};

class Mapped {
public:
    std::vector<ButtonData> ButtonMap;
    VANTOR_FIELDS(Mapped, ButtonMap)
};

class ButtonMapped {
public:
    InputType inputType = InputType::Keyboard;
    Mapped mapped;

    std::vector<ButtonData>& ButtonMap() { return mapped.ButtonMap; }
    const std::vector<ButtonData>& ButtonMap() const { return mapped.ButtonMap; }

    VANTOR_FIELDS(ButtonMapped, inputType, mapped)
};

// The engine axis names of the right and left triggers and the vertical and
// horizontal d-pad, in that order.
struct GamePadButtonsNames {
    static constexpr const char* TriggerAxis[] = {"RT", "LT", "DPV", "DPH"};
};

}  // namespace Vantor::InputManager
