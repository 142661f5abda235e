#pragma once
// Draws a sprite in the world, tinted by a colour.

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // The sprite's bounds, or an empty box at the origin without a sprite.
    Bounds localBounds() const override { return sprite ? sprite->bounds() : Bounds(); }
};

}  // namespace engine
