#pragma once
// Where the GPU back end's frames go: an OpenGL context and, for a window,
// the surface that shows them.

#include <string>

namespace engine::window {

class GlSurface {
public:
    virtual ~GlSurface() = default;
    virtual bool MakeCurrent() = 0;
    // Shows the framebuffer's colour (a window) or does nothing (offscreen).
    virtual void Present(unsigned framebuffer, int width, int height) = 0;
    // Size of the drawable area in pixels.
    virtual void DrawableSize(int& width, int& height) const = 0;
    virtual std::string description() const = 0;
};

}  // namespace engine::window
