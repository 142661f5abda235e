#pragma once
// The limits within which a HUD element may be rescaled and made transparent
// by the player's layout changes.

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"

namespace Vantor {

class kx_ManipulableUIShell : public engine::Behaviour {
public:
    bool allowModifySize = true;
    engine::Vector2 allowedSizeRange = engine::Vector2(0.5f, 1.7f);
    bool allowModifyOpacity = true;
    engine::Vector2 allowedOpacity = engine::Vector2(0.02f, 1.0f);
};

// The same limits on a layout group's wrapper.
class kx_ModifiableLayoutWrapper : public engine::Behaviour {
public:
    bool allowModifySize = true;
    engine::Vector2 allowedSizeRange = engine::Vector2(0.5f, 1.7f);
    bool allowModifyOpacity = true;
    engine::Vector2 allowedOpacity = engine::Vector2(0.02f, 1.0f);
};

}  // namespace Vantor
