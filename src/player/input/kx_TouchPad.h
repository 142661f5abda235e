#pragma once
// The look pad: the position delta of the finger the look follows (see
// kx_TouchHelper::GetUsableTouch), read every frame. A scene singleton.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector2.h"

namespace Vantor {

class kx_TouchPad : public kx_Behaviour {
    KX_BEHAVIOUR(kx_TouchPad)
public:
    float Vertical = 0;
    float Horizontal = 0;
    int fingerId = -1;

    static kx_TouchPad* Instance();
    // (Horizontal, Vertical) × sensitivity × frame time.
    engine::Vector2 GetInput(float sensitivity) const;

    void OnUpdate() override;
};

}  // namespace Vantor
