#include "match/hud/kx_CameraViewUISetting.h"

namespace Vantor::ThirdPerson {

thread_local MPlayerViewMode kx_CameraViewUISetting::SelectedViewMode = MPlayerViewMode::None;

void kx_CameraViewUISetting::OnChange(int value) {
    // Only the two views are choices; anything else from the selector leaves the choice as it was.
    if (value != static_cast<int>(MPlayerViewMode::FirstPerson) && value != static_cast<int>(MPlayerViewMode::ThirdPerson))
        return;
    SelectedViewMode = static_cast<MPlayerViewMode>(value);
}

}  // namespace Vantor::ThirdPerson
