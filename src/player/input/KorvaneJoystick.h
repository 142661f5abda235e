#pragma once
// The movement stick: an invisible floating joystick over its touch area.
// A finger that goes down anywhere on the area becomes the stick's centre.

#include "platform/ui/Joystick.h"

namespace Vantor {

class KorvaneJoystick : public engine::ui::Joystick {
public:
    void Start() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
};

}  // namespace Vantor
