/*
 * Runs hooks that destroy, re-parent or create objects while the engine is in the middle of
 * activating, updating, quitting, unloading or shutting down. Most tests arm a hook, trigger the
 * engine step that calls it, then use a Ref to see whether the object is gone. Many also run a
 * frame or count the objects afterwards, since a pointer left in an engine list shows up only when
 * the engine walks it again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/core/Engine.h"

using namespace engine;

// Hooks that destroy or re-parent objects while the engine is still walking
// the object they belong to.

namespace {

// Forwards its hooks to static functions. They cannot be members set per object, because Awake and
// OnEnable may run inside AddComponent, before the caller has the pointer. Being thread_local,
// they are separate for each thread.
class Hooked : public Behaviour {
public:
    thread_local static std::function<void(Hooked&)> onAwake;
    thread_local static std::function<void(Hooked&)> onEnable;
    thread_local static std::function<void(Hooked&)> onDisable;
    thread_local static std::function<void(Hooked&)> onDestroy;
    void Awake() override {
        // Calling an empty std::function throws, hence the test. The call comes last because it
        // may free this component.
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};
thread_local std::function<void(Hooked&)> Hooked::onAwake;
thread_local std::function<void(Hooked&)> Hooked::onEnable;
thread_local std::function<void(Hooked&)> Hooked::onDisable;
thread_local std::function<void(Hooked&)> Hooked::onDestroy;

// Added after Hooked, so the engine still has a component to visit when the first one destroys the
// object.
class Plain : public Behaviour {
public:
    void OnEnable() override { ++enables; }
    int enables = 0;
};

class HookDestroysTest : public ::testing::Test {
protected:
    // The functions outlive the fixture and may capture a test's locals. Clearing them here,
    // before the engine member is destroyed, means shutdown calls none of them.
    void TearDown() override {
        Hooked::onAwake = nullptr;
        Hooked::onEnable = nullptr;
        Hooked::onDisable = nullptr;
        Hooked::onDestroy = nullptr;
    }
    Engine engine{EngineOptions{1, "", false}};
};

TEST_F(HookDestroysTest, ObjectDestroyedByItsOwnHooksIsLeftAlone) {
    // Each case destroys the object from one hook; the engine must stop
    // touching it (the sanitizer build reports any use after free).
    struct Case {
        const char* name;
        // Runs before the object exists. It does nothing in cases where the hook must be set
        // later, inside trigger.
        std::function<void()> arm;
        std::function<void(GameObject*)> trigger;
    };
    auto destroySelf = [](Hooked& h) { DestroyImmediate(h.gameObject()); };
    const Case cases[] = {
        {"Awake on AddComponent", [&] { Hooked::onAwake = destroySelf; },
         [](GameObject* go) { go->AddComponent<Hooked>(); }},
        {"OnEnable on AddComponent", [&] { Hooked::onEnable = destroySelf; },
         [](GameObject* go) { go->AddComponent<Hooked>(); }},
        {"Awake on activation",
         [&] { Hooked::onAwake = destroySelf; },
         [](GameObject* go) {
             // On an inactive object Awake waits, so both components are in place before
             // activation runs the first hook.
             go->SetActive(false);
             go->AddComponent<Hooked>();
             go->AddComponent<Plain>();
             go->SetActive(true);
         }},
        {"OnEnable on activation",
         [] {},
         [&](GameObject* go) {
             go->SetActive(false);
             go->AddComponent<Hooked>();
             go->AddComponent<Plain>();
             Hooked::onEnable = destroySelf;
             go->SetActive(true);
         }},
        {"OnDisable on deactivation",
         [] {},
         [&](GameObject* go) {
             go->AddComponent<Hooked>();
             go->AddComponent<Plain>();
             // Gives the deactivation a child still to handle after the object itself has gone.
             GameObject* child = GameObject::Create("child");
             child->transform()->SetParent(go->transform());
             // Armed once the tree is complete, so the deactivation below is what sets it off.
             Hooked::onDisable = destroySelf;
             go->SetActive(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the hook of the previous case, which would otherwise fire in this one too.
        TearDown();
        c.arm();
        GameObject* go = GameObject::Create("victim");
        // The raw pointer dangles after the trigger; only the Ref can tell that the object is
        // gone.
        Ref<GameObject> ref(go);
        c.trigger(go);
        EXPECT_FALSE(ref) << "the object should be gone";
        engine.Tick(0.02f);
    }
}

TEST_F(HookDestroysTest, ChildLeavingADestroyedParentFromItsHookIsNotLeftDangling) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Hooked>();
    Ref<GameObject> childRef(child);
    // The child moves itself to the scene's root while its parent is being destroyed. It must
    // still be destroyed, and must not stay listed as a root.
    Hooked::onDestroy = [](Hooked& h) { h.transform()->SetParent(nullptr); };
    DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    // No root of the scene may point at a freed object.
    for (GameObject* root : engine.activeScene().GetRootGameObjects()) EXPECT_NE(root->name(), "child");
    int visited = 0;
    engine.ForEachObject([&](GameObject&) { return ++visited, true; }, true);
    // Neither object may be reachable by a walk over the engine's objects.
    EXPECT_EQ(visited, 0);
}

TEST_F(HookDestroysTest, NewChildOfADestroyingObjectDoesNotOutliveItsParentPointer) {
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Hooked>();
    Ref<GameObject> late;
    Hooked::onDestroy = [&](Hooked& h) {
        GameObject* extra = GameObject::Create("late");
        late = extra;
        // Attaches a new object to a parent already on its way out. The new object survives, so
        // its parent pointer has to be null afterwards and not point at freed memory.
        extra->transform()->SetParent(h.transform());
    };
    DestroyImmediate(parent);
    Hooked::onDestroy = nullptr;
    ASSERT_TRUE(late);
    EXPECT_EQ(late->transform()->parent(), nullptr);
    engine.Tick(0.02f);
}

class ThrowsAfterDestroy : public Behaviour {
public:
    void Update() override {
        // From here on this component is freed, so the throw below must not use any member. The
        // engine in turn has to log the exception without touching the component.
        DestroyImmediate(gameObject());
        throw std::runtime_error("after destroy");
    }
};

TEST_F(HookDestroysTest, HookThatDestroysItselfThenThrowsIsLogged) {
    LogCapture log;
    GameObject* go = GameObject::Create("thrower");
    go->AddComponent<ThrowsAfterDestroy>();
    Ref<GameObject> ref(go);
    engine.Tick(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(log.Contains("after destroy"));
}

}  // namespace

namespace {

class QuitDestroysNext : public Behaviour {
public:
    // A Ref, so it reads as null if the object was destroyed by something else first.
    Ref<GameObject> next;
    int* calls = nullptr;
    void OnApplicationQuit() override {
        ++*calls;
        // Destroys an object the quit walk has not reached yet.
        if (next) DestroyImmediate(next.get());
        // Last, because it frees this component.
        DestroyImmediate(gameObject());
    }
};

TEST_F(HookDestroysTest, QuitHookDestroyingObjectsStillReachesTheLiveOnes) {
    int calls = 0;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    GameObject* bChild = GameObject::Create("b child");
    bChild->transform()->SetParent(b->transform());
    auto* qa = a->AddComponent<QuitDestroysNext>();
    qa->calls = &calls;
    // Quitting reaches a first, and its hook takes b together with b's child, so the child's own
    // hook never runs: two calls, not three.
    qa->next = b;
    bChild->AddComponent<QuitDestroysNext>()->calls = &calls;
    c->AddComponent<QuitDestroysNext>()->calls = &calls;
    engine.Quit();
    EXPECT_EQ(calls, 2);  // a and c; b's tree went with a's hook
    // Every object is gone, as a and c each destroyed themselves in their hook.
    EXPECT_EQ(engine.objectCount(), 0u);
}

}  // namespace

namespace {

// While being destroyed it removes another object, then creates a new one. Both parts are
// optional, so a test can use just one.
class SpawnsOnDestroy : public Behaviour {
public:
    Ref<GameObject> victim;
    Ref<GameObject>* spawned = nullptr;
    void OnDestroy() override {
        if (victim) DestroyImmediate(victim.get());
        if (spawned) *spawned = GameObject::Create("spawned on destroy");
    }
};

TEST_F(HookDestroysTest, UnloadingTheActiveSceneTakesWhatItsHooksCreateAndDestroy) {
    Scene& kept = engine.activeScene();
    Scene& doomed = engine.CreateScene("doomed");
    // New objects go to the active scene, so this has to come before a and b are created. It also
    // puts the object spawned by the hook into the scene being unloaded.
    engine.SetActiveScene(doomed);
    Ref<GameObject> spawned;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* s = a->AddComponent<SpawnsOnDestroy>();
    s->victim = b;
    s->spawned = &spawned;
    engine.UnloadScene(doomed);
    // The active scene was the one unloaded, so the engine has to fall back to the remaining one.
    EXPECT_EQ(&engine.activeScene(), &kept);
    // Whatever the hooks made in the scene went with it: nothing points at the freed scene.
    EXPECT_FALSE(spawned);
    EXPECT_EQ(engine.objectCount(), 0u);
    engine.Tick(0.02f);
}

}  // namespace

namespace {

// Uses no fixture, because the engine has to be destroyed in the middle of the test.
TEST(HookDestroysEngineTest, ShutdownWithAHookDestroyingAnotherRoot) {
    // The optional lets the test end the engine's life at a chosen point and still check the
    // result afterwards.
    std::optional<Engine> client;
    client.emplace(EngineOptions{2, "", false});
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<SpawnsOnDestroy>()->victim = b;
    // Read after the engine is gone, so a Ref must be able to outlive it.
    Ref<GameObject> bRef(b);
    // Destroying the engine runs a's OnDestroy, which frees b before its turn.
    client.reset();
    EXPECT_FALSE(bRef);
}

}  // namespace
