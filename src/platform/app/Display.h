#pragma once
// Screen, quality levels and the cursor of the current client.

#include <string>
#include <vector>

#include "platform/app/DisplayState.h"

namespace engine {

struct Screen {
    static int width();
    static int height();
    static float dpi();
    static void SetDpi(float dpi);
    // Switching between a portrait and a landscape orientation swaps width and height.
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static const std::vector<Resolution>& resolutions();
    // The device's resolution list (tests and the runner set it).
    static void SetResolutions(std::vector<Resolution> list);
    static Resolution currentResolution();
    static void SetResolution(int width, int height, FullScreenMode mode, int refreshRate = 0);
    static void SetResolution(int width, int height, bool fullScreen) {
        SetResolution(width, height, fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
    }
    static FullScreenMode fullScreenMode();
    static void SetFullScreenMode(FullScreenMode mode);
    static bool fullScreen() { return fullScreenMode() != FullScreenMode::Windowed; }
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

struct QualitySettings {
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Clamped to the known levels.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static AnisotropicFiltering anisotropicFiltering();
    // Values outside the three modes are clamped.
    static void SetAnisotropicFiltering(AnisotropicFiltering mode);
    // The multisample count: 0 (off), 2, 4 or 8; other values become the next higher one (at most 8).
    static int antiAliasing();
    static void SetAntiAliasing(int samples);
};

struct Cursor {
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
    // The cursor's picture with the pixel that points (from its top-left corner). Without a
    // texture the default cursor comes back. A window draws the picture itself, over everything
    // else, while the cursor is visible and not locked; a headless client keeps what was set.
    static void SetCursor(std::shared_ptr<Texture2D> texture, Vector2 hotSpot, CursorMode mode);
    static void RestoreDefault() { SetCursor(nullptr, Vector2(), CursorMode::Auto); }
    static const std::shared_ptr<Texture2D>& texture();
    static Vector2 hotSpot();
    static CursorMode mode();
    // How often the picture was set or restored in this client.
    static int changes();
    // A picture is set and the cursor shows (visible, not locked): the window pass draws it.
    static bool softwareCursorShown();
};

}  // namespace engine
