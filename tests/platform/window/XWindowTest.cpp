// A real window on an X display. CTest runs these under xvfb-run when it is
// installed; without a display (DISPLAY unset) they are skipped.

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "OffscreenScene.h"
#include "platform/render/PngFile.h"

namespace engine::window::testing {
namespace {

// The blue of 0.6 is the 153 expected in the screenshot's bytes below.
const Color kClear{0.1f, 0.2f, 0.6f, 1.0f};
const Color kRed{1, 0, 0, 1};

class XWindowTest : public OffscreenTest {
protected:
    // Opens a visible window in place of the base class's setup, which is not called. A skip or a
    // failed assertion here keeps the test body from running, so the tests can use the window
    // without a null check.
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: the xvfb-run registration of this test runs it";
        WindowOptions options;
        options.mode = WindowOptions::Mode::Window;
        options.width = 320;
        options.height = 180;
        std::string error;
        window = GameWindow::Open(engine, options, error);
        ASSERT_NE(window, nullptr) << "no window on the display: " << error;
    }
    // Pumping first lets a size change reach the frame drawn next; presenting comes last, once
    // there is a picture to show.
    void Step() {
        window->PumpEvents();
        Frame();
        window->Present();
    }
};

TEST_F(XWindowTest, TheWindowDrawsTheSceneAtItsSizeAndItsScreenshotShowsIt) {
    EXPECT_TRUE(window->windowed());
    EXPECT_NE(window->description().find("x11"), std::string::npos) << window->description();
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 180);
    MakeCamera(kClear);
    MakeCube({0, 0, 5}, kRed);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(Near(Pixel(160, 90), kRed));
    EXPECT_TRUE(Near(Pixel(1, 1), kClear));

    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("vantor-xwindow-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(window->SaveScreenshot(path.string(), error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed as soon as the bytes are in memory, before the assertions that could end the test
    // and leave the file behind.
    std::filesystem::remove(path);
    const auto shot = PngFile::Decode(bytes);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 320);
    ASSERT_EQ(shot->height, 180);
    // Top row first in the file: the centre is the cube's red, the corner the clear colour.
    auto at = [&](int x, int y) { return &shot->rgba[(static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 4]; };
    // Four bytes a pixel in the order red, green, blue, alpha: index 0 is red and 2 is blue. The
    // lookup's row length of 320 relies on the width asserted above.
    EXPECT_GE(at(160, 90)[0], 250);
    EXPECT_LE(at(160, 90)[2], 5);
    // 0.6 * 255 is 153; the margin of 3 allows for rounding.
    EXPECT_NEAR(at(0, 0)[2], 153, 3);
}

TEST_F(XWindowTest, ResizingTheWindowResizesTheScreen) {
    MakeCamera(kClear);
    MakeCube({0, 0, 5}, kRed);
    Step();
    // On X this is a request that the display answers later through events, so the size cannot be
    // checked right away.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 400, 240);
    // The display answers in its own time.
    for (int i = 0; i < 100 && Screen::width() != 400; ++i) {
        // Waits at most 100 times 10 ms plus the frames. If the size never changes, the loop ends
        // and the checks below fail instead of hanging.
        SDL_Delay(10);
        Step();
    }
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 240);
    // Draws once more at the final size before pixels are read. The cube stays at the new centre,
    // and (399, 239) lies outside the old 320 by 180 area.
    Step();
    EXPECT_TRUE(Near(Pixel(200, 120), kRed));
    EXPECT_TRUE(Near(Pixel(399, 239), kClear));
}

TEST_F(XWindowTest, ClosingTheWindowQuitsThroughTheQuitHooks) {
    bool hooked = false;
    engine.AddQuitHook([&] { hooked = true; });
    Step();
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // SDL adds no quit event of its own for a pushed close event, so the window's handling of the
    // close alone must quit the engine.
    close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&close), 1) << SDL_GetError();
    window->PumpEvents();
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(engine.hasQuit());
}

}  // namespace
}  // namespace engine::window::testing
