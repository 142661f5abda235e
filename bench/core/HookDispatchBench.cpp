#include <benchmark/benchmark.h>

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

// One frame over 10,000 components that override only Update; reported per component.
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
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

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
