// The demo scenes run as the game runner plays them: every piece of the core
// they exercise shows in the log, in order, without errors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "content/Scenes.h"
#include "content/demo/DemoScenes.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {

// The engine is a member, so it exists before SetUp registers the scenes and outlives TearDown.
// Each test gets a new one, along with an empty profile.
class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = std::filesystem::temp_directory_path() / ("vantor-demo-" + std::to_string(::getpid()));
        std::filesystem::remove_all(profile);
        Application::SetProfileDirectory(profile.string());
        content::RegisterScenes();
    }
    void TearDown() override { std::filesystem::remove_all(profile); }
    // Takes a point on the unscaled clock, not a duration, so a second call with the same value
    // does nothing. The small margin keeps a rounding error from adding a frame: from 0, at 1/60 s
    // a tick, 8.0 is reached in 480 ticks.
    void RunSeconds(double seconds) {
        while (client.time().unscaledTime < seconds - 1e-6) client.Tick(1.0f / 60.0f);
    }
    // Index of the first line containing `text`, or -1.
    int IndexOf(const LogCapture& log, const std::string& text) const {
        const auto& entries = log.entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].message.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    Engine client{EngineOptions{1, "", false}};
    std::filesystem::path profile;
};

TEST_F(DemoSceneTest, StartSceneIsTheFirstBuildScene) {
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(0), content::kStartScene);
    EXPECT_TRUE(SceneManager::CanLoad("DemoArena"));
}

TEST_F(DemoSceneTest, DemoPlaysThroughItsSceneSwitch) {
    // The capture has to exist before the scene loads, or lines logged while loading would be
    // missed.
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("Demo"));
    RunSeconds(8.0);
    // Quitting comes before the log is read, as the summary looked up below has to be in it and
    // covers the full 8.00 s.
    Application::Quit();

    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(log.Warnings(), 0);
    EXPECT_EQ(log.Count("Countdown "), 3) << "a routine, one step a second";
    EXPECT_GE(log.Count("Spinner heading"), 4) << "a repeating delayed call";
    std::vector<int> headings;
    // rfind from position 0 tests for a prefix, and the prefix is 16 characters long, so the
    // number starts at index 16.
    for (const LogEntry& e : log.entries())
        if (e.message.rfind("Spinner heading ", 0) == 0) headings.push_back(std::stoi(e.message.substr(16)));
    // Adding 360 before the remainder handles the wrap past north: from 270 to 0 gives (0 - 270 +
    // 360) % 360 = 90, and from 0 to 90 gives 450 % 360 = 90.
    for (std::size_t i = 1; i < headings.size(); ++i)
        EXPECT_NEAR((headings[i] - headings[i - 1] + 360) % 360, 90, 2) << "its Update turns it 90 degrees a second";
    EXPECT_TRUE(log.Contains("Ephemeral destroyed at 2.5"));

    const int liftoff = IndexOf(log, "Liftoff");
    const int destroyed = IndexOf(log, "Ephemeral destroyed");
    const int ready = IndexOf(log, "DemoArena is ready at 90");
    const int spinnerGone = IndexOf(log, "Spinner stopped");
    const int built = IndexOf(log, "DemoArena built with 4 crates");
    const int now = IndexOf(
        log, "Now in DemoArena (build index " + std::to_string(SceneManager::GetBuildIndexByName("DemoArena")) + ")");
    const int summary = IndexOf(log, "Demo director updated 479 frames in 8.00 s");
    EXPECT_LT(destroyed, liftoff);
    EXPECT_LT(liftoff, ready);
    EXPECT_LT(ready, spinnerGone);
    EXPECT_LT(spinnerGone, built) << "the old scene goes before the new one is built";
    EXPECT_LT(built, now);
    EXPECT_LT(now, summary);
    // A missing line has index -1, which could pass a "less than" check. With liftoff found, each
    // later line in the chain must have a higher index and so exists too; the destroyed line was
    // proved by Contains above.
    EXPECT_GE(liftoff, 0);

    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Crate").size(), static_cast<std::size_t>(content::demo::kArenaCrates));
    EXPECT_NE(GameObject::Find("Director"), nullptr) << "kept across the switch";
    EXPECT_EQ(GameObject::Find("Spinner"), nullptr);
    // Exactly 1 because the profile was emptied in SetUp, so no count from an earlier run is read.
    EXPECT_EQ(PlayerPrefs::GetInt("demo.runs"), 1);
}

}  // namespace
