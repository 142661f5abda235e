#pragma once
// The player's named runtime settings (graphics, audio, field of view, look,
// interface toggles). The game data ships the profile with its defaults; the
// game works on a copy, reads each setting by name (case ignored) and keeps
// changed values as text in the preferences store under the product name +
// ".msetting." + the setting's name.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_RuntimeSettingsProfile {
public:
    using Boxed = std::variant<float, std::string, bool, int>;

    class SettingValue {
    public:
        enum class ValueType : int { Float = 0, String = 1, Bool = 2, Integer = 3 };

        std::string Name;
        ValueType valueType = ValueType::Integer;
        std::string Value;  // the default from the asset, later the current value
        bool hasBeenModified = false;
        std::string unsavedFrom;  // Value before the first edit that is not stored yet

        std::string SettingKey() const;
        // The stored text (or Value when nothing is stored) read as the setting's type.
        Boxed GetValue() const;
        // Value = "1"/"0" for a bool, else the value's text; stored at once with autoSave.
        void SetSettingValue(const Boxed& value, bool autoSave);
        // Stores the value when modified.
        void SaveValue();
        void DeleteSavedValue();
        // Drops an edit that was not stored: back to the value before it.
        void DiscardUnsavedValue();

        VANTOR_FIELDS(SettingValue, Name, valueType, Value)
    };

    enum class ResolutionApplication : int { NoApply = 0, ApplyCurrent = 1, ApplyUserSelected = 2 };

    std::vector<SettingValue> settingValues;
    std::vector<int> RefreshRates{30, 60, 120, 144, 200, 260};

    // The current value, or nothing (with a warning) when no setting has that name.
    std::optional<Boxed> GetSettingOf(std::string_view settingName) const;
    void SetSettingOf(std::string_view settingName, const Boxed& value, bool autoSave);
    bool HasSettingDefinedFor(std::string_view settingName) const;
    void SaveSettings();
    void DeleteSavedSettings();
    // Every edit not yet stored is dropped (the settings screen's revert).
    void DiscardUnsavedChanges();

    // Typed reads: the fallback when the setting is missing or of another type.
    float GetFloat(std::string_view settingName, float fallback = 0) const;
    int GetInt(std::string_view settingName, int fallback = 0) const;
    bool GetBool(std::string_view settingName, bool fallback = false) const;
    std::string GetString(std::string_view settingName, const std::string& fallback = {}) const;

    // Applies the global settings (quality, filtering, anti-aliasing, audio,
    // post-processing toggles; resolution off the phone) and, with fireCallback,
    // announces the change so each feature re-reads its own.
    void ApplySettings(ResolutionApplication resolutionApplication, bool fireCallback);
    // Screen resolution and display mode; nothing on the phone.
    void ApplyResolutionSettings(ResolutionApplication resolutionApplication);
    // The refresh rate at an index of RefreshRates; none (logged with `what`,
    // the setting or key the index came from) when the index is outside.
    std::optional<int> RefreshRateAt(int index, std::string_view what) const;

    const SettingValue* Find(std::string_view settingName) const;
    SettingValue* Find(std::string_view settingName);

    VANTOR_FIELDS(kx_RuntimeSettingsProfile, settingValues, RefreshRates)
};

}  // namespace Vantor
