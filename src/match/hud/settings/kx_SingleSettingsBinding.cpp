/*
 * Runs a selector that steps through a list of named options, either bound to a setting by key or
 * plain when the key is empty. Each change goes through ApplyCurrentValue, which redraws the label
 * and, on request, calls ApplySetting to notify listeners and write the profile. Load goes the
 * other way and turns the stored value into an option index. cachedKeys holds the untranslated
 * names, so the labels can be translated again at each language change.
 */
#include "match/hud/settings/kx_SingleSettingsBinding.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/localization/kx_Localization.h"
#include "match/settings/kx_RuntimeSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/text/TextCase.h"

namespace Vantor::Runtime::Settings {

void kx_SingleSettingsBinding::Awake() {
    if (kx_Localization* localization = kx_Localization::Instance())
        languageListener_ = localization->OnLanguageChange.Add(
            this, [this](const kx_Localization::TextCache&) { OnLanguageChange(); });
}

void kx_SingleSettingsBinding::OnDestroy() {
    // An id of 0 means that Awake found no localization and nothing was subscribed.
    if (languageListener_ == 0) return;
    if (kx_Localization* localization = kx_Localization::Instance())
        localization->OnLanguageChange.Remove(languageListener_);
    languageListener_ = 0;
}

void kx_SingleSettingsBinding::Start() {
    // The options are set by whoever builds the selector, after it was created.
    if (cachedKeys.empty()) cachedKeys = optionsNames;
    StartCoroutine(StartRoutine());
}

engine::Routine kx_SingleSettingsBinding::StartRoutine() {
    if (SettingKeyName.empty()) {
        // A plain selector reports its starting option once.
        ApplyCurrentValue(true);
        co_return;
    }
    while (kx_GameData::Instance() == nullptr) co_await engine::NextFrame();
    // Waits for the game data first, checking once per frame.
    Load();
}

// Only redraws: listeners aren't called and no setting is written.
void kx_SingleSettingsBinding::OnEnable() { ApplyCurrentValue(false); }

// Reads the setting and selects its option. A missing profile, an unknown key and a type other
// than bool or int all end in the warning, with the current option unchanged.
void kx_SingleSettingsBinding::Load() {
    // A plain selector has no setting to read: the screen's revert leaves its option as it is.
    if (SettingKeyName.empty()) return;
    kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    std::optional<kx_RuntimeSettingsProfile::Boxed> value;
    if (profile) value = profile->GetSettingOf(SettingKeyName);
    if (value) {
        if (const bool* b = std::get_if<bool>(&*value)) {
            // A bool setting expects the off option first and the on option second.
            currentOption = *b ? 1 : 0;
            ApplyCurrentValue(true);
            return;
        }
        if (const int* i = std::get_if<int>(&*value)) {
            currentOption = *i;
            ApplyCurrentValue(true);
            return;
        }
    }
    engine::Debug::LogWarning("Setting " + SettingKeyName + " is a invalid type");
}

void kx_SingleSettingsBinding::ApplyCurrentValue(bool applySetting) {
    // An index outside the list, or an empty list, stops everything here: no label, no listener
    // call, no write.
    if (currentOption < 0 || currentOption >= static_cast<int>(optionsNames.size())) return;
    const std::string& name = optionsNames[static_cast<std::size_t>(currentOption)];
    const std::string shown = autoUpperCase ? engine::ToUpper(name) : name;
    if (engine::ui::Text* label = optionText.get()) label->SetText(shown);
    if (engine::ui::Text* label = optionTextTMP.get()) {
        label->SetText(shown);
        if (const kx_GameData* data = kx_GameData::Instance()) {
            // Compares the name rather than the shown text, since upper case would no longer
            // match.
            if (name == "Enable") label->SetColor(data->enable);
            else if (name == "Disable") label->SetColor(data->disable);
        }
    }
    if (applySetting) ApplySetting();
}

void kx_SingleSettingsBinding::ApplySetting() {
    engine::Debug::Log("ApplySetting");
    // Listeners hear of the change before the profile is written, and plain selectors get this
    // call too.
    onChange.Invoke(currentOption);
    if (SettingKeyName.empty()) return;
    kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    if (!profile) return;
    kx_RuntimeSettings* screen = kx_RuntimeSettings::Instance();
    // Saved at once only if a settings screen exists and has auto-save on; otherwise SaveValue
    // does it.
    profile->SetSettingOf(SettingKeyName, currentOption, screen && screen->autoSaveSettings);
    if (screen && screen->applySettingsOnChange)
        profile->ApplySettings(kx_RuntimeSettingsProfile::ResolutionApplication::NoApply, true);
}

// Steps with wrap-around: of three options, forward from 2 gives 0 and back from 0 gives 2.
void kx_SingleSettingsBinding::ChangeOption(bool forward) {
    const int count = static_cast<int>(optionsNames.size());
    if (count == 0) return;
    if (forward) currentOption = (currentOption + 1) % count;
    else currentOption = currentOption <= 0 ? count - 1 : currentOption - 1;
    ApplyCurrentValue(true);
}

// Replaces the options and selects the first. The new names serve as labels right away and as keys
// for the next language change.
void kx_SingleSettingsBinding::SetOptions(const std::vector<std::string>& newOptions, bool applySetting) {
    optionsNames = newOptions;
    currentOption = 0;
    ApplyCurrentValue(applySetting);
    cachedKeys = newOptions;
}

void kx_SingleSettingsBinding::SaveValue() {
    if (kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings()) profile->SaveSettings();
}

// Goes to the first option and applies it like a user's choice, without asking the profile for a
// default.
void kx_SingleSettingsBinding::ResetSelection() {
    currentOption = 0;
    ApplyCurrentValue(true);
}

// Only moves the index, so the caller has to redraw or apply. It compares with the current labels,
// which may be translated; the first match wins, and an unknown name changes nothing.
void kx_SingleSettingsBinding::SetCurrentFromOptionName(const std::string& name) {
    for (std::size_t i = 0; i < optionsNames.size(); ++i)
        if (optionsNames[i] == name) {
            currentOption = static_cast<int>(i);
            return;
        }
}

void kx_SingleSettingsBinding::SetActive(bool active) { gameObject()->SetActive(active); }

void kx_SingleSettingsBinding::OnLanguageChange() {
    kx_Localization* localization = kx_Localization::Instance();
    if (!localization) return;
    // The language can change before Start has stored the keys.
    if (cachedKeys.empty()) cachedKeys = optionsNames;
    // Translates from the keys, because the labels may already be in the previous language. The
    // lookup uses the key in lower case.
    for (std::size_t i = 0; i < cachedKeys.size() && i < optionsNames.size(); ++i) {
        std::string text;
        // A key without a text keeps its own name.
        optionsNames[i] = localization->TryGetText(engine::ToLower(cachedKeys[i]), text) ? text : cachedKeys[i];
    }
    ApplyCurrentValue(true);
}

}  // namespace Vantor::Runtime::Settings
