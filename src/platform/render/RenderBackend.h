#pragma once
// A drawing back end behind the render service (the GPU renderer). Headless
// there is none and the screen and render textures hold what the cameras'
// clears left. With one, reads of the screen and of render textures return
// what it drew.

#include "platform/math/Color.h"

namespace engine {

class RenderTexture;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // A pixel of the screen as last drawn (origin bottom-left); false when
    // nothing was drawn yet or the point lies outside.
    virtual bool ReadScreenPixel(int x, int y, Color& out) = 0;
    // A pixel of a render texture as last drawn into; false when the back end
    // never drew into it.
    virtual bool ReadTexturePixel(const RenderTexture& texture, int x, int y, Color& out) = 0;
    // Draw calls issued for the latest frame.
    virtual int drawCalls() const = 0;
};

}  // namespace engine
