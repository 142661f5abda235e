/*
 * Opens a surface for one client, on the desktop or offscreen, starts the GPU back end on it and
 * keeps the client's screen, input and cursor in step with it. Opening runs in a fixed order: SDL
 * or EGL, surface, screen size, then back end; the destructor takes these down in reverse. A
 * non-null `window_` marks the windowed mode, and the window-only steps test it. Per frame, events
 * are pumped first, where a resize goes through the same size sync that ended the opening, and the
 * drawn image is presented afterwards.
 */
#include "platform/window/GameWindow.h"

#include <cstdlib>
#include <fstream>

#include <SDL.h>

#include "platform/app/Application.h"
#include "platform/app/Clipboard.h"
#include "platform/app/Display.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/PngFile.h"
#include "platform/window/EglOffscreen.h"
#include "platform/window/SdlWindowSurface.h"

namespace engine::window {

std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const WindowOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "the window size must be positive";
        return nullptr;
    }
    // From here an early return destroys `w`, so the destructor has to cope with members that are
    // still null.
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->engine_ = &engine;
    if (options.mode == WindowOptions::Mode::Window) {
        // SDL falls back to its offscreen or dummy driver when it cannot reach a display; a window
        // that nobody sees is refused unless SDL_VIDEODRIVER asks for that driver. A display that
        // is named but busy (a loaded X server) gets a few more tries before the refusal.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const char* x = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as no display. With a named one there are up to
        // five tries 200 ms apart, so a refusal comes after at least 800 ms of waiting; otherwise
        // there is one try.
        const bool named = (x && *x) || (wayland && *wayland);
        for (int attempt = 0; attempt < (named ? 5 : 1); ++attempt) {
            if (attempt > 0) SDL_Delay(200);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                error = std::string("no display to open a window on (") + SDL_GetError() +
                        "); --screenshot renders without one";
                continue;
            }
            const char* driver = SDL_GetCurrentVideoDriver();
            const std::string name = driver ? driver : "";
            // The request must match the driver's name exactly: SDL_VIDEODRIVER=dummy accepts
            // "dummy" but still refuses "offscreen".
            if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked)) {
                error = "no display to open a window on (SDL found only its '" + name + "' driver; set SDL_VIDEODRIVER=" +
                        name + " to use it); --screenshot renders without one";
                // SDL keeps its chosen driver while the video subsystem is up, so it is shut down
                // here to let the next try choose again.
                SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
                continue;
            }
            w->sdlStarted_ = true;
            break;
        }
        // `error` still holds the reason from the last try; once a try succeeds, the text of
        // earlier ones is cleared below.
        if (!w->sdlStarted_) return nullptr;
        error.clear();
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: a machine without pads still plays
        auto surface = SdlWindowSurface::Create(options.title, options.width, options.height, options.fullscreen, error);
        if (!surface) return nullptr;
        // Borrowed: the surface owns the SDL window, so this pointer must not be used after the
        // surface is gone. It is read before the move empties `surface`.
        w->window_ = surface->window();
        w->surface_ = std::move(surface);
        // Copies of this client reach the desktop's clipboard too.
        engine.MakeCurrent();
        Clipboard::SetBackend({[](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
                               [](std::string& text) {
                                   // On false, `text` is left as it was. SDL hands over its own
                                   // copy of the text, which must go back through SDL_free.
                                   if (SDL_HasClipboardText() != SDL_TRUE) return false;
                                   char* raw = SDL_GetClipboardText();
                                   if (!raw) return false;
                                   text = raw;
                                   SDL_free(raw);
                                   return true;
                               }});
    } else {
        auto surface = EglOffscreen::Create(options.width, options.height, options.software, error);
        if (!surface) return nullptr;
        w->surface_ = std::move(surface);
        // Events (pushed by tests or tools) still reach the input without a display.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) w->sdlStarted_ = true;
    }
    w->description_ = w->surface_->description();
    engine.MakeCurrent();
    int dw = options.width, dh = options.height;
    // On a high-DPI desktop the drawable can be larger than the size asked for, so the screen
    // takes the real pixel count before the back end starts.
    w->surface_->DrawableSize(dw, dh);
    Screen::SetResolution(dw, dh, options.fullscreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
    w->backend_ = &engine.GetService<gpu::GpuRenderService>();
    // `backend_` is already set, so when the shaders fail the destructor still shuts the back end
    // down.
    w->backend_->Start();
    if (!w->backend_->valid()) {
        error = "the renderer's shaders could not be built on this device (see the log)";
        return nullptr;
    }
    w->SyncScreen();
    return w;
}

GameWindow::~GameWindow() {
    if (window_ && engine_) {
        engine_->MakeCurrent();
        // The clipboard setter takes no client, hence the MakeCurrent before it.
        Clipboard::SetBackend({});
    }
    // The back end must go while its GL context exists and is current, so this comes before the
    // surface is released, and SDL stops last.
    if (surface_ && surface_->MakeCurrent() && backend_) backend_->Shutdown();
    surface_.reset();
    if (sdlStarted_) SDL_QuitSubSystem(window_ ? (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) : SDL_INIT_EVENTS);
}

// On false, `width` and `height` are untouched.
bool GameWindow::DisplaySize(int& width, int& height) const {
    if (!window_) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

void GameWindow::SyncScreen() {
    if (!window_) {
        input_.SetScreen(Screen::width(), Screen::height(), 1, 1);
        return;
    }
    int dw = 0, dh = 0, ww = 0, wh = 0;
    surface_->DrawableSize(dw, dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    // A zero drawable size keeps the last resolution, and an unchanged one is not set again.
    if (dw > 0 && dh > 0 && (dw != Screen::width() || dh != Screen::height()))
        Screen::SetResolution(dw, dh, Screen::fullScreenMode());
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    // The ratios turn window units into pixels: a 1280 wide window with a 2560 wide drawable gives
    // 2.0. Offscreen both are 1.
    input_.SetScreen(dw, dh, ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f,
                     wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f);
}

void GameWindow::ApplyCursor() {
    if (!window_) return;
    const bool locked = Cursor::lockState() == CursorLockMode::Locked;
    // Relative mode is switched only on a change. While it is on, SDL hides the cursor itself, so
    // visibility is left alone below.
    if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != locked) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window_, Cursor::lockState() == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    // A cursor picture is drawn by the window pass in place of the system's arrow.
    if (!locked) SDL_ShowCursor(Cursor::visible() && !Cursor::softwareCursorShown() ? SDL_ENABLE : SDL_DISABLE);
    const int vsync = QualitySettings::vSyncCount() > 0 ? 1 : 0;
    // `lastVsync_` starts at -1, which matches neither 0 nor 1, so the first call always sets the
    // interval.
    if (vsync != lastVsync_) {
        SDL_GL_SetSwapInterval(vsync);
        lastVsync_ = vsync;
    }
}

void GameWindow::PumpEvents() {
    engine_->MakeCurrent();
    ApplyCursor();
    if (!sdlStarted_) return;
    InputSystem& input = engine_->GetService<InputSystem>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (input_.Handle(e, input)) {
            case SdlInput::Effect::Quit:
                // Several quit events may arrive; once the application is quitting, later ones are
                // ignored.
                if (!Application::isQuitting()) Application::Quit(0);
                break;
            case SdlInput::Effect::Resized: SyncScreen(); break;
            case SdlInput::Effect::FocusLost: Application::SetFocus(false); break;
            case SdlInput::Effect::FocusGained: Application::SetFocus(true); break;
            default: break;
        }
    }
}

void GameWindow::Present() {
    // Without a renderer there is no image to show, and the call does nothing.
    if (!backend_ || !backend_->renderer()) return;
    const gpu::GpuTarget& screen = backend_->renderer()->screen();
    surface_->Present(screen.fbo, screen.width, screen.height);
}

bool GameWindow::SaveScreenshot(const std::string& path, std::string& error) {
    const std::vector<std::uint8_t>& bottomUp = backend_->ScreenPixels();
    const int w = backend_->screenWidth(), h = backend_->screenHeight();
    if (bottomUp.empty() || w <= 0 || h <= 0) {
        error = "no frame was drawn";
        return false;
    }
    PngPixels image;
    image.width = w;
    image.height = h;
    image.rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // GL rows start at the bottom and PNG rows at the top, so the rows are copied in reverse: with
    // h = 3, row 0 of the picture comes from row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(h - 1 - y)), row,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    // The screen is opaque: a camera's clear alpha must not make the picture see-through.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    const std::vector<std::uint8_t> png = PngFile::Encode(image);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (png.empty() || !out) {
        error = "'" + path + "' could not be written";
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        error = "'" + path + "' could not be written";
        return false;
    }
    return true;
}

}  // namespace engine::window
