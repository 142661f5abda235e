#pragma once
// Screen, quality and cursor state. A headless client has no display: the
// game reads and writes this state and it is kept as written.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

class Texture2D;

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

// Auto: the system draws the cursor picture where it can; ForceSoftware: the game's window pass draws it.
enum class CursorMode { Auto = 0, ForceSoftware = 1 };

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
    // The cursor picture; none: the system's default arrow.
    std::shared_ptr<Texture2D> cursorTexture;
    Vector2 cursorHotSpot;  // the picture's pixel that points, from its top-left corner
    CursorMode cursorMode = CursorMode::Auto;
    int cursorChanges = 0;  // how often the picture was set or restored
};

}  // namespace engine
