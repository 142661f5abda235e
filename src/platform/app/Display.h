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
};

}  // namespace engine
