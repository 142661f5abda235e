// The first map in an offline match, drawn offscreen on the software
// renderer: at the start from the player's eyes against a stored picture
// (pixels compared with a tolerance, so a driver's rounding does not fail it;
// a missing or moved object does; VANTOR_UPDATE_REFERENCE=1 writes the picture
// anew), and a second later the world seen from the eyes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/Foundation.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/PngFile.h"
#include "platform/render/ScreenBuffer.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/GameWindow.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 360;

std::filesystem::path ReferencePath() {
    return std::filesystem::path(VANTOR_SOURCE_DIR) / "tests/content/drawing/Depot-640x360.png";
}

// An offline match on the first map drawn offscreen at 640x360.
class DepotScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(profile);
        Application::SetProfileDirectory(profile.string());
        content::RegisterScenes();
        Vantor::RegisterFoundation();
        window::WindowOptions options;
        options.mode = window::WindowOptions::Mode::Offscreen;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        window = window::GameWindow::Open(client, options, error);
        ASSERT_NE(window, nullptr) << error;
        const auto scene = Vantor::zt_OfflineModeManager::PrepareOfflineMatch(Vantor::GameMode::TDM, std::nullopt, error);
        ASSERT_TRUE(scene) << error;
        ASSERT_TRUE(SceneManager::LoadScene(*scene));
        window->backend().renderer()->SetReporting(true);
    }
    void TearDown() override {
        window.reset();
        std::filesystem::remove_all(profile);
    }
    static bool PlayerCameraDraws() {
        for (Camera* c : Camera::allCameras())
            if (c->gameObject()->name() == "PlayerCamera" && !c->targetTexture()) return true;
        return false;
    }
    // Until the local player has spawned and its camera draws to the screen, then `more` frames.
    void PlayUntilThePlayerSees(int more) {
        int frames = 0;
        for (; frames < 20 * 60 && !PlayerCameraDraws(); ++frames) client.Tick(1.0f / 60.0f);
        ASSERT_TRUE(PlayerCameraDraws()) << "no player camera after " << frames << " frames";
        for (int i = 0; i < more; ++i) client.Tick(1.0f / 60.0f);
    }

    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("vantor-depot-shot-" + std::to_string(::getpid()));
    Engine client{EngineOptions{1, "", false}};
    std::unique_ptr<window::GameWindow> window;
};

// The start of the match from the local player's eyes.
TEST_F(DepotScreenshotTest, TheOfflineMatchStartLooksAsStored) {
    PlayUntilThePlayerSees(60);
    std::string error;
    const auto shot = profile / "depot.png";
    ASSERT_TRUE(window->SaveScreenshot(shot.string(), error)) << error;
    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto drawn = PngFile::Decode(bytes);
    ASSERT_TRUE(drawn);
    if (const char* update = std::getenv("VANTOR_UPDATE_REFERENCE"); update && std::string(update) == "1") {
        std::filesystem::copy_file(shot, ReferencePath(), std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written to " << ReferencePath();
    }
    std::ifstream ref(ReferencePath(), std::ios::binary);
    ASSERT_TRUE(ref) << "no reference picture at " << ReferencePath();
    const std::vector<std::uint8_t> refBytes((std::istreambuf_iterator<char>(ref)), std::istreambuf_iterator<char>());
    const auto stored = PngFile::Decode(refBytes);
    ASSERT_TRUE(stored);
    ASSERT_EQ(drawn->width, stored->width);
    ASSERT_EQ(drawn->height, stored->height);
    // Per pixel: the largest channel difference; a few pixels may differ on edges.
    int off = 0;
    long total = 0;
    for (std::size_t i = 0; i < drawn->rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(drawn->rgba[i + c] - stored->rgba[i + c]));
        total += worst;
        if (worst > 12) ++off;
    }
    const int pixels = kWidth * kHeight;
    EXPECT_LE(off, pixels / 1000) << off << " of " << pixels << " pixels differ by more than 12 levels";
    EXPECT_LE(static_cast<double>(total) / pixels, 1.0) << "mean difference per pixel";
}

// From the local player's eyes a few seconds into the match, the picture
// shows the map: nothing the cameras draw encloses them, and the left-middle
// of the screen (away from the HUD's widgets) holds floor, walls, cover and
// sky in several colours, not one flat shade.
TEST_F(DepotScreenshotTest, ThePlayerSeesTheWorldFromItsEyes) {
    PlayUntilThePlayerSees(60);
    bool sawPlayerCamera = false;
    for (const auto& report : window->backend().renderer()->cameraReports()) {
        if (report.target != "screen") continue;
        sawPlayerCamera = sawPlayerCamera || report.camera.find("PlayerCamera") != std::string::npos;
        EXPECT_TRUE(report.around.empty()) << report.camera << " is inside " << report.around.front();
    }
    EXPECT_TRUE(sawPlayerCamera);

    std::map<std::uint32_t, int> counts;
    int pixels = 0;
    for (int y = kHeight * 35 / 100; y < kHeight * 65 / 100; ++y)
        for (int x = kWidth * 10 / 100; x < kWidth * 45 / 100; ++x, ++pixels) {
            const Color c = ScreenBuffer::Pixel(x, y);
            // Colours alike within a few levels count as one.
            auto level = [](float v) { return static_cast<std::uint32_t>(v * 255.0f) / 8; };
            ++counts[(level(c.r) << 16) | (level(c.g) << 8) | level(c.b)];
        }
    int largest = 0, shades = 0;
    for (const auto& [colour, n] : counts) {
        largest = std::max(largest, n);
        if (n * 50 >= pixels) ++shades;  // at least 2 % of the region
    }
    EXPECT_LT(largest * 10, pixels * 6) << "one colour fills " << largest << " of " << pixels << " pixels";
    EXPECT_GE(shades, 3) << "the region holds " << shades << " colours of some size";
}

}  // namespace
