#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
public:
    int n = 0;
    void Update() override { ++n; }
};
class Quiet : public Behaviour {};
class Other : public Behaviour {
public:
    void Awake() override {}
};

// One frame over N components that override only Update; reported per component.
void BM_UpdateDispatch(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("t");
        go->AddComponent<Ticker>();
        go->AddComponent<Quiet>();
    }
    engine.Tick(0.016f);
    for (auto _ : state) engine.Tick(0.016f);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

// The baseline the engine's dispatch is held against: a plain list of
// separately allocated objects with a virtual Update, called in order.
class PlainBase {
public:
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
class PlainTicker : public PlainBase {
public:
    int n = 0;
    void Update() override { ++n; }
};

void BM_PlainVirtualUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> owned;
    std::vector<PlainBase*> list;
    for (int i = 0; i < count; ++i) {
        owned.push_back(std::make_unique<PlainTicker>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (PlainBase* b : list) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
// Side by side at each size.
BENCHMARK(BM_UpdateDispatch)->Arg(1000);
BENCHMARK(BM_PlainVirtualUpdate)->Arg(1000);
BENCHMARK(BM_UpdateDispatch)->Arg(10000);
BENCHMARK(BM_PlainVirtualUpdate)->Arg(10000);
BENCHMARK(BM_UpdateDispatch)->Arg(100000);
BENCHMARK(BM_PlainVirtualUpdate)->Arg(100000);

// Creating and destroying an object with three components.
void BM_CreateDestroyThreeComponents(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    for (auto _ : state) {
        auto* go = GameObject::Create("o");
        go->AddComponent<Ticker>();
        go->AddComponent<Quiet>();
        go->AddComponent<Other>();
        DestroyImmediate(go);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateDestroyThreeComponents);

}  // namespace

namespace {

// Unloading a scene of N objects with an updating component: the cost should
// grow linearly with N (each removal from the per-frame lists is O(1)).
void BM_UnloadSceneOfUpdaters(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Scene& scene = engine.CreateScene("bulk");
        engine.SetActiveScene(scene);
        for (int i = 0; i < count; ++i) GameObject::Create("t")->AddComponent<Ticker>();
        state.ResumeTiming();
        engine.UnloadScene(scene);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UnloadSceneOfUpdaters)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
