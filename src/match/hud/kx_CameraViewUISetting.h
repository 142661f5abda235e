#pragma once
// The camera-view option of the settings screen: the player's choice of first
// or third person inside a match. It sits on its option selector: a build that
// offers a single view hides the option; otherwise the selector shows the view
// in use and reports each choice to the camera switcher, which applies it
// when the settings are applied.

#include "foundation/update/kx_Behaviour.h"
#include "player/thirdperson/ViewModes.h"

namespace Vantor {

namespace Runtime::Settings {
class kx_SingleSettingsBinding;
}

class kx_CameraViewUISetting : public kx_Behaviour {
    KX_BEHAVIOUR(kx_CameraViewUISetting)
public:
    // How long after the option is shown the selector takes the view in use.
    static constexpr float kShowDelay = 0.5f;

    // The option's selector (the first one on the object when not set).
    engine::Ref<Runtime::Settings::kx_SingleSettingsBinding> settingsBinding;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bound to the selector's change event: 0 first person, 1 third person.
    void OnChange(int value);

    // The view the local player sees (its switcher's), or the room's view without a local player.
    static MPlayerViewMode ViewInUse();

private:
    engine::Routine ShowViewInUse();
    // Selects the view in use on the selector; with apply it also reports it.
    void SelectViewInUse(bool apply);

    engine::Coroutine pending_;
};

}  // namespace Vantor
