#pragma once
// The frame-rate page's dropdown: the profile's refresh rates ("UNLIMITED"
// for 0), the stored choice under the "framerateid" key, and the engine's
// target frame rate.

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Dropdown.h"

namespace Vantor::Runtime::Settings {

class kx_FrameRateManager : public engine::Behaviour {
public:
    static constexpr const char* kFrameRateKey = "framerateid";

    engine::Ref<engine::ui::Dropdown> optionDropdown;

    // The preference key of the stored choice.
    static std::string FrameRateKey();
    // The dropdown's text of one rate.
    static std::string RateName(int rate);

    // Called when the settings screen opens the page.
    void OnStart();
    // The dropdown's change: target frame rate and stored choice.
    void OnChange(int index);
    // The target frame rate only.
    void OnChangeCustom(int index);
};

}  // namespace Vantor::Runtime::Settings
