#pragma once
// Captures of what the screen shows.

#include <memory>

#include "platform/render/Texture2D.h"

namespace engine {

struct ScreenCapture {
    // A new RGBA texture of the screen's size holding the screen's pixels, applied.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
};

}  // namespace engine
