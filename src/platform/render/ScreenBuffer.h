#pragma once
// The screen as the current client's cameras left it. Headless, the screen
// holds the clear colour of the last camera that rendered to it; with a
// drawing back end attached it holds what the back end drew.

#include "platform/math/Color.h"

namespace engine {

struct ScreenBuffer {
    // The screen size in pixels (the render service's screen size).
    static int width();
    static int height();
    static Color Pixel(int x, int y);
    // True when every pixel holds the same colour (headless).
    static bool uniform();
};

}  // namespace engine
