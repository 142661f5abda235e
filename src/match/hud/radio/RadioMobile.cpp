/*
 * Holds the wheel open by reopening it and updating the selection on every frame between press and
 * release.
 */
#include "match/hud/radio/RadioMobile.h"

#include "match/hud/radio/RadioCommandsManager.h"

namespace Vantor {

void RadioMobile::OnPointerDown(engine::ui::PointerEventData&) { WheelEnabled = true; }

void RadioMobile::OnPointerUp(engine::ui::PointerEventData&) { ShowCommands(false); }

void RadioMobile::ShowCommands(bool show) {
    // Closing goes through DisableMobileRadio, which also sends the selection; without a wheel in
    // the scene only the flag changes.
    if (!show)
        if (RadioCommandsManager* wheel = RadioCommandsManager::Instance()) wheel->DisableMobileRadio();
    WheelEnabled = show;
}

void RadioMobile::Update() {
    if (!WheelEnabled) return;
    if (RadioCommandsManager* wheel = RadioCommandsManager::Instance()) {
        wheel->EnableWheel();
        wheel->CheckForCurrentSelection();
    }
}

}  // namespace Vantor
