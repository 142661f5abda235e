#pragma once
// On the settings' device selector: the first time it is shown it selects the
// device of the preset in use (1 for a gamepad, 0 otherwise) and applies it,
// which reports the choice to the controls page and the runtime setting.

#include "platform/core/Engine.h"

namespace Vantor::Runtime::Settings {
class kx_SingleSettingsBinding;
}

namespace Vantor::InputManager {

class kx_InputDeviceSwitcher : public engine::Behaviour {
public:
    bool initialized = false;
    engine::Ref<Runtime::Settings::kx_SingleSettingsBinding> selector;  // on the same object

    void OnEnable() override;
};

}  // namespace Vantor::InputManager
