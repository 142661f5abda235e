// The start of a run through the real start-up components: the start scene
// hands over to "Login" after the splash, turns on the outside services and
// keeps one "[EARLY ACCESS]" label however often it is entered.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "content/Scenes.h"
#include "content/start/StartScenes.h"
#include "foundation/services/SdkServices.h"
#include "foundation/services/zt_AdManager.h"
#include "foundation/services/zt_PostSplash.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {

// Runs the real scenes on an engine without a window of its own making: time moves only when a
// test calls Seconds, so each check happens at a known moment of the splash.
class StartScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = std::filesystem::temp_directory_path() / ("vantor-start-" + std::to_string(::getpid()));
        std::filesystem::remove_all(profile);
        Application::SetProfileDirectory(profile.string());
        content::RegisterScenes();
    }
    void TearDown() override { std::filesystem::remove_all(profile); }
    void Seconds(double s) {
        // Counts from the current time, so calls add up: 0.5 and then 1.0 ends at 1.5 s after the
        // load. The small margin below keeps rounding from adding a frame.
        const double end = client.time().unscaledTime + s;
        while (client.time().unscaledTime < end - 1e-6) client.Tick(1.0f / 60.0f);
    }
    Engine client{EngineOptions{1, "", false}};
    std::filesystem::path profile;
};

TEST_F(StartScenesTest, StartSceneReachesLoginWithItsServicesRunning) {
    // Turning one side into a string makes this compare the characters even if both constants are
    // plain pointers.
    ASSERT_EQ(std::string(content::kStartScene), content::start::kStartScene);
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene(content::kStartScene));
    Seconds(0.5);
    // Checking before and after the switch shows that the splash is really held for a while and
    // not skipped at once.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
    Seconds(1.0);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Login");
    EXPECT_EQ(log.Errors(), 0);

    // The persistent services came along.
    ASSERT_NE(Vantor::zt_AdManager::Instance(), nullptr);
    // Read while "Login" is active, so the object must have survived the scene change as well as
    // finished loading its ad.
    EXPECT_TRUE(Vantor::zt_AdManager::Instance()->rewardAd->IsAdLoaded());
    EXPECT_TRUE(Vantor::SdkServices::Analytics().analyticsCollectionEnabled());
    EXPECT_TRUE(Vantor::SdkServices::Attribution().isInitialized());
    ASSERT_NE(Vantor::zt_BetaText::Instance(), nullptr);
    EXPECT_EQ(Vantor::zt_BetaText::Instance()->tmpText->text(), "[EARLY ACCESS]");
}

TEST_F(StartScenesTest, EnteringTheStartSceneAgainKeepsOneLabel) {
    ASSERT_TRUE(SceneManager::LoadScene(content::kStartScene));
    // Two seconds are enough to reach "Login", which the test above sees after 1.5, so the next
    // load really enters the start scene anew.
    Seconds(2);
    ASSERT_TRUE(SceneManager::LoadScene(content::kStartScene));
    // Kept short of the next handover, as the scene is still active at 0.5 s. Waiting longer would
    // unload the second manager counted below.
    Seconds(0.2);
    int labels = 0;
    client.ForEachObject(
        [&](GameObject& go) {
            // Objects are counted by component, so a second label would be noticed whatever its
            // name; returning true continues the walk.
            if (go.GetComponent<Vantor::zt_BetaText>()) ++labels;
            return true;
        },
        true);
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(FindObjectsOfType<Vantor::zt_AdManager>().size(), 2u);  // the later one stays in its scene
}

}  // namespace
