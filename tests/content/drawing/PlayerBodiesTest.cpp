// Players' bodies drawn offscreen on the software renderer: each team's body
// shows in its own colour where it stands.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "content/player/PlayerTemplates.h"
#include "foundation/Foundation.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/GameWindow.h"
#include "player/kx_PlayerSettings.h"

using namespace engine;

namespace {

// Opens an offscreen window, builds a scene by hand from two lights, one camera and a player
// template on each side of the centre, and ticks three frames. The frame is saved as a PNG,
// decoded again and judged by counting bluish and reddish pixels in each half. The foundation and
// the templates are registered first, because the bodies are instantiated by template name.
constexpr int kWidth = 160, kHeight = 120;

TEST(PlayerBodiesTest, EachTeamsBodyIsDrawnInItsColour) {
    Engine client{EngineOptions{1, "", false}};
    Vantor::RegisterFoundation();
    content::player::RegisterTemplates();
    window::WindowOptions options;
    options.mode = window::WindowOptions::Mode::Offscreen;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    auto window = window::GameWindow::Open(client, options, error);
    ASSERT_NE(window, nullptr) << error;

    RenderSettings::Get().ambientLight = Color(0.8f, 0.8f, 0.8f, 1);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(30, 0, 0));
    sun->AddComponent<Light>()->type = LightType::Directional;
    GameObject* eye = GameObject::Create("Eye");
    // The camera keeps its default rotation and looks along +z at the bodies at z = 0, so negative
    // x falls in the left half of the picture.
    eye->transform()->SetPosition({0, 1.1f, -3.5f});
    auto* camera = eye->AddComponent<Camera>();
    // On black, red and blue are both 0, so the background never passes the 40-level colour test
    // below.
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 0, 1);
    // Outside a room a player keeps both sides; only the body is wanted here.
    const std::pair<const char*, float> players[] = {{content::player::kPlayerTeam1, -0.7f},
                                                     {content::player::kPlayerTeam2, 0.7f}};
    for (const auto& [name, x] : players) {
        GameObject* p = Templates::Instantiate(name, {x, 0, 0}, Quaternion::identity());
        ASSERT_NE(p, nullptr);
        p->GetComponent<Vantor::kx_PlayerSettings>()->LocalObjects.get()->SetActive(false);
    }
    for (int i = 0; i < 3; ++i) client.Tick(1.0f / 60.0f);

    const auto shot = std::filesystem::temp_directory_path() /
                      ("vantor-bodies-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(window->SaveScreenshot(shot.string(), error)) << error;
    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bytes are already in memory, and removing the file before the next assertions leaves
    // nothing behind when one of them ends the test.
    std::filesystem::remove(shot);
    const auto image = PngFile::Decode(bytes);
    ASSERT_TRUE(image);
    // The index below uses kWidth as the row length, so another width would read the wrong pixels.
    ASSERT_EQ(image->width, kWidth);
    // Bluish pixels on the left (Team1), reddish on the right (Team2), neither on the wrong side.
    int blueLeft = 0, redRight = 0, wrongSide = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Four bytes per pixel: x = 10, y = 2 gives (2 * 160 + 10) * 4 = 1320, with red at
            // 1320 and blue at 1322.
            const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            const int r = image->rgba[i], b = image->rgba[i + 2];
            // A pixel needs a clear lead to count: red 60 with blue 120 is blue, while equal
            // values, as in any grey, are neither.
            const bool blue = b > r + 40, red = r > b + 40;
            const bool left = x < kWidth / 2;
            if (blue && left) ++blueLeft;
            if (red && !left) ++redRight;
            if ((blue && !left) || (red && left)) ++wrongSide;
        }
    EXPECT_GT(blueLeft, 150) << "the Team1 body";
    EXPECT_GT(redRight, 150) << "the Team2 body";
    EXPECT_LT(wrongSide, 20);
}

}  // namespace
