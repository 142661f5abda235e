/*
 * Hides the stick's background at the start and moves it under the finger on each press, before
 * the base joystick handles that press; without a background, only the hiding or moving is
 * skipped.
 */
#include "player/input/KorvaneJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/ui/EventData.h"

namespace Vantor {

void KorvaneJoystick::Start() {
    JoystickStart();
    if (engine::ui::RectTransform* bg = background()) bg->gameObject()->SetActive(false);
}

void KorvaneJoystick::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (engine::ui::RectTransform* bg = background())
        bg->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
    JoystickPointerDown(eventData);
}

void KorvaneJoystick::OnPointerUp(engine::ui::PointerEventData& eventData) { JoystickPointerUp(eventData); }

}  // namespace Vantor
