#pragma once
// A slider bound to a Float runtime setting, with one or two labels that show
// its value through a format and a display multiplier.

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Vantor::Runtime::Settings {

class kx_SingleSettingsSlider : public engine::Behaviour {
public:
    std::string SettingKeyName;
    std::string valueFormat = "{0}";
    float displayMultiplier = 1;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Text> valueText, valueTextTMP;
    float currentValue = 0;

    void Start() override;

    // Bound to the slider's change.
    void UpdateValue(float value);
    // The setting's value onto the slider and the labels.
    void Load();
    void Revert() { Load(); }
    // The labels show the value; the profile takes it (not applied).
    void ApplyCurrentValue();
    void ApplySetting();
    void SaveValue();

private:
    engine::Routine StartRoutine();
};

}  // namespace Vantor::Runtime::Settings
