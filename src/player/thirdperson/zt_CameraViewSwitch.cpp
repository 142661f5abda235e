/*
 * Turns a button press into a view change on the local player's camera switcher, then rewrites the
 * label from the switcher's view mode. Press and label share one lazily resolved switcher
 * reference.
 */
#include "player/thirdperson/zt_CameraViewSwitch.h"

#include "foundation/config/kx_Vantor.h"
#include "platform/ui/Text.h"
#include "player/kx_PlayerReferences.h"
#include "player/thirdperson/kx_CameraViewSettings.h"
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"

namespace Vantor {

void zt_CameraViewSwitch::Start() { Relabel(); }

kx_PlayerCameraSwitcher* zt_CameraViewSwitch::Switcher() {
    // Looked up again while the reference is empty, so a button started before the player exists
    // still finds the switcher on a later call.
    if (!switcher_)
        if (kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences())
            switcher_ = hub->GetComponent<kx_PlayerCameraSwitcher>();
    return switcher_.get();
}

MPlayerViewMode zt_CameraViewSwitch::ShownView() {
    kx_PlayerCameraSwitcher* switcher = Switcher();
    // Without a switcher the label follows the view mode from the settings.
    return switcher ? switcher->playerViewMode : kx_CameraViewSettings::CurrentViewMode();
}

void zt_CameraViewSwitch::OnClick() {
    kx_PlayerCameraSwitcher* switcher = Switcher();
    if (switcher && switcher->CanSwitchManually())
        switcher->SetViewMode(switcher->playerViewMode == MPlayerViewMode::FirstPerson ? MPlayerViewMode::ThirdPerson
                                                                                       : MPlayerViewMode::FirstPerson);
    Relabel();
}

void zt_CameraViewSwitch::Relabel() {
    if (engine::ui::Text* text = label.get()) text->SetText(ShownView() == MPlayerViewMode::FirstPerson ? "TPP" : "FPP");
}

}  // namespace Vantor
