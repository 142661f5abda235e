/*
 * Pins down the order in which the engine calls component hooks, by having components write
 * "id.Hook" lines into a list that each test compares with the expected sequence. Recorder and the
 * small acting components report through Note, which writes to the list of the running fixture.
 * Tests alternate between an action, a Frame and a Take, so each comparison covers just the calls
 * since the last Take. The later tests cover destruction, handles, scene queries and messages
 * whose receiver destroys itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Borrowed pointer to the running fixture's list; while it is null, Note drops the call.
thread_local std::vector<std::string>* gCalls = nullptr;

void Note(const std::string& who, const char* what) {
    if (gCalls) gCalls->push_back(who + "." + what);
}

class Recorder : public Behaviour {
public:
    // AddComponent runs Awake and OnEnable before the caller can set this, so those two calls are
    // logged under the default "r".
    std::string id = "r";
    void Awake() override { Note(id, "Awake"); }
    void OnEnable() override { Note(id, "OnEnable"); }
    void Start() override { Note(id, "Start"); }
    void Update() override { Note(id, "Update"); }
    void LateUpdate() override { Note(id, "LateUpdate"); }
    void OnDisable() override { Note(id, "OnDisable"); }
    void OnDestroy() override { Note(id, "OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    // The list is declared after the engine and so is destroyed before it. Clearing the pointer
    // here keeps hooks that run during the engine's destruction from writing to a dead vector.
    void TearDown() override { gCalls = nullptr; }
    // The fixed step of 0.1 s is what the delays in these tests are counted in.
    void Frame() { engine.Tick(0.1f); }
    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }
    Engine engine{EngineOptions{1, "", false}};
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>()->id = "a";
    EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable"}));  // id is set after AddComponent returns
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, CreationWhileInactiveDefersAwakeUntilActivation) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C");
    // The child's own flag stays true; it is inactive only through its parent, which is enough to
    // hold back Awake.
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"r.Awake", "r.OnEnable"}));
    // Activation ran Awake and OnEnable at once, but Start waits for the next frame.
    Frame();
    EXPECT_EQ(Take(), (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DisableAndEnableOrderAndNoStartTwice) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Frame();
    Take();
    r->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (Calls{"r.OnDisable"}));
    r->SetEnabled(true);
    Frame();
    // No Start here: it runs once in a component's life, not once per enabling.
    EXPECT_EQ(Take(), (Calls{"r.OnEnable", "r.Update", "r.LateUpdate"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"r.OnDisable"}));
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"r.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledAndReenabledComponentMovesToEndOfUpdateOrder) {
    auto* go = GameObject::Create("A");
    auto* a = go->AddComponent<Recorder>();
    a->id = "a";
    auto* b = go->AddComponent<Recorder>();
    b->id = "b";
    Frame();
    Take();
    // Leaving and rejoining within the same moment still costs the component its place. The Take
    // below drops the OnDisable and OnEnable entries this produces.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Take();
    Frame();
    EXPECT_EQ(Take(), (Calls{"b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}));
}

class Killer : public Behaviour {
public:
    // Held as a handle so that it reads empty once the victim is gone; the check in Update then
    // keeps later frames from destroying it again.
    Ref<GameObject> victim;
    bool immediate = false;
    void Update() override {
        Note("killer", "Update");
        if (!victim) return;
        if (immediate) {
            DestroyImmediate(victim.get());
        } else {
            Destroy(victim.get());
        }
    }
};

TEST_F(LifecycleTest, DestroyDuringPassTakesEffectAtEndOfFrame) {
    // The killer is created first, so its Update runs before the victim's. The next test relies on
    // the same order.
    auto* k = GameObject::Create("K")->AddComponent<Killer>();
    auto* v = GameObject::Create("V");
    v->AddComponent<Recorder>()->id = "v";
    k->victim = v;
    Ref<GameObject> handle(v);
    Take();
    Frame();
    // The victim still runs this frame; it is destroyed after LateUpdate.
    EXPECT_EQ(Take(), (Calls{"v.Start", "killer.Update", "v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle.expired());
    Frame();
    EXPECT_EQ(Take(), (Calls{"killer.Update"}));
}

TEST_F(LifecycleTest, DestroyImmediateDuringPassSkipsTheVictim) {
    auto* k = GameObject::Create("K")->AddComponent<Killer>();
    k->immediate = true;
    auto* v = GameObject::Create("V");
    v->AddComponent<Recorder>()->id = "v";
    // A frame without a victim gets v.Start out of the way, so the next list shows the destruction
    // alone.
    Frame();
    Take();
    k->victim = v;
    Frame();
    // OnDisable and OnDestroy run inside the killer's Update, and the pass then skips v although
    // it was registered for this frame.
    EXPECT_EQ(Take(), (Calls{"killer.Update", "v.OnDisable", "v.OnDestroy"}));
}

// A raw pointer comes out of a handle only through get(), visible in review.
static_assert(!std::is_convertible_v<Ref<GameObject>, GameObject*>);
static_assert(!std::is_convertible_v<const Ref<Behaviour>&, Component*>);

TEST_F(LifecycleTest, RefsToObjectAndComponentsReadEmptyAfterDestroy) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    Ref<Recorder> comp(child->AddComponent<Recorder>());
    Ref<GameObject> childRef(child);
    Ref<Transform> tr(child->transform());
    EXPECT_TRUE(comp && childRef && tr);
    Destroy(parent, 0.25f);
    Frame();
    Frame();
    EXPECT_TRUE(comp);  // delay not reached yet (0.2 s of 0.25)
    // The third frame brings the time to 0.3 s, past the 0.25 s delay. Destroying the parent takes
    // the child and its components along, so all three handles turn empty together.
    Frame();
    EXPECT_FALSE(comp);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(tr);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Destroy(r);
    // Destroy on a component is deferred as well: it can still be found until the frame ends.
    EXPECT_EQ(go->GetComponent<Recorder>(), r);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

class Spawner : public Behaviour {
public:
    int spawned = 0;
    void Update() override {
        Note("spawner", "Update");
        // The post-increment makes only the first Update spawn. The new component's Awake and
        // OnEnable run inside this call, before the id is assigned.
        if (spawned++ == 0) GameObject::Create("New")->AddComponent<Recorder>()->id = "new";
    }
};

TEST_F(LifecycleTest, RegistrationDuringAPassRunsFromTheNextFrame) {
    GameObject::Create("S")->AddComponent<Spawner>();
    Frame();
    // The newcomer gets neither Update nor LateUpdate in the frame that created it.
    EXPECT_EQ(Take(), (Calls{"spawner.Update", "r.Awake", "r.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"new.Start", "spawner.Update", "new.Update", "new.LateUpdate"}));
}

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndOthersStillRun) {
    // Created before the Recorder so that the exception comes first and would stop the Recorder's
    // Update if it ended the pass.
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("R")->AddComponent<Recorder>();
    LogCapture log;
    Frame();
    EXPECT_EQ(log.Count("boom", static_cast<int>(LogType::Error)), 1);
    auto c = Take();
    EXPECT_NE(std::find(c.begin(), c.end(), "r.Update"), c.end());
}

TEST_F(LifecycleTest, SceneQueriesAndKeptObjects) {
    auto* a = GameObject::Create("Alpha");
    a->SetTag("Player");
    auto* b = GameObject::Create("Beta");
    b->transform()->SetParent(a->transform());
    b->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::Find("Beta"), b);
    EXPECT_EQ(GameObject::Find("Alpha/Beta"), b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_EQ(FindObjectOfType<Recorder>(), b->GetComponent<Recorder>());
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), b->GetComponent<Recorder>());
    // The search upwards begins at the object itself, so b finds its own transform and not its
    // parent's.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), b->transform());
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("Beta"), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
    // Passing true includes inactive objects, which the plain search above leaves out.
    EXPECT_NE(a->GetComponentInChildren<Recorder>(true), nullptr);
    DontDestroyOnLoad(a);
    EXPECT_EQ(a->scene(), &engine.dontDestroyOnLoadScene());
    // The reference is taken before the switch, because activeScene() names the new scene
    // afterwards.
    Scene& old = engine.activeScene();
    auto* other = GameObject::Create("Other");
    engine.SetActiveScene(engine.CreateScene("Next"));
    engine.UnloadScene(old);
    // Other went down with the old scene. Alpha was moved out of it and Beta followed as its
    // child, which leaves two.
    EXPECT_EQ(engine.objectCount(), 2u);
    EXPECT_NE(GameObject::Find("Alpha"), nullptr);
    (void)other;
}

}  // namespace

namespace {

class SelfDestroyer : public engine::Behaviour {
public:
    int* calls = nullptr;
    void Awake() override {
        // The lambda reads the counter pointer when the message arrives, not when it is
        // registered; Awake runs before the test has set it.
        RegisterMethod("Boom", [this] {
            // Counting has to come first: DestroyImmediate ends this component, so nothing may
            // touch its members afterwards.
            ++*calls;
            engine::DestroyImmediate(gameObject());
        });
    }
};

TEST(Messages, AReceiverDestroyingItsObjectEndsTheMessageSafely) {
    engine::Engine engine{engine::EngineOptions{1, "", false}};
    int calls = 0;
    auto* parent = engine::GameObject::Create("P");
    auto* child = engine::GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    // Two receivers on each of two objects make four candidates, so a result of 1 shows that three
    // were skipped.
    for (auto* go : {parent, child}) {
        go->AddComponent<SelfDestroyer>()->calls = &calls;
        go->AddComponent<SelfDestroyer>()->calls = &calls;
    }
    // The first receiver on the parent destroys the whole tree: nobody else hears it.
    EXPECT_EQ(parent->BroadcastMessage("Boom"), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine.objectCount(), 0u);
}

}  // namespace
