/*
 * Checks when a requested scene switch happens, what survives it and in which order the callbacks
 * arrive. Tests register builders, request a load and call Frame, which carries out the request at
 * its end. Recorder components and scene callbacks write to one shared journal, whose exact
 * contents prove the order; Take empties it, so a later comparison covers just what happened
 * since. Further tests cover the registry, additive scenes, failing builders, separate clients and
 * a listener removed in the middle of a callback.
 */
#include "SceneFixture.h"

#include "platform/core/Time.h"
#include "platform/scene/SceneService.h"
#include "platform/testing/ClientHarness.h"

using namespace engine;
using scenetest::Journal;
using scenetest::Recorder;

namespace {

class SceneSwitchTest : public scenetest::SceneTest {};

TEST_F(SceneSwitchTest, SwitchDestroysUnkeptObjectsKeepsKeptOnesAndRaisesCallbacksInOrder) {
    SceneManager::AddSceneToBuild("Menu", Objects({"Unkept"}));
    SceneManager::AddSceneToBuild("Map", Objects({"Fresh"}));
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    Frame();
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    Ref<GameObject> unkept = GameObject::Find("Unkept");
    Ref<GameObject> kept = GameObject::Create("Kept");
    // If the switch touched the kept object, this recorder would note OnDisable or OnDestroy;
    // their absence from the list below is part of the check.
    kept->AddComponent<Recorder>("Kept", &journal);
    DontDestroyOnLoad(kept.get());
    Frames(3);
    // Three frames of 0.1 s add up to about 0.3 s, so 0.25 leaves room for rounding.
    EXPECT_GT(Time::timeSinceLevelLoad(), 0.25f);

    RecordSceneCallbacks();
    // Drops the notes made during the preparation, so the list below holds just what the switch
    // causes.
    Take();
    ASSERT_TRUE(SceneManager::LoadScene("Map"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu") << "a load takes effect at the end of the frame";
    EXPECT_TRUE(unkept);
    Frame();

    // The old scene is torn down before the new one is built, and the loaded callback comes before
    // the change of active scene. Fresh.Start is absent because it waits for the next frame.
    EXPECT_EQ(Take(), (Journal{"Unkept.OnDisable", "Unkept.OnDestroy", "Fresh.Awake", "loaded Map", "active Menu -> Map"}));
    EXPECT_FALSE(unkept);
    EXPECT_TRUE(unkept.expired());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->scene(), &client.dontDestroyOnLoadScene());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Map");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);

    Frame();
    EXPECT_EQ(Take(), (Journal{"Fresh.Start"}));
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.1f, 1e-4f) << "time since scene load restarts at the switch";
}

TEST_F(SceneSwitchTest, LoadAskedDuringUpdateSwitchesAfterTheFramesDestroys) {
    struct Switcher : Behaviour {
        void Update() override {
            // This only queues the switch, so the rest of Update still runs in the old scene and
            // on a live object.
            SceneManager::LoadScene("Next");
            Destroy(gameObject());
            seenActive = SceneManager::GetActiveScene().name();
        }
        std::string seenActive;
    };
    SceneManager::AddSceneToBuild("First", [](SceneBuildContext&) {});
    SceneManager::AddSceneToBuild("Next", Objects({"N"}));
    SceneManager::LoadScene(0);
    Frame();
    auto* switcher = GameObject::Create("S")->AddComponent<Switcher>();
    Ref<Switcher> ref(switcher);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
    // First's builder creates nothing and Switcher writes no notes, so a single N.Awake shows that
    // Next was built exactly once.
    EXPECT_EQ(Take(), (Journal{"N.Awake"}));
}

TEST_F(SceneSwitchTest, RegistryByNameAndBuildIndex) {
    EXPECT_EQ(SceneManager::AddSceneToBuild("A", {}), 0);
    EXPECT_EQ(SceneManager::AddSceneToBuild("B", {}), 1);
    EXPECT_EQ(SceneManager::AddSceneToBuild("A", Objects({"a"})), 0) << "re-adding keeps the index";
    SceneManager::RegisterScene("OnlyByName", Objects({"o"}));
    // A and B are the two: re-adding A made no new slot, and a scene registered by name alone has
    // none.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "B");
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(2), "");
    EXPECT_EQ(SceneManager::GetBuildIndexByName("OnlyByName"), -1);
    EXPECT_TRUE(SceneManager::CanLoad("OnlyByName"));

    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // Each of the three refused requests logs one error. None stays queued either, as the next
    // frame keeps Untitled, the scene a client starts with.
    EXPECT_EQ(log.Errors(), 3);
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded"));
    EXPECT_TRUE(log.Contains("invalid build index 7"));
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");

    SceneManager::LoadScene("OnlyByName");
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
    EXPECT_NE(GameObject::Find("o"), nullptr);
}

TEST_F(SceneSwitchTest, InitialisersRunOnceAroundTheFirstSceneOnly) {
    SceneManager::AddSceneToBuild("A", Objects({"a"}));
    SceneManager::AddRuntimeInitializer([this] { journal.push_back("before"); });
    SceneManager::AddRuntimeInitializer([this] { journal.push_back("after"); },
                                        RuntimeInitializeLoadType::AfterSceneLoad);
    RecordSceneCallbacks();
    SceneManager::LoadScene("A");
    Frame();
    // The default initialiser runs before the builder, and the AfterSceneLoad one between the
    // loaded and the active callbacks.
    EXPECT_EQ(Take(), (Journal{"before", "a.Awake", "loaded A", "after", "active Untitled -> A"}));
    SceneManager::LoadScene("A");
    Frame();
    // a.Start belongs to the first copy of the object, which gets its Start in this frame before
    // the switch at the frame's end destroys it. Loading the scene that is already active is a
    // full rebuild, not a no-op, and the initialisers stay silent.
    EXPECT_EQ(Take(), (Journal{"a.Start", "a.OnDisable", "a.OnDestroy", "a.Awake", "loaded A", "active A -> A"}));

    LogCapture log;
    // The first scene has already loaded, so this comes too late: it is answered with a warning
    // and not run by later loads.
    SceneManager::AddRuntimeInitializer([this] { journal.push_back("late"); });
    EXPECT_EQ(log.Warnings(), 1);
    SceneManager::LoadScene("A");
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "late"), 0);
}

TEST_F(SceneSwitchTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesIt) {
    SceneManager::AddSceneToBuild("Base", Objects({"base"}));
    SceneManager::AddSceneToBuild("Extra", Objects({"extra"}));
    SceneManager::LoadScene("Base");
    Frame();
    Take();
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(Take(), (Journal{"base.Start", "extra.Awake"}));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Base");
    GameObject* extra = GameObject::Find("extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->scene()->name(), "Extra");

    auto unload = SceneManager::UnloadSceneAsync("Extra");
    ASSERT_NE(unload, nullptr);
    EXPECT_FALSE(unload->isDone());
    Frame();
    EXPECT_TRUE(unload->isDone());
    // The unload waits for the end of the frame, so the object still gets its Start before it is
    // torn down.
    EXPECT_EQ(Take(), (Journal{"extra.Start", "extra.OnDisable", "extra.OnDestroy"}));
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    LogCapture log;
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Base"), nullptr) << "the last scene stays";
    // Extra is already gone, so this request fails as well and adds the second error.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Extra"), nullptr);
    EXPECT_EQ(log.Errors(), 2);
}

TEST_F(SceneSwitchTest, BuilderFailureIsLoggedAndTheSceneStillSwitches) {
    // The exception stops at the builder: objects made before the throw stay, and the switch is
    // not rolled back to the former scene.
    SceneManager::AddSceneToBuild("Broken", [](SceneBuildContext&) {
        GameObject::Create("half");
        throw std::runtime_error("map file missing");
    });
    LogCapture log;
    SceneManager::LoadScene("Broken");
    Frame();
    EXPECT_TRUE(log.Contains("Exception in the scene builder of 'Broken': map file missing"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Broken");
    EXPECT_NE(GameObject::Find("half"), nullptr);
}

// SceneManager's static calls act on the client whose Run or Get they are made in. Lobby is
// registered with client 0 alone, so client 1 cannot load it and keeps its own Untitled scene
// through the same Step.
TEST(SceneClients, EachClientHasItsOwnScenes) {
    ClientHarness harness(2, HarnessOptions{1, false, [](int index, Engine&) {
                                                if (index == 0) SceneManager::AddSceneToBuild("Lobby", {});
                                            }});
    EXPECT_TRUE(harness.Get<bool>(0, [](Engine&) { return SceneManager::CanLoad("Lobby"); }));
    EXPECT_FALSE(harness.Get<bool>(1, [](Engine&) { return SceneManager::CanLoad("Lobby"); }));
    harness.Run(0, [](Engine&) { SceneManager::LoadScene("Lobby"); });
    harness.Step();
    EXPECT_EQ(harness.Get<std::string>(0, [](Engine&) { return SceneManager::GetActiveScene().name(); }), "Lobby");
    EXPECT_EQ(harness.Get<std::string>(1, [](Engine&) { return SceneManager::GetActiveScene().name(); }), "Untitled");
}

}  // namespace

namespace {

// Listens to scene loads while it lives, the usual way: subscribe when
// enabled, unsubscribe when destroyed.
class LoadListener : public Behaviour {
public:
    // Has to be set before the next scene load, because the callback writes through it without a
    // check.
    std::vector<std::string>* seen = nullptr;
    void OnEnable() override {
        // The lambda holds this, so it must not outlive the component; the id kept here lets
        // OnDestroy remove it.
        id_ = SceneManager::AddSceneLoaded([this](Scene& s, LoadSceneMode) { seen->push_back(name() + " saw " + s.name()); });
    }
    void OnDestroy() override { SceneManager::RemoveSceneLoaded(id_); }

private:
    int id_ = 0;
};

TEST_F(SceneSwitchTest, ListenerRemovedDuringACallbackIsNotCalledAfterItsOwnerIsGone) {
    SceneManager::AddSceneToBuild("Start", [](SceneBuildContext&) {});
    SceneManager::AddSceneToBuild("Later", [](SceneBuildContext&) {});
    ASSERT_TRUE(SceneManager::LoadScene("Start"));
    Frame();
    std::vector<std::string> seen;
    GameObject* victim = GameObject::Create("victim");
    // Without this the switch would already destroy the victim with its scene, and the killer
    // would find nothing to destroy.
    DontDestroyOnLoad(victim);
    Ref<GameObject> victimRef(victim);
    // The first listener destroys the second one's object at once.
    const int killer = SceneManager::AddSceneLoaded([&](Scene&, LoadSceneMode) {
        seen.push_back("killer");
        if (victimRef) DestroyImmediate(victimRef.get());
    });
    // Added after the killer has subscribed, so this listener comes later in the same round of
    // callbacks. DestroyImmediate runs its OnDestroy inside that round; if it were still called,
    // seen would also hold "victim saw Later".
    victim->AddComponent<LoadListener>()->seen = &seen;
    ASSERT_TRUE(SceneManager::LoadScene("Later"));
    Frame();
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(seen, (std::vector<std::string>{"killer"}));
    // The lambda refers to local variables of this test, while the client belongs to the fixture
    // and lives on after the body ends.
    SceneManager::RemoveSceneLoaded(killer);
}

}  // namespace
