#pragma once
// A desktop window's OpenGL 3.3 core context (SDL2). Present() copies the
// drawn frame to the window and swaps.

#include <memory>
#include <string>

#include <SDL.h>

#include "platform/window/GlSurface.h"

namespace engine::window {

class SdlWindowSurface final : public GlSurface {
public:
    // SDL's video must be started; none (with the reason) when no window or context can be made.
    static std::unique_ptr<SdlWindowSurface> Create(const std::string& title, int width, int height, bool fullscreen,
                                                    std::string& error);
    ~SdlWindowSurface() override;

    bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    void Present(unsigned framebuffer, int width, int height) override;
    void DrawableSize(int& width, int& height) const override { SDL_GL_GetDrawableSize(window_, &width, &height); }
    std::string description() const override { return description_; }
    SDL_Window* window() const { return window_; }

private:
    SdlWindowSurface() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string description_;
};

}  // namespace engine::window
