#pragma once
// Shows one client's frames: in a window on the desktop (SDL2, OpenGL 3.3
// core, resizable, high-DPI aware, vsync off unless the quality settings ask
// for it) or offscreen (EGL, no display needed). Opening installs the GPU
// back end into the client; the screen size follows the drawable size.
// Before each frame PumpEvents() feeds the window's events to the client's
// input; after it Present() shows the drawn frame. Closing the window quits
// the application (its quit hooks save the preferences). The window must be
// destroyed before its client.

#include <memory>
#include <string>

#include "platform/render/gpu/GpuRenderService.h"
#include "platform/window/GlSurface.h"
#include "platform/window/SdlInput.h"

namespace engine::window {

struct WindowOptions {
    enum class Mode { Window, Offscreen };
    Mode mode = Mode::Window;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title = "Vantor";
    // Offscreen: ask Mesa for its software rasteriser (the same pixels everywhere).
    bool software = true;
};

class GameWindow {
public:
    // None, with a one-line reason in `error`, when no window or context can be made.
    static std::unique_ptr<GameWindow> Open(Engine& engine, const WindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    void PumpEvents();
    void Present();
    // The last drawn frame as a PNG file; false with a reason when it cannot be written.
    bool SaveScreenshot(const std::string& path, std::string& error);

    gpu::GpuRenderService& backend() { return *backend_; }
    GlSurface& surface() { return *surface_; }
    SdlInput& input() { return input_; }
    bool windowed() const { return window_ != nullptr; }
    // The size of the display the window is on; false offscreen or when SDL cannot tell.
    bool DisplaySize(int& width, int& height) const;
    const std::string& description() const { return description_; }

private:
    GameWindow() = default;
    void SyncScreen();
    void ApplyCursor();

    Engine* engine_ = nullptr;
    std::unique_ptr<GlSurface> surface_;
    struct SDL_Window* window_ = nullptr;
    gpu::GpuRenderService* backend_ = nullptr;
    SdlInput input_;
    bool sdlStarted_ = false;
    int lastVsync_ = -1;
    std::string description_;
};

}  // namespace engine::window
