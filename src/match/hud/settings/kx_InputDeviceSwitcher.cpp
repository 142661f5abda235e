/*
 * Preselects the settings row from the current input type by writing the binding's option directly
 * and then having the binding apply it.
 */
#include "match/hud/settings/kx_InputDeviceSwitcher.h"

#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "player/input/kx_InputData.h"

namespace Vantor::InputManager {

void kx_InputDeviceSwitcher::OnEnable() {
    if (initialized) return;
    if (!selector) selector = GetComponent<Runtime::Settings::kx_SingleSettingsBinding>();
    Runtime::Settings::kx_SingleSettingsBinding* binding = selector.get();
    if (!binding) return;
    // Set only once a binding is found, so a missing one leaves the next enabling to try again.
    initialized = true;
    const kx_InputData* bindings = kx_InputData::Instance();
    const InputType type = bindings ? bindings->inputType() : InputType::Keyboard;
    binding->currentOption = type == InputType::Xbox || type == InputType::Playstation ? 1 : 0;
    binding->ApplyCurrentValue(true);
}

}  // namespace Vantor::InputManager
