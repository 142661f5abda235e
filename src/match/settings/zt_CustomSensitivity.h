#pragma once
// The custom-sensitivity toggle: one stored option ("Custom-Sensitivity",
// default 1) that shows one set of objects when on and another when off.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace Vantor::Runtime::Settings {

class zt_CustomSensitivity : public engine::Behaviour {
public:
    static constexpr const char* kKey = "Custom-Sensitivity";

    std::vector<std::string> optionsNames{"Disable", "Enable"};
    bool autoUpperCase = false;
    engine::ui::UIEvent<int> onChange{"onChange", this};
    engine::Ref<engine::ui::Text> title;
    int currentOption = 1;
    std::vector<engine::Ref<engine::GameObject>> toEnable, toDisable;

    // Reads the stored option and shows its objects (once the builder has set them).
    void Start() override;

    void ChangeOption(bool forward);
    bool CurrentSelectionAsBool() const { return currentOption == 1; }

private:
    void ApplyView();
    void ShowTitle();
};

}  // namespace Vantor::Runtime::Settings
