#pragma once
// The touch area that opens the radio wheel: the wheel follows the finger
// while it is held, and the selected command is sent when it is released.

#include "platform/core/Behaviour.h"
#include "platform/ui/EventHandlers.h"

namespace Vantor {

class RadioMobile : public engine::Behaviour, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    bool WheelEnabled = false;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void Update() override;

    // Released (false): the wheel closes and sends its command; true only marks the wheel open.
    void ShowCommands(bool show);
};

}  // namespace Vantor
