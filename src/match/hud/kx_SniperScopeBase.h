#pragma once
// A weapon with a scope overlay: the sprite the overlay shows while it aims.

#include <memory>

#include "foundation/update/kx_Behaviour.h"

namespace engine {
class Sprite;
}

namespace Vantor {

class kx_SniperScopeBase : public kx_Behaviour {
public:
    std::shared_ptr<engine::Sprite> scopeTexture;
    const std::shared_ptr<engine::Sprite>& ScopeTexture() const { return scopeTexture; }
};

}  // namespace Vantor
