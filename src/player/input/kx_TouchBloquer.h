#pragma once
// Marks a control (a button, the joystick area) whose fingers the look pad
// must ignore while they are down on it.

#include "platform/core/Behaviour.h"
#include "platform/ui/EventHandlers.h"

namespace Vantor {

class kx_TouchBloquer : public engine::Behaviour,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler {
public:
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
};

}  // namespace Vantor
