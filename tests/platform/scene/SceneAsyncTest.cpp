/*
 * Checks asynchronous scene loads frame by frame: how progress grows, how a load is held before
 * its switch, and how loads queue. SetUp leaves Lobby active and the journal empty; each test then
 * starts a load of Map and drives it with Frame calls. Loading itself accounts for progress up to
 * 0.9, and the rest comes with the switch, which allowSceneActivation can hold back.
 */
#include "SceneFixture.h"

#include "platform/scene/SceneService.h"

using namespace engine;
using scenetest::Journal;

namespace {

class SceneAsyncTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneManager::AddSceneToBuild("Lobby", Objects({"lobby"}));
        SceneManager::AddSceneToBuild("Map", Objects({"map"}));
        SceneManager::LoadScene("Lobby");
        Frame();
        // Drops lobby.Awake. Lobby's Start has not run yet, so it appears in the journal after the
        // next frame.
        Take();
    }
};

TEST_F(SceneAsyncTest, HeldLoadStopsAtNineTenthsThenSwitchesWhenReleased) {
    auto op = SceneManager::LoadSceneAsync("Map");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);

    std::vector<float> progress;
    for (int i = 0; i < 8; ++i) {
        Frame();
        progress.push_back(op->progress());
    }
    ASSERT_LT(progress.front(), 0.9f) << "loading spreads over several frames";
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lobby");
    EXPECT_NE(GameObject::Find("lobby"), nullptr);
    // No map.Awake here: the builder does not run while the load is held.
    EXPECT_EQ(Take(), (Journal{"lobby.Start"}));

    bool completed = false;
    op->OnCompleted([&](AsyncOperation&) { completed = true; });
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Map");
    EXPECT_EQ(Take(), (Journal{"lobby.OnDisable", "lobby.OnDestroy", "map.Awake"}));
}

TEST_F(SceneAsyncTest, AllowedLoadCompletesAfterItsLoadFrames) {
    client.GetService<SceneService>().SetLoadFrames(3);
    auto op = SceneManager::LoadSceneAsync(1);
    Frames(2);
    EXPECT_FALSE(op->isDone());
    // Two of three load frames give 0.9 * 2 / 3 = 0.6. The third frame finishes loading and
    // switches at once.
    EXPECT_NEAR(op->progress(), 0.6f, 1e-6f);
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Map");
}

TEST_F(SceneAsyncTest, HeldLoadKeepsLaterLoadsWaiting) {
    auto first = SceneManager::LoadSceneAsync("Map");
    first->allowSceneActivation = false;
    auto second = SceneManager::LoadSceneAsync("Lobby");
    Frames(10);
    EXPECT_FALSE(second->isDone());
    // Zero progress after ten frames shows that the second load has not begun; it waits for the
    // first one to switch.
    EXPECT_EQ(second->progress(), 0.0f);
    first->allowSceneActivation = true;
    Frames(10);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Lobby");
}

TEST_F(SceneAsyncTest, RoutineAwaitsTheLoadFromAKeptObject) {
    struct Loader : Behaviour {
        Journal* journal = nullptr;
        Routine Run() {
            auto op = SceneManager::LoadSceneAsync("Map");
            co_await op;
            journal->push_back("awaited " + SceneManager::GetActiveScene().name());
        }
    };
    auto* go = GameObject::Create("Loader");
    // Without this the switch to Map would destroy the loader, and the routine runs on that
    // object's component.
    DontDestroyOnLoad(go);
    auto* loader = go->AddComponent<Loader>();
    loader->journal = &journal;
    loader->StartCoroutine(loader->Run());
    Frames(8);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "awaited Map"), 1);
}

}  // namespace
