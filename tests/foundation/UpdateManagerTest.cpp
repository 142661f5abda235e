// The kit's hook dispatch: lists by override, order, slow ticks, start, and
// registration during a pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/update/kx_ForceRotationToZero.h"
#include "foundation/update/kx_UpdateManager.h"

using namespace Vantor;
using Vantor::Internal::kx_UpdateManager;

namespace {

// Drives a kx_UpdateManager with engine ticks and checks which components it calls, when and in
// what order. Test components write their tag and hook name through Note into the list t_calls
// points at, which the fixture sets before each test, and Take hands that list over and empties
// it. Components enter the manager's lists according to the hooks they override, or wait if no
// manager exists yet. Hooks run only once the manager has started, so a test ticks the engine
// before it reads the calls.
thread_local std::vector<std::string>* t_calls = nullptr;
// Does nothing while the pointer is null, so a hook that ran outside a test's body would not write
// to a dead list.
void Note(const std::string& s) {
    if (t_calls) t_calls->push_back(s);
}

class SlowOnly : public kx_Behaviour {
    KX_BEHAVIOUR(SlowOnly)
public:
    // Keeps the game time of each slow tick, so tests can check the spacing and not just the
    // count.
    void OnSlowUpdate() override { ticks.push_back(engine::Time::timeAsDouble()); }
    std::vector<double> ticks;
};

class UpdatingBase : public kx_Behaviour {
    KX_BEHAVIOUR(UpdatingBase)
public:
    void OnUpdate() override { Note(tag + ".update"); }
    std::string tag;
};

// Overrides nothing itself; it is here to show that hook detection also sees an override inherited
// from a base.
class QuietChild : public UpdatingBase {
    KX_BEHAVIOUR(QuietChild)
};

class AllHooks : public kx_Behaviour {
    KX_BEHAVIOUR(AllHooks)
public:
    void OnUpdate() override { Note(tag + ".update"); }
    void OnFixedUpdate() override { Note(tag + ".fixed"); }
    void OnLateUpdate() override { Note(tag + ".late"); }
    std::string tag;
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override { t_calls = &calls; }
    // Runs before the fixture's members are destroyed, so the pointer never outlives the vector.
    void TearDown() override { t_calls = nullptr; }

    kx_UpdateManager* MakeManager() {
        auto* go = engine::GameObject::Create("Update Manager");
        return go->AddComponent<kx_UpdateManager>();
    }
    template <class T>
    T* Make(const std::string& tag) {
        auto* go = engine::GameObject::Create(tag);
        T* c = go->AddComponent<T>();
        // The tag is set after AddComponent, when the component may already be registered. Types
        // without a tag, such as SlowOnly, compile because the branch is dropped for them.
        if constexpr (requires { c->tag; }) c->tag = tag;
        return c;
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    engine::Engine engine{engine::EngineOptions{1, "", false}};
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(Fixture, ListsFollowTheOverriddenHooks) {
    // Equality with one single bit, not a mask test, also proves that no other hook was detected.
    static_assert(DetectKxHooks<SlowOnly>() == static_cast<KxHookMask>(KxHook::SlowUpdate));
    static_assert(DetectKxHooks<QuietChild>() == static_cast<KxHookMask>(KxHook::Update));
    auto* m = MakeManager();
    auto* slow = Make<SlowOnly>("slow");
    auto* child = Make<QuietChild>("child");
    auto* all = Make<AllHooks>("all");

    EXPECT_TRUE(m->Contains(KxHook::SlowUpdate, slow));
    EXPECT_FALSE(m->Contains(KxHook::Update, slow));
    EXPECT_FALSE(m->Contains(KxHook::FixedUpdate, slow));
    EXPECT_TRUE(m->Contains(KxHook::Update, child));  // inherits the base's override
    EXPECT_FALSE(m->Contains(KxHook::SlowUpdate, child));
    EXPECT_TRUE(m->Contains(KxHook::FixedUpdate, all) && m->Contains(KxHook::LateUpdate, all));
    // The child and the all-hooks component make two; the slow one is not among them.
    EXPECT_EQ(m->regularUpdateArrayCount(), 2);
    EXPECT_EQ(m->slowUpdateArrayCount(), 1);
    EXPECT_EQ(m->fixedUpdateArrayCount(), 1);
    EXPECT_EQ(m->lateUpdateArrayCount(), 1);
    // The engine itself never calls kit components per frame.
    EXPECT_EQ(engine.UpdateReceivers(), 1u);
}

TEST_F(Fixture, SlowTicksComeAtTheFirstFrameHalfASecondAfterTheLast) {
    MakeManager();
    auto* slow = Make<SlowOnly>("slow");
    // The first frame at least 0.5 s after 0 is 0.6, then 1.1 is first reached at 1.2 and 1.7 at
    // 1.8. Counting fixed multiples of 0.5 instead would give four ticks, at 0.6, 1.0, 1.6 and
    // 2.0.
    for (int i = 0; i < 10; ++i) engine.Tick(0.2f);  // game time 0.2 .. 2.0
    ASSERT_EQ(slow->ticks.size(), 3u);
    EXPECT_NEAR(slow->ticks[0], 0.6, 1e-6);
    EXPECT_NEAR(slow->ticks[1], 1.2, 1e-6);
    EXPECT_NEAR(slow->ticks[2], 1.8, 1e-6);
}

TEST_F(Fixture, WithAnEmptySlowListTheClockDoesNotAdvance) {
    auto* m = MakeManager();
    for (int i = 0; i < 5; ++i) engine.Tick(0.2f);  // 1.0 s without slow entries
    // With an entry in the list, the same five frames would have moved this to 0.6.
    EXPECT_DOUBLE_EQ(m->lastSlowCall(), 0.0);
    auto* slow = Make<SlowOnly>("late");
    engine.Tick(0.2f);  // 1.2 s: more than 0.5 s since the last recorded tick (0)
    // One tick only: the half seconds that went by earlier are not made up for.
    ASSERT_EQ(slow->ticks.size(), 1u);
    EXPECT_NEAR(slow->ticks[0], 1.2, 1e-6);
}

TEST_F(Fixture, NothingIsDispatchedBeforeTheManagerStarts) {
    auto* all = Make<AllHooks>("a");  // registered while no manager exists
    auto* off = Make<AllHooks>("off");
    off->SetEnabled(false);  // unregistered again before a manager came
    auto* gone = Make<AllHooks>("gone");
    // Neither the disabled nor the destroyed component may stay among those waiting; the count of
    // two below is a and b alone.
    engine::DestroyImmediate(gone->gameObject());
    // The flag is already set while the component merely waits for a manager.
    EXPECT_TRUE(all->isRegister);
    auto* m = MakeManager();
    Make<AllHooks>("b");
    EXPECT_FALSE(m->Initializate());
    EXPECT_EQ(m->regularUpdateArrayCount(), 2) << "the waiting component joins the manager that wakes";
    m->FixedUpdate();  // the engine's calls before the manager's start
    m->Update();
    m->LateUpdate();
    EXPECT_TRUE(Take().empty());
    // This tick both starts the manager and runs a full frame: each hook goes through all
    // components before the next hook begins.
    engine.Tick(0.02f);
    EXPECT_TRUE(m->Initializate());
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
    // Entered once: a disable and enable moves it to the end, never doubles it.
    all->SetEnabled(false);
    all->SetEnabled(true);
    // First enabled after a came back, so it lines up behind a.
    off->SetEnabled(true);
    engine.Tick(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.fixed", "a.fixed", "off.fixed", "b.update", "a.update",
                                                "off.update", "b.late", "a.late", "off.late"}));
}

TEST_F(Fixture, AComponentEnabledTwiceBeforeAnyManagerIsEnteredOnce) {
    auto* a = Make<UpdatingBase>("a");
    a->SetEnabled(false);
    a->SetEnabled(true);  // waits twice
    auto* m = MakeManager();
    // The repeat is dropped when the manager takes in the waiting components; two entries would
    // call a twice a frame.
    EXPECT_EQ(m->regularUpdateArrayCount(), 1);
    engine.Tick(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.update"}));
}

TEST_F(Fixture, ReenabledComponentsMoveToTheEndAndDisabledOnesAreSkipped) {
    MakeManager();
    auto* a = Make<UpdatingBase>("a");
    auto* b = Make<UpdatingBase>("b");
    Make<UpdatingBase>("c");
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.update", "b.update", "c.update"}));
    a->SetEnabled(false);
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.update", "c.update"}));
    a->SetEnabled(true);
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.update", "c.update", "a.update"}));
    // Destroyed between frames; two ticks follow to show that the order of the others stays
    // stable.
    engine::DestroyImmediate(b->gameObject());
    engine.Tick(0.1f);
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.update", "a.update", "c.update", "a.update"}));
}

namespace {
// Removes a neighbour or adds a newcomer from inside its own update.
class Meddler : public kx_Behaviour {
    KX_BEHAVIOUR(Meddler)
public:
    void OnUpdate() override {
        Note(tag + ".update");
        // The reference yields null when no victim was set, so the meddler can also be used
        // without one.
        if (auto* v = victim.get()) v->SetEnabled(false);
        if (spawn) {
            // Cleared before the newcomer is made, so later updates add no more.
            spawn = false;
            auto* go = engine::GameObject::Create("new");
            go->AddComponent<UpdatingBase>()->tag = "new";
        }
    }
    std::string tag;
    engine::Ref<kx_Behaviour> victim;
    bool spawn = false;
};
}  // namespace

TEST_F(Fixture, ChangesDuringAPassCallEveryRemainingEntryOnce) {
    MakeManager();
    auto* a = Make<UpdatingBase>("a");
    auto* m = Make<Meddler>("m");
    Make<UpdatingBase>("c");
    Make<UpdatingBase>("d");
    m->victim = a;  // an entry before the current one goes: nobody behind is skipped
    m->spawn = true;
    // The list is a, m, c, d. When m at index 1 removes a, c slides into index 1, and a plain step
    // to index 2 would skip it. The newcomer joins at the end and is still called in this frame,
    // by which time its tag is set.
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.update", "m.update", "c.update", "d.update", "new.update"}));
}

TEST_F(Fixture, DestroyedWithoutUnregisteringLeavesNoDanglingEntry) {
    auto* m = MakeManager();
    auto* a = Make<UpdatingBase>("a");
    engine.Tick(0.1f);
    engine::DestroyImmediate(a->gameObject());
    // The entry is gone right after the destruction, without waiting for a pass to tidy up.
    EXPECT_EQ(m->regularUpdateArrayCount(), 0);
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.update"}));
}

TEST_F(Fixture, ForceRotationToZeroResetsTheWorldRotation) {
    MakeManager();
    auto* f = Make<kx_ForceRotationToZero>("f");
    f->transform()->SetEulerAngles({10, 20, 30});
    engine.Tick(0.1f);
    const engine::Quaternion q = f->transform()->rotation();
    // For a unit quaternion w = 1 means no rotation, so this one number covers all three axes.
    EXPECT_NEAR(q.w, 1.0f, 1e-6f);
}
