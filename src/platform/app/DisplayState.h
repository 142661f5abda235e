#pragma once
// Screen, quality and cursor state. A headless client has no display: the
// game reads and writes this state and it is kept as written.

#include <string>
#include <vector>

namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct DisplayState {
    int width = 1920;
    int height = 1080;
    float dpi = 440;
    int refreshRate = 60;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    FullScreenMode fullScreenMode = FullScreenMode::FullScreenWindow;
    int sleepTimeout = -2;  // -1 never sleep, -2 the system setting
    std::vector<Resolution> resolutions = {{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}, {1920, 1080, 120}};

    std::vector<std::string> qualityNames = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int qualityLevel = 2;
    int vSyncCount = 0;
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    int antiAliasing = 0;  // multisample count: 0, 2, 4 or 8

    CursorLockMode cursorLock = CursorLockMode::None;
    bool cursorVisible = true;
};

}  // namespace engine
