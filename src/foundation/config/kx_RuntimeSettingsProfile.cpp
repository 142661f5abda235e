/*
 * Finds settings by name, converts their text to and from typed values, and pushes the global ones
 * to the engine. An edit changes a setting's Value in memory and flags it; saving writes it to the
 * preferences and discarding restores the earlier text, and both clear the flag. Reads prefer the
 * stored text and fall back on Value when the key is absent. The typed getters sit on top of that
 * path, and ApplySettings uses them to set quality, audio, effects and then the resolution before
 * it announces the change.
 */
#include "foundation/config/kx_RuntimeSettingsProfile.h"

#include <algorithm>

#include "foundation/config/kx_ResolutionList.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Format.h"
#include "platform/text/NumberParse.h"

namespace Vantor {

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Folds only A to Z, so 'Q' (81) becomes 'q' (113), while bytes outside that range must
        // match exactly.
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
        if (lower(x) != lower(y)) return false;
    }
    return true;
}

void WarnUndefined(std::string_view name) {
    engine::Debug::LogWarning("The setting " + std::string(name) +
                              " has not been defined in the current setting profile in GameData.");
}
}  // namespace

std::string kx_RuntimeSettingsProfile::SettingValue::SettingKey() const {
    // Uses the setting's own spelling of Name, so lookups that differ in case still reach the same
    // stored key. Renaming the product or the setting leaves values stored under the old key
    // unread.
    return engine::Application::productName() + ".msetting." + Name;
}

kx_RuntimeSettingsProfile::Boxed kx_RuntimeSettingsProfile::SettingValue::GetValue() const {
    std::string t = engine::PlayerPrefs::HasKey(SettingKey()) ? engine::PlayerPrefs::GetString(SettingKey(), Value)
                                                               : Value;
    auto cantParse = [&] {
        engine::Debug::LogWarning("Can't parse the settings '" + Name + "' with the value: " + t);
    };
    switch (valueType) {
        case ValueType::Float: {
            // A decimal comma becomes a dot before parsing, so "0,5" is parsed as "0.5".
            std::replace(t.begin(), t.end(), ',', '.');
            float v = 0;
            if (!engine::TryParseFloat(t, v)) {
                cantParse();
                // Bad text yields 0 whatever the parser left in v; the caller's fallback is not
                // used for it.
                v = 0;
            }
            return v;
        }
        case ValueType::Integer: {
            int v = 0;
            if (!engine::TryParseInt(t, v)) {
                cantParse();
                v = 0;
            }
            return v;
        }
        // Only the exact text "1" is true; "true" or an empty text reads as false, without a
        // warning.
        case ValueType::Bool: return t == "1";
        case ValueType::String: return t;
    }
    // Reached only when valueType holds a number outside the enum; the text is then returned
    // unparsed.
    return t;
}

void kx_RuntimeSettingsProfile::SettingValue::SetSettingValue(const Boxed& value, bool autoSave) {
    // Only the first edit since the last save or discard records the old text. Going from "1" to
    // "2" to "3" without saving keeps "1", so a discard returns to "1" and not to "2".
    if (!hasBeenModified) unsavedFrom = Value;
    if (const bool* b = std::get_if<bool>(&value))
        Value = *b ? "1" : "0";
    else if (const float* f = std::get_if<float>(&value))
        Value = engine::Format("{0}", *f);
    else if (const int* i = std::get_if<int>(&value))
        Value = std::to_string(*i);
    else
        Value = std::get<std::string>(value);
    hasBeenModified = true;
    if (autoSave) SaveValue();
}

void kx_RuntimeSettingsProfile::SettingValue::SaveValue() {
    // An untouched setting is not written, so its default keeps coming from the profile and not
    // from the preferences.
    if (!hasBeenModified) return;
    engine::PlayerPrefs::SetString(SettingKey(), Value);
    hasBeenModified = false;
}

void kx_RuntimeSettingsProfile::SettingValue::DiscardUnsavedValue() {
    if (!hasBeenModified) return;
    Value = unsavedFrom;
    hasBeenModified = false;
}

void kx_RuntimeSettingsProfile::SettingValue::DeleteSavedValue() { engine::PlayerPrefs::DeleteKey(SettingKey()); }

const kx_RuntimeSettingsProfile::SettingValue* kx_RuntimeSettingsProfile::Find(std::string_view settingName) const {
    // The first match wins, so a later setting whose name differs only in case can't be reached by
    // name.
    for (const auto& s : settingValues)
        if (SameIgnoringCase(s.Name, settingName)) return &s;
    return nullptr;
}

kx_RuntimeSettingsProfile::SettingValue* kx_RuntimeSettingsProfile::Find(std::string_view settingName) {
    for (auto& s : settingValues)
        if (SameIgnoringCase(s.Name, settingName)) return &s;
    return nullptr;
}

std::optional<kx_RuntimeSettingsProfile::Boxed> kx_RuntimeSettingsProfile::GetSettingOf(
    std::string_view settingName) const {
    const SettingValue* s = Find(settingName);
    if (!s) {
        WarnUndefined(settingName);
        return std::nullopt;
    }
    return s->GetValue();
}

void kx_RuntimeSettingsProfile::SetSettingOf(std::string_view settingName, const Boxed& value, bool autoSave) {
    SettingValue* s = Find(settingName);
    // An unknown name is logged and dropped; no new setting is created for it.
    if (!s) {
        WarnUndefined(settingName);
        return;
    }
    s->SetSettingValue(value, autoSave);
}

bool kx_RuntimeSettingsProfile::HasSettingDefinedFor(std::string_view settingName) const {
    return Find(settingName) != nullptr;
}

void kx_RuntimeSettingsProfile::SaveSettings() {
    for (auto& s : settingValues) s.SaveValue();
}

void kx_RuntimeSettingsProfile::DiscardUnsavedChanges() {
    for (auto& s : settingValues) s.DiscardUnsavedValue();
}

void kx_RuntimeSettingsProfile::DeleteSavedSettings() {
    for (auto& s : settingValues) s.DeleteSavedValue();
}

namespace {
template <class T>
T Typed(const kx_RuntimeSettingsProfile& profile, std::string_view name, T fallback) {
    auto v = profile.GetSettingOf(name);
    if (!v) return fallback;
    // The held type must match T exactly, with no conversion: GetFloat on an Integer setting
    // returns the fallback even when its text is a valid number.
    if (const T* p = std::get_if<T>(&*v)) return *p;
    return fallback;
}
}  // namespace

float kx_RuntimeSettingsProfile::GetFloat(std::string_view n, float fallback) const { return Typed(*this, n, fallback); }
int kx_RuntimeSettingsProfile::GetInt(std::string_view n, int fallback) const { return Typed(*this, n, fallback); }
bool kx_RuntimeSettingsProfile::GetBool(std::string_view n, bool fallback) const { return Typed(*this, n, fallback); }
std::string kx_RuntimeSettingsProfile::GetString(std::string_view n, const std::string& fallback) const {
    return Typed(*this, n, fallback);
}

void kx_RuntimeSettingsProfile::ApplySettings(ResolutionApplication resolutionApplication, bool fireCallback) {
    // The engine's present level is the fallback, so a profile without "Quality" leaves the level
    // as it is.
    engine::QualitySettings::SetQualityLevel(GetInt("Quality", engine::QualitySettings::GetQualityLevel()), true);
    engine::QualitySettings::SetAnisotropicFiltering(static_cast<engine::AnisotropicFiltering>(
        GetInt("Anisotropic", static_cast<int>(engine::QualitySettings::anisotropicFiltering()))));
    // Kept in a local because it serves twice: as the level for the engine and, when not 0, as the
    // on/off flag for the effect event.
    const int antiAliasing = GetInt("Antialiasing", 0);
    engine::QualitySettings::SetAntiAliasing(antiAliasing);
    // Pause is the inverse of "Audio"; a missing setting counts as on, so sound keeps playing.
    engine::AudioListener::SetPause(!GetBool("Audio", true));
    engine::AudioListener::SetVolume(GetFloat("Volume", engine::AudioListener::volume()));
    kx_EventHandler::SetEffectChange(GetBool("CrAberration"), antiAliasing != 0, GetBool("Bloom"), GetBool("SSAO"),
                                     GetBool("MotionBlur"));
    ApplyResolutionSettings(resolutionApplication);
    // Dispatched last, so listeners run after the engine calls above have been made.
    if (fireCallback) kx_EventHandler::DispatchGameSettingsChange();
}

void kx_RuntimeSettingsProfile::ApplyResolutionSettings(ResolutionApplication resolutionApplication) {
    // Screen resolution and display mode are never applied on the phone.
    if (engine::Application::isMobilePlatform() || resolutionApplication == ResolutionApplication::NoApply) return;
    // Runs before the display mode check, so the list is rebuilt even when no mode is defined and
    // the screen stays untouched.
    if (resolutionApplication == ResolutionApplication::ApplyCurrent) kx_ResolutionList::Fetch();
    const int mode = GetInt("Display Mode", -1);
    if (mode == -1) return;
    engine::Resolution resolution = engine::Screen::currentResolution();
    if (resolutionApplication == ResolutionApplication::ApplyUserSelected) {
        const auto& handler = kx_ResolutionList::Handler();
        // The relative id indexes the filtered list, not the device list. When it is -1 or out of
        // range, the screen's current resolution is kept.
        const int id = handler.CurrentResolutionRelativeID;
        if (id >= 0 && id < static_cast<int>(handler.resolutions.size()))
            resolution = handler.resolutions[static_cast<std::size_t>(id)].resolution;
    } else {
        const auto& device = engine::Screen::resolutions();
        // The stored number is a position in the full device list, as in Fetch. With 3 device
        // entries, 2 picks the last one and 3 keeps the current resolution.
        const int stored = GetInt("Resolution", -1);
        if (stored >= 0 && stored < static_cast<int>(device.size())) resolution = device[static_cast<std::size_t>(stored)];
    }
    // The clamp keeps the cast within 0 to 3: a stored 7 becomes 3 and -2 becomes 0, while -1 has
    // already returned above.
    engine::Screen::SetResolution(resolution.width, resolution.height,
                                  static_cast<engine::FullScreenMode>(std::clamp(mode, 0, 3)), resolution.refreshRate);
}

std::optional<int> kx_RuntimeSettingsProfile::RefreshRateAt(int index, std::string_view what) const {
    // The negative check must come before the cast to size_t. With the default list index 2 gives
    // 120 and index 6 gives none; an empty list gives none for every index.
    if (index >= 0 && index < static_cast<int>(RefreshRates.size())) return RefreshRates[static_cast<std::size_t>(index)];
    engine::Debug::LogWarningFormat("The frame rate {0} of '{1}' is not one of the {2} refresh rates; the target frame "
                                    "rate stays {3}.",
                                    index, std::string(what), RefreshRates.size(), engine::Application::targetFrameRate());
    return std::nullopt;
}

}  // namespace Vantor
