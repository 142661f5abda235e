#pragma once
// Scrolls a raw image's pattern sideways (5 texture widths a second).

#include "foundation/update/kx_Behaviour.h"

namespace engine::ui {
class RawImage;
}

namespace Vantor::Addon::KillStreak {

class kx_PatternScroller : public kx_Behaviour {
    KX_BEHAVIOUR(kx_PatternScroller)
public:
    engine::Ref<engine::ui::RawImage> image;
    float X = 0;

    void OnUpdate() override;
};

}  // namespace Vantor::Addon::KillStreak
