// The lobby's decorations: the map carousel steps through the enabled maps
// every 3 s, and a loading screen's background takes a picture of the
// "Backgrounds List" asset (read anew each time) or stays as it is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "accounts/lobby/zt_AutoGameModeChanger.h"
#include "accounts/lobby/zt_BackgroundList.h"
#include "accounts/lobby/zt_DynamicLoading.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/ui/HudIcons.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;
using Vantor::zt_AutoGameModeChanger;
using Vantor::zt_BackgroundList;
using Vantor::zt_DynamicLoading;

namespace {

// Each test works in a data directory of its own, holding a copy of GameData, and moves time
// forward by ticking a single client by hand.
class LobbyExtrasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name make the folder unique, so tests running side by side
        // don't delete each other's files in TearDown.
        folder = std::filesystem::temp_directory_path() /
                 ("vantor-extras-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // The order matters: PathOf is asked before the data directory is switched, and
        // RuntimeInitialize runs after the switch, when the copy is in place.
        std::filesystem::copy_file(Assets::PathOf("GameData"), folder / "GameData.json");
        Assets::SetDataDirectory(folder.string());
        Vantor::kx_GameData::RuntimeInitialize();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Backgrounds(const std::string& json) { std::ofstream(folder / "Backgrounds List.json") << json; }
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a float product just under a whole number
        // doesn't lose one: 2.9 s is 174 frames and 0.2 s is 12.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame) client.Tick(1.0f / 60.0f);
    }
    ui::Image* LoadingImage() {
        GameObject* object = GameObject::Create("Background");
        // The object stays inactive while it is built, so zt_DynamicLoading doesn't start before
        // its background is assigned. Activating it and ticking once lets it run.
        object->SetActive(false);
        auto* image = object->AddComponent<ui::Image>();
        // Starting fully transparent makes both outcomes visible: alpha becomes 1 when a picture
        // is set and stays 0 when the image is left alone.
        image->SetColor(Color(1, 1, 1, 0));
        object->AddComponent<zt_DynamicLoading>()->background = image;
        object->SetActive(true);
        client.Tick(1.0f / 60.0f);
        return image;
    }

    Engine client{EngineOptions{1, "", false}};
    std::filesystem::path folder;
};

TEST_F(LobbyExtrasTest, TheCarouselShowsTheEnabledMapsEveryThreeSeconds) {
    Vantor::kx_GameData* data = Vantor::kx_GameData::Instance();
    ASSERT_NE(data, nullptr);
    data->AllScenes.resize(3);
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        data->AllScenes[static_cast<std::size_t>(i)].ShowName = names[i];
        data->AllScenes[static_cast<std::size_t>(i)].Preview = std::string(names[i]) + " Preview";
        // "B" is disabled in the middle of the list, so the carousel has to step over it and not
        // merely stop early.
        data->AllScenes[static_cast<std::size_t>(i)].EnableMap = i != 1;
    }
    GameObject* object = GameObject::Create("Carousel");
    auto* carousel = object->AddComponent<zt_AutoGameModeChanger>();
    carousel->mapName = object->AddComponent<ui::Text>();
    Seconds(2.9f);
    EXPECT_EQ(carousel->mapName->text(), "");  // nothing before the first 3 s
    EXPECT_EQ(carousel->availableMaps, (std::vector<std::string>{"A Preview", "C Preview"}));
    // The checks fall 0.1 s after each change, at 3.1, 6.1, 9.1 and 12.1 s. The third one proves
    // the wrap from the last map back to the first.
    for (const char* expected : {"A", "C", "A", "C"}) {
        Seconds(0.2f);
        EXPECT_EQ(carousel->mapName->text(), expected);
        Seconds(2.8f);
    }
    // The mode carousel shares the index; an index beyond the shown carousel starts it at 0.
    carousel->availableGameModes = {"TDM"};
    // The mode text reuses the map's label, which reads "C" by now, so finding "TDM" there proves
    // that SetGameModeText wrote it.
    carousel->text = carousel->mapName;
    carousel->currentMode = 1;
    carousel->SetGameModeText();
    EXPECT_EQ(carousel->text->text(), "TDM");
    EXPECT_EQ(carousel->currentMode, 0);
    // An empty carousel shows nothing.
    carousel->availableGameModes.clear();
    carousel->SetGameModeText();
    // The label keeps the text of the call before: with no modes nothing is written, not even an
    // empty string.
    EXPECT_EQ(carousel->text->text(), "TDM");
}

TEST_F(LobbyExtrasTest, TheLoadingBackgroundComesFromTheListReadEachTime) {
    struct Case {
        const char* what;
        std::string json;
        int index;
        bool shown;
    };
    // A single picture makes the random pick predictable, index 0. An empty list and a missing
    // asset both give -1.
    const Case cases[] = {
        {"one picture", R"({"background": ["Depot Preview"]})", 0, true},
        {"empty list", R"({"background": []})", -1, false},
        {"no asset", "", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the previous case has to go first, or "no asset" would still find a list.
        // Removing a file that isn't there is no error.
        std::filesystem::remove(folder / "Backgrounds List.json");
        if (!c.json.empty()) Backgrounds(c.json);
        EXPECT_EQ(zt_DynamicLoading::Random(), c.index);
        ui::Image* image = LoadingImage();
        EXPECT_EQ(image->sprite() != nullptr, c.shown);
        EXPECT_EQ(image->color().a, c.shown ? 1.0f : 0.0f);
        if (c.shown) {
            EXPECT_EQ(image->sprite(), Vantor::HudIcons::Named("Depot Preview"));
        }
    }
}

}  // namespace
