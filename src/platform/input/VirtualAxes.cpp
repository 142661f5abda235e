/*
 * Turns raw key, mouse and joystick readings into named axis values and button states. SetSettings
 * builds one entry per configured axis and an index from name to entries, so several entries may
 * share a name. Advance then updates the stored smoothed and raw values once per frame, and the
 * look-ups pick among the entries of a name without changing them. Button reads the devices
 * directly through the reader, so it does not depend on Advance.
 */
#include "platform/input/VirtualAxes.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {
namespace {

// An empty name means no key is bound and passes silently; an unknown one is logged. Both give
// nullopt, which Held treats as not pressed.
std::optional<KeyCode> Resolve(const std::string& name, const std::string& axis) {
    if (name.empty()) return std::nullopt;
    auto k = ParseKeyName(name);
    if (!k) Debug::LogWarning("Input axis '" + axis + "' names the unknown key '" + name + "'; it is ignored.");
    return k;
}

bool Held(const RawInputReader& in, const std::optional<KeyCode>& k) { return k && in.held(*k); }

// Steps linearly without overshooting. At rate 3 and dt 0.1, going from 0 to 1 gives 0.3, 0.6,
// 0.9, then exactly 1. A rate of zero or less jumps straight to the target.
float Toward(float value, float target, float rate, float dt) {
    if (rate <= 0) return target;
    const float step = rate * dt;
    if (std::fabs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

}  // namespace

void VirtualAxes::SetSettings(InputSettings settings) {
    settings_ = std::move(settings);
    entries_.clear();
    byName_.clear();
    for (const auto& def : settings_.axes) {
        // The size before the push_back below is the new entry's index. Indices stay valid when
        // the vector grows, where pointers would not.
        byName_[def.name].push_back(entries_.size());
        Entry e;
        e.def = def;
        if (def.type == AxisType::KeyOrMouseButton) {
            e.neg = Resolve(def.negativeButton, def.name);
            e.pos = Resolve(def.positiveButton, def.name);
            e.altNeg = Resolve(def.altNegativeButton, def.name);
            e.altPos = Resolve(def.altPositiveButton, def.name);
        }
        entries_.push_back(std::move(e));
    }
}

// Applied on reading, not to the stored value; otherwise a key axis whose steps are smaller than
// the dead zone could never climb out of it.
float VirtualAxes::Output(const Entry& e, float v) { return std::fabs(v) < e.def.dead ? 0.0f : v; }

void VirtualAxes::Advance(const RawInputReader& in, float dt) {
    for (Entry& e : entries_) {
        const InputAxis& d = e.def;
        switch (d.type) {
            case AxisType::KeyOrMouseButton: {
                const bool pos = Held(in, e.pos) || Held(in, e.altPos);
                const bool neg = Held(in, e.neg) || Held(in, e.altNeg);
                // Opposite keys held together cancel to 0, so the axis falls back at the gravity
                // rate.
                float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
                if (d.invert) target = -target;
                e.raw = target;
                // A negative product means opposite signs: at 0.6 with target -1, the value
                // restarts from 0 instead of first travelling back.
                if (d.snap && target != 0 && e.value * target < 0) e.value = 0;
                e.value = target != 0 ? Toward(e.value, target, d.sensitivity, dt) : Toward(e.value, 0, d.gravity, dt);
                break;
            }
            case AxisType::MouseMovement: {
                float v = in.mouse(d.axis) * d.sensitivity;
                if (d.invert) v = -v;
                e.value = e.raw = v;
                break;
            }
            case AxisType::JoystickAxis: {
                float v = in.joystick(d.joyNum, d.axis);
                // The dead zone tests the unscaled reading, before sensitivity can lift small
                // drift above it.
                if (std::fabs(v) < d.dead) v = 0;
                v *= d.sensitivity;
                if (d.invert) v = -v;
                e.value = e.raw = v;
                break;
            }
        }
    }
}

void VirtualAxes::Reset() {
    for (Entry& e : entries_) e.value = e.raw = 0;
}

const std::vector<std::size_t>* VirtualAxes::EntriesNamed(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

bool VirtualAxes::Has(std::string_view name) const { return EntriesNamed(name) != nullptr; }

std::optional<float> VirtualAxes::Value(std::string_view name) const {
    std::optional<float> best;
    const std::vector<std::size_t>* named = EntriesNamed(name);
    if (!named) return best;
    for (const std::size_t i : *named) {
        const Entry& e = entries_[i];
        const float v = Output(e, e.value);
        // The largest magnitude wins with its sign kept: 0.4 and -0.7 give -0.7. On a tie the
        // earlier entry stays.
        if (!best || std::fabs(v) > std::fabs(*best)) best = v;
    }
    return best;
}

std::optional<float> VirtualAxes::RawValue(std::string_view name) const {
    std::optional<float> best;
    const std::vector<std::size_t>* named = EntriesNamed(name);
    if (!named) return best;
    for (const std::size_t i : *named) {
        const Entry& e = entries_[i];
        const float v = e.def.type == AxisType::KeyOrMouseButton ? e.raw : Output(e, e.raw);
        if (!best || std::fabs(v) > std::fabs(*best)) best = v;
    }
    return best;
}

std::optional<bool> VirtualAxes::Button(std::string_view name, const RawInputReader& in, int phase) const {
    std::optional<bool> result;
    const std::vector<std::size_t>* named = EntriesNamed(name);
    if (!named) return result;
    for (const std::size_t i : *named) {
        const Entry& e = entries_[i];
        if (e.def.type != AxisType::KeyOrMouseButton) continue;
        const auto& check = phase == 0 ? in.held : (phase == 1 ? in.down : in.up);
        const bool hit = (e.pos && check(*e.pos)) || (e.altPos && check(*e.altPos));
        // Even a miss sets the result, so false means a key axis exists and nullopt that none
        // does.
        result = result.value_or(false) || hit;
    }
    return result;
}

}  // namespace engine
