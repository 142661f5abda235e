#pragma once
// The camera-view option of the settings screen: the player's choice of first
// or third person inside a match. The camera switcher reads the choice when the
// settings are applied.

#include "foundation/types/PlayerViewMode.h"
#include "foundation/update/kx_Behaviour.h"

namespace Vantor::ThirdPerson {

class kx_CameraViewUISetting : public kx_Behaviour {
    KX_BEHAVIOUR(kx_CameraViewUISetting)
public:
    // The last choice of this run; None until the player chooses.
    static thread_local MPlayerViewMode SelectedViewMode;

    // Bound to the selector's change event: 0 first person, 1 third person.
    void OnChange(int value);
};

}  // namespace Vantor::ThirdPerson
