#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "PlainList.h"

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

// The baseline the engine's dispatch is held against (see PlainList.h).
class PlainTicker : public plain::PlainBase {
public:
    int n = 0;
    void Update() override { ++n; }
};

void BM_PlainVirtualUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<plain::PlainBase>> owned;
    std::vector<plain::PlainBase*> list;
    for (int i = 0; i < count; ++i) {
        owned.push_back(std::make_unique<PlainTicker>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        plain::UpdateAll(list);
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

namespace {
// The engine's own components in a plain list: the memory layout without the
// engine's dispatch (the difference to BM_UpdateDispatch is the dispatch).
void BM_PlainListOfComponents(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    const int count = static_cast<int>(state.range(0));
    std::vector<Behaviour*> list;
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("t");
        list.push_back(go->AddComponent<Ticker>());
        go->AddComponent<Quiet>();
    }
    for (auto _ : state) {
        for (Behaviour* b : list) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainListOfComponents)->Arg(1000)->Arg(10000)->Arg(100000);
}  // namespace
