#pragma once
// A screen-edge icon: while enabled, its image sits on the screen point of the
// world position it marks, held inside the screen's edges (a point behind the
// camera is shown on the nearest edge). Disabled, the image hides.

#include "foundation/update/kx_Behaviour.h"

namespace engine::ui {
class RectTransform;
}

namespace Vantor {

class kx_ClampIcon : public kx_Behaviour {
    KX_BEHAVIOUR(kx_ClampIcon)
public:
    engine::Ref<engine::Transform> target;         // what it marks; its own object when empty
    engine::Ref<engine::ui::RectTransform> icon;   // the image, under a screen canvas of scale 1
    float edgeMargin = 30;                         // pixels kept from each edge

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
};

}  // namespace Vantor
