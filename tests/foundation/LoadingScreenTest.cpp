// The loading screen: held activation until continue, instant release, fake
// loads and the fallbacks of the scene loader's manager.

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "foundation/scenes/kx_SceneLoader.h"
#include "platform/scene/SceneManager.h"

using namespace Merrow::SceneLoader;

namespace {

// Each test starts in the scene "Start" with one loader whose screen elements are wired up in
// code.
class LoadingScreenTest : public vantor_test::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // The numbers select how a finished load is shown, as the tests below exercise it:
        // SkipType 1 waits for Continue, 3 activates at once, and 2 is paired here with a fake
        // load of 2 seconds. "Unlisted" is left out of this list on purpose.
        UseData({{"SceneLoaderManager", R"({"sceneList": [
            {"SceneName": "Held", "DisplayName": "Held Map", "SkipType": 1},
            {"SceneName": "Quick", "DisplayName": "Quick", "SkipType": 3},
            {"SceneName": "Faked", "DisplayName": "Faked", "SkipType": 2, "LoadingType": 1, "FakeLoadingTime": 2}],
            "tipsList": ["tip one", "tip two"]})"}});
        engine::SceneManager::AddSceneToBuild("Start", [this](engine::SceneBuildContext&) {
            engine::GameObject* go = engine::GameObject::Create("Loader");
            loader = go->AddComponent<kx_SceneLoader>();
            engine::GameObject* button = engine::GameObject::Create("Continue");
            loader->ScreenUI.ContinueUI = button;
            engine::GameObject* name = engine::GameObject::Create("Name");
            loader->ScreenUI.SceneNameText = name->AddComponent<engine::ui::Text>();
        });
        // These scenes are built empty, so once one of them is active there is no loader, and the
        // `loader` pointer from "Start" should no longer be used.
        for (const char* scene : {"Held", "Quick", "Faked", "Unlisted"})
            engine::SceneManager::AddSceneToBuild(scene, [](engine::SceneBuildContext&) {});
        engine::SceneManager::LoadScene("Start");
        Frames(1);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // `loader` without checking it.
        ASSERT_NE(loader, nullptr);
    }
    std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
    kx_SceneLoader* loader = nullptr;
};

TEST_F(LoadingScreenTest, ButtonSkipHoldsTheSceneUntilContinue) {
    kx_SceneLoaderManager::LoadScene("Held");
    EXPECT_EQ(loader->ScreenUI.SceneNameText->text(), "Held Map");
    // At 60 frames a second this is 5 s, so the scene is held by the missing Continue and not by
    // an unfinished load.
    Frames(300);
    ASSERT_TRUE(loader->FinishLoad());
    EXPECT_TRUE(loader->ScreenUI.ContinueUI->activeSelf());
    EXPECT_EQ(Active(), "Start");  // loaded, but not shown
    engine::LogCapture log;
    // The refused request must not replace the pending one: after Continue the active scene is
    // "Held", not "Quick".
    kx_SceneLoaderManager::LoadScene("Quick");  // refused while a load runs
    EXPECT_EQ(log.Count("A scene is already loading", 1), 1);
    loader->Continue();
    Frames(5);
    EXPECT_EQ(Active(), "Held");
}

TEST_F(LoadingScreenTest, InstantCompleteActivatesAsSoonAsTheEngineFinishes) {
    kx_SceneLoaderManager::LoadScene("Quick");
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Quick"; }, 30));
}

TEST_F(LoadingScreenTest, FakeLoadFinishesAfterItsTime) {
    kx_SceneLoaderManager::LoadScene("Faked");
    // 110 / 60 is 1.83 s, just short of the fake time; the 12 further frames make 122 / 60 = 2.03
    // s.
    Frames(110);  // 1.83 s
    EXPECT_FALSE(loader->FinishLoad());
    EXPECT_EQ(Active(), "Start");
    Frames(12);  // past 2 s
    EXPECT_EQ(Active(), "Faked");
}

TEST_F(LoadingScreenTest, AnUnlistedBuildSceneLoadsWithItsOwnName) {
    engine::LogCapture log;
    kx_SceneLoaderManager::LoadScene("Unlisted");
    EXPECT_EQ(log.Count("The scene 'Unlisted' is not set up in the SceneLoaderManager, the scene will be loaded with "
                        "empty info.", 1), 1);
    EXPECT_EQ(loader->ScreenUI.SceneNameText->text(), "Unlisted");
    // The earlier load is still running here, and the failed request must leave it alone, as
    // "Unlisted" still becomes active below.
    kx_SceneLoaderManager::LoadScene("Nowhere");
    EXPECT_EQ(log.Count("The scene 'Nowhere' could not be found", 2), 1);  // neither listed nor built
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Unlisted"; }, 60));
    kx_SceneLoaderManager::LoadScene("Nowhere");  // no loader in this scene: a direct load, which fails
    EXPECT_EQ(log.Count("has not been added or is disabled in the Project Build Settings.", 1), 1);
}

// The value is rounded to a multiple of RoundBarProgress and then scaled: 0.3 / 0.25 = 1.2 rounds
// to 1 step, and 0.25 * 2 = 0.5.
TEST_F(LoadingScreenTest, BarRoundsToItsStepAndScales) {
    loader->RoundBarProgress = 0.25f;
    loader->mainLoadScale = 2;
    EXPECT_FLOAT_EQ(loader->BarValue(0.3f), 0.5f);
    EXPECT_FLOAT_EQ(loader->BarValue(0.375f), 1.0f);  // a half goes to the even step (0.5 * 2)
    EXPECT_FLOAT_EQ(loader->BarValue(0.125f), 0.0f);
}

}  // namespace
