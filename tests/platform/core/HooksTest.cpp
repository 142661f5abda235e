/*
 * Exercises how components and services get onto the engine's per-frame call lists. DetectHooks
 * turns a component class into a bit mask at compile time, and the tests set that mask against the
 * receiver counts of a live engine. A harness with two clients then shows that thread-local state,
 * random sequences and exceptions stay with the client they belong to. The service tests drive
 * Tick directly and look at what happens when a service is created, or throws, in the middle of a
 * frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/testing/ClientHarness.h"

using namespace engine;

namespace {

class Plain : public Behaviour {};
class UpdatesOnly : public Behaviour {
public:
    void Update() override {}
};
class Middle : public Behaviour {
public:
    void LateUpdate() override {}
    void OnTriggerEnter(Collider&) override {}
};
// Its own body names only FixedUpdate, so the other two bits of its mask have to be found through
// Middle.
class Leaf : public Middle {
public:
    void FixedUpdate() override {}
};

TEST(HookDetection, CountsOverridesOfAnyClassBetweenBaseAndConcrete) {
    static_assert(DetectHooks<Plain>() == 0);
    static_assert(DetectHooks<UpdatesOnly>() == HookBit(Hook::Update));
    constexpr HookMask leaf = DetectHooks<Leaf>();
    static_assert(leaf == (HookBit(Hook::LateUpdate) | HookBit(Hook::OnTriggerEnter) | HookBit(Hook::FixedUpdate)));

    Engine engine{EngineOptions{1, "", false}};
    auto* go = GameObject::Create("x");
    go->AddComponent<Plain>();
    go->AddComponent<UpdatesOnly>();
    auto* leafComp = go->AddComponent<Leaf>();
    // Three components, yet one receiver per phase: UpdatesOnly takes Update, Leaf takes
    // FixedUpdate and LateUpdate, and Plain is in no list.
    EXPECT_EQ(engine.UpdateReceivers(), 1u);
    EXPECT_EQ(engine.FixedUpdateReceivers(), 1u);
    EXPECT_EQ(engine.LateUpdateReceivers(), 1u);
    EXPECT_TRUE(leafComp->Overrides(Hook::OnTriggerEnter));
    // Deactivation empties the lists at once; no Tick is needed in between.
    go->SetActive(false);
    EXPECT_EQ(engine.UpdateReceivers() + engine.FixedUpdateReceivers() + engine.LateUpdateReceivers(), 0u);
}

// Declaring a hook's name with other parameters hides the hook; it is no
// override, so the engine must not call the (empty) base hook every frame.
class StepsByHand : public Behaviour {
public:
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    void Update(float dt) { stepped += dt; }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    float stepped = 0;
};
class StepsAndUpdates : public Behaviour {
public:
    void Update() override {}
    void Update(float) {}
};
// Update() is hidden by name in the direct base, but the signature still matches the virtual
// further up, so this is a real override.
class OverridesBelowAHider : public StepsByHand {
public:
    void Update() override {}
};

TEST(HookDetection, ANameWithOtherParametersIsNoOverride) {
    static_assert(DetectHooks<StepsByHand>() == 0);
    static_assert(DetectHooks<StepsAndUpdates>() == HookBit(Hook::Update));
    static_assert(DetectHooks<OverridesBelowAHider>() == HookBit(Hook::Update));

    Engine engine{EngineOptions{1, "", false}};
    auto* go = GameObject::Create("x");
    go->AddComponent<StepsByHand>();
    EXPECT_EQ(engine.UpdateReceivers(), 0u);
    go->AddComponent<StepsAndUpdates>();
    go->AddComponent<OverridesBelowAHider>();
    // StepsAndUpdates and OverridesBelowAHider count; StepsByHand adds nothing.
    EXPECT_EQ(engine.UpdateReceivers(), 2u);
}

// Each thread has its own copy, so the value tells which client's thread ran the updates.
thread_local int tCounter = 0;

class Counter : public Behaviour {
public:
    void Update() override { ++tCounter; }
};

TEST(ClientHarness, ClientsKeepIndependentThreadLocalState) {
    ClientHarness h(2);
    // Only client 0 gets a Counter. After five frames it reads 5, while client 1 would read more
    // than 0 if both shared a thread.
    h.Run(0, [](Engine&) { GameObject::Create("c")->AddComponent<Counter>(); });
    h.StepFrames(5);
    int c0 = h.Get<int>(0, [](Engine&) { return tCounter; });
    int c1 = h.Get<int>(1, [](Engine&) { return tCounter; });
    EXPECT_EQ(c0, 5);
    EXPECT_EQ(c1, 0);
    // Same seed offset gives each client its own, reproducible sequence.
    int r0 = h.Get<int>(0, [](Engine&) { return Random::Range(0, 1000000); });
    int r1 = h.Get<int>(1, [](Engine&) { return Random::Range(0, 1000000); });
    EXPECT_NE(r0, r1);
    ClientHarness again(1);
    // A new harness with a single client repeats r0, so the sequence depends on the client's index
    // and not on how many clients there are. Both values must be the first draw of their client.
    EXPECT_EQ(again.Get<int>(0, [](Engine&) { return Random::Range(0, 1000000); }), r0);
    EXPECT_EQ(h.Get<std::int64_t>(1, [](Engine& e) { return e.time().frameCount; }), 5);
    // The exception reaches the caller of Run with its type intact.
    EXPECT_THROW(h.Run(0, [](Engine&) { throw std::runtime_error("x"); }), std::runtime_error);
}

}  // namespace

namespace {

struct LateService : engine::EngineService {
    using EngineService::EngineService;
    int frames = 0;
    void OnAfterUpdate() override { ++frames; }
};

struct SpawningService : engine::EngineService {
    using EngineService::EngineService;
    int order() const override { return -1; }
    // The first call creates LateService during the pass; later ticks get the same instance back.
    void OnAfterUpdate() override { engine().GetService<LateService>(); }
};

TEST(EngineServices, AServiceCreatedInsideAHookJoinsFromTheNextPhase) {
    engine::Engine e{engine::EngineOptions{1, "", false}};
    e.GetService<SpawningService>();
    e.Tick(0.1f);
    ASSERT_NE(e.FindService<LateService>(), nullptr);
    // Created inside the OnAfterUpdate pass, it must not be called by that same pass; its first
    // call comes with the second tick.
    EXPECT_EQ(e.FindService<LateService>()->frames, 0);
    e.Tick(0.1f);
    EXPECT_EQ(e.FindService<LateService>()->frames, 1);
}

}  // namespace

namespace {

struct ThrowingService : engine::EngineService {
    using EngineService::EngineService;
    int order() const override { return -5; }
    void OnInbound() override { throw std::runtime_error("inbound failed"); }
};

TEST(EngineServices, AThrowingServiceHookIsLoggedAndTheFrameGoesOn) {
    engine::Engine e{engine::EngineOptions{1, "", false}};
    e.GetService<ThrowingService>();
    auto& late = e.GetService<LateService>();
    engine::LogCapture log;
    EXPECT_NO_THROW(e.Tick(0.1f));
    EXPECT_EQ(log.Count("inbound failed", static_cast<int>(engine::LogType::Error)), 1);
    // The throw came in OnInbound, and the later OnAfterUpdate phase of the same tick still
    // reached this service.
    EXPECT_EQ(late.frames, 1);
}

}  // namespace
