#pragma once
// The virtual axes and buttons of the input settings, advanced once per frame
// from the raw device state.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/input/InputSettings.h"
#include "platform/input/KeyCode.h"

namespace engine {

// What the axes read from the devices.
struct RawInputReader {
    std::function<bool(KeyCode)> held;
    std::function<bool(KeyCode)> down;
    std::function<bool(KeyCode)> up;
    std::function<float(int axis)> mouse;                  // kMouseAxisCount axes
    std::function<float(int joystick, int axis)> joystick;  // joystick 0: any
};

class VirtualAxes {
public:
    void SetSettings(InputSettings settings);
    const InputSettings& settings() const { return settings_; }

    // Moves every axis one frame of `dt` seconds.
    void Advance(const RawInputReader& in, float dt);
    // Every axis back to 0.
    void Reset();

    bool Has(std::string_view name) const;
    // Smoothed and raw values; nullopt for an unknown name.
    std::optional<float> Value(std::string_view name) const;
    std::optional<float> RawValue(std::string_view name) const;
    // The positive buttons of the key axes with that name; nullopt when none.
    std::optional<bool> Button(std::string_view name, const RawInputReader& in, int phase) const;

private:
    struct Entry {
        InputAxis def;
        std::optional<KeyCode> neg, pos, altNeg, altPos;
        float value = 0;
        float raw = 0;
    };
    static float Output(const Entry& e, float v);
    // The entries of an axis name, in settings order (none: unknown).
    const std::vector<std::size_t>* EntriesNamed(std::string_view name) const;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    InputSettings settings_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::vector<std::size_t>, NameHash, std::equal_to<>> byName_;
};

}  // namespace engine
