/*
 * Keeps a slider, its labels and one setting of the profile in step. Start waits for the game data
 * and then loads the setting; a move of the slider enters through UpdateValue. Both paths end in
 * ApplyCurrentValue, which writes the labels and hands the value to the profile.
 */
#include "match/settings/kx_SingleSettingsSlider.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "match/settings/kx_RuntimeSettings.h"
#include "platform/core/Routine.h"
#include "platform/text/Format.h"

namespace Vantor::Runtime::Settings {

void kx_SingleSettingsSlider::Start() { StartCoroutine(StartRoutine()); }

// Load gives up when there is no profile and is not tried again from here, so it is held back
// until the game data exists.
engine::Routine kx_SingleSettingsSlider::StartRoutine() {
    while (kx_GameData::Instance() == nullptr) co_await engine::NextFrame();
    Load();
}

void kx_SingleSettingsSlider::Load() {
    const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    if (!profile) return;
    currentValue = profile->GetFloat(SettingKeyName, currentValue);
    // Set without notifying, or the slider's change would run UpdateValue and apply the value a
    // second time.
    if (engine::ui::Slider* s = slider.get()) s->SetValueWithoutNotify(currentValue);
    ApplyCurrentValue();
}

void kx_SingleSettingsSlider::UpdateValue(float value) {
    currentValue = value;
    ApplyCurrentValue();
}

void kx_SingleSettingsSlider::ApplyCurrentValue() {
    // The multiplier affects the labels only: with 100, a slider at 0.5 shows 50 while the profile
    // still takes 0.5.
    const float shown = (slider ? slider->value() : currentValue) * displayMultiplier;
    const std::string text = engine::Format(valueFormat, shown);
    if (engine::ui::Text* label = valueText.get()) label->SetText(text);
    if (engine::ui::Text* label = valueTextTMP.get()) label->SetText(text);
    ApplySetting();
}

void kx_SingleSettingsSlider::ApplySetting() {
    kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    if (!profile || SettingKeyName.empty()) return;
    kx_RuntimeSettings* screen = kx_RuntimeSettings::Instance();
    profile->SetSettingOf(SettingKeyName, currentValue, screen && screen->autoSaveSettings);
}

void kx_SingleSettingsSlider::SaveValue() {
    if (kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings()) profile->SaveSettings();
}

}  // namespace Vantor::Runtime::Settings
