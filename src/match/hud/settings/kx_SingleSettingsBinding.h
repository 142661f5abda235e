#pragma once
// An option selector: a row of named options walked with two arrow buttons.
// Bound to a runtime setting by name it loads, writes and (as the settings
// screen asks) stores and applies that setting; without a name it is a plain
// selector of other forms (room creation, waiting room, offline setup) that
// only reports the chosen index through onChange.

#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace Vantor::Runtime::Settings {

class kx_SingleSettingsBinding : public engine::Behaviour {
public:
    std::string SettingKeyName;  // empty: not bound to a setting
    std::vector<std::string> optionsNames{"Disable", "Enable"};
    bool autoUpperCase = false;
    engine::ui::UIEvent<int> onChange{"onChange", this};
    int currentOption = 0;
    engine::Ref<engine::ui::Text> optionText;     // plain label
    engine::Ref<engine::ui::Text> optionTextTMP;  // rich-text label (takes the enable / disable colours)
    std::vector<std::string> cachedKeys;          // the option names before localisation

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The arrow buttons: forward wraps from the last option to 0, backward from 0 to the last.
    void ChangeOption(bool forward);
    // Replaces the options (and their untranslated keys) and selects option 0.
    void SetOptions(const std::vector<std::string>& newOptions, bool applySetting);
    // Shows the current option; with applySetting also the setting step. Nothing for an option out of range.
    void ApplyCurrentValue(bool applySetting);
    // Reports the option (onChange) and, when bound, writes it into the profile.
    void ApplySetting();
    // Reads the bound setting: a bool gives option 0 or 1, an integer that option (nothing when not bound).
    void Load();
    void Revert() { Load(); }
    // Stores every modified value of the profile.
    void SaveValue();
    void ResetSelection();
    // Selects the first option of that name (unchanged when none).
    void SetCurrentFromOptionName(const std::string& name);
    void SetActive(bool active);
    bool CurrentSelectionAsBool() const { return currentOption == 1; }

private:
    engine::Routine StartRoutine();
    void OnLanguageChange();

    kx_ListenerId languageListener_ = 0;
};

}  // namespace Vantor::Runtime::Settings
