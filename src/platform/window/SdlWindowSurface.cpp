/*
 * Opens an SDL window with its OpenGL context and shows finished frames in it. Create() yields
 * either a surface whose context is current or null with a reason. Present() then scales an
 * offscreen framebuffer onto the window and swaps.
 */
#include "platform/window/SdlWindowSurface.h"

#include <epoxy/gl.h>

namespace engine::window {

std::unique_ptr<SdlWindowSurface> SdlWindowSurface::Create(const std::string& title, int width, int height,
                                                           bool fullscreen, std::string& error) {
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Owned from here on, so each early return below also destroys whatever was already made.
    std::unique_ptr<SdlWindowSurface> out(new SdlWindowSurface());
    out->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!out->window_) {
        error = std::string("the window could not be opened: ") + SDL_GetError();
        return nullptr;
    }
    out->context_ = SDL_GL_CreateContext(out->window_);
    if (!out->context_) {
        error = std::string("no OpenGL 3.3 core context for the window: ") + SDL_GetError();
        return nullptr;
    }
    if (!out->MakeCurrent()) {
        error = std::string("the window's OpenGL context could not be made current: ") + SDL_GetError();
        return nullptr;
    }
    // glGetString needs a current context, hence after MakeCurrent().
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    out->description_ = std::string("window (") + SDL_GetCurrentVideoDriver() + "): " + (renderer ? renderer : "?");
    return out;
}

SdlWindowSurface::~SdlWindowSurface() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindowSurface::Present(unsigned framebuffer, int width, int height) {
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A scissor left on by the drawing would clip both the clear and the blit.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The frame is stretched when sizes differ: 1280x720 fills a 1920x1080 drawable, smoothed by
    // GL_LINEAR.
    glBlitFramebuffer(0, 0, width, height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine::window
