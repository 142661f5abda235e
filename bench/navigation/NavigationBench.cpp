// Path queries on a map of 2,000 static boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/physics/BoxCollider.h"

using namespace engine;

namespace {

// A linear congruential generator whose unsigned product wraps by definition, so a seed gives the
// same sequence on each run. The lowest 8 bits are dropped because they repeat after short
// periods.
unsigned Next(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}
// Keeps 16 bits and divides by their maximum, so both ends are reachable: 0 gives 0 and 65535
// gives 1.
float Unit(unsigned& seed) { return static_cast<float>(Next(seed) & 0xFFFF) / 65535.0f; }

// The same layout as the physics benchmark: 2,000 boxes on a 200 x 200 m floor.
struct BoxMap {
    // Declared before data, so the engine exists when the constructor body creates objects and is
    // destroyed after data is released.
    Engine engine{EngineOptions{1, "", false}};
    std::shared_ptr<NavMeshData> data;
    BoxMap() {
        GameObject* floor = GameObject::Create("Floor");
        // Half the floor's height of 1 below zero, which puts its top at y = 0.
        floor->transform()->SetPosition(Vector3{0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize(Vector3{200, 1, 200});
        unsigned seed = 12345;
        for (int i = 0; i < 2000; ++i) {
            GameObject* go = GameObject::Create("Box");
            // Braces evaluate their elements left to right, so the order of the draws, and with it
            // the layout, is fixed. Draws of 0.5 give a box of 2 x 3.5 x 2.
            const Vector3 size{1 + Unit(seed) * 2, 1 + Unit(seed) * 5, 1 + Unit(seed) * 2};
            // Lifting by half the height rests the box on the floor, and the range of -95 to 95
            // keeps its centre 5 m inside the edge.
            go->transform()->SetPosition(Vector3{Unit(seed) * 190 - 95, size.y * 0.5f, Unit(seed) * 190 - 95});
            go->transform()->SetRotation(Quaternion::Euler(0, Unit(seed) * 90, 0));
            go->AddComponent<BoxCollider>()->SetSize(size);
        }
        NavMeshBuildSettings settings;
        settings.tileSize = 96;
        // The sources are collected from the scene, so every box must exist by now.
        data = NavMeshBuilder::Build(NavMeshBuilder::CollectSources(), settings);
        NavMesh::SetNavMeshData(data);
    }
};

// Built on first use and shared by the benchmarks of a thread, so whichever runs first pays for it
// outside its loop. The engine is made current on each call because another one may have taken its
// place since.
BoxMap& Map() {
    thread_local std::unique_ptr<BoxMap> map;
    if (!map) map = std::make_unique<BoxMap>();
    map->engine.MakeCurrent();
    return *map;
}

void BM_CalculatePathAcrossBoxMap(benchmark::State& state) {
    BoxMap& map = Map();
    unsigned seed = 99;
    int complete = 0;
    NavMeshPath path;
    for (auto _ : state) {
        const Vector3 a{Unit(seed) * 180 - 90, 0, Unit(seed) * 180 - 90};
        const Vector3 b{Unit(seed) * 180 - 90, 0, Unit(seed) * 180 - 90};
        // A query counts only if the call succeeds and the path reaches its end; a partial path
        // does not. End points are random and may fall inside a box.
        if (NavMesh::CalculatePath(a, b, NavMesh::AllAreas, path) && path.status == NavMeshPathStatus::PathComplete)
            ++complete;
        benchmark::DoNotOptimize(path.corners.data());
    }
    // The share of complete paths, from 0 to 1.
    state.counters["complete"] = benchmark::Counter(static_cast<double>(complete) / static_cast<double>(state.iterations()));
    state.counters["polygons"] = map.data->polygonCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculatePathAcrossBoxMap);

void BM_SamplePosition(benchmark::State& state) {
    // Called for its effect: it builds the map if needed and makes its engine current.
    Map();
    unsigned seed = 7;
    NavMeshHit hit;
    for (auto _ : state) {
        const Vector3 p{Unit(seed) * 200 - 100, Unit(seed) * 3, Unit(seed) * 200 - 100};
        benchmark::DoNotOptimize(NavMesh::SamplePosition(p, hit, 3));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SamplePosition);

void BM_BuildBoxMap(benchmark::State& state) {
    BoxMap& map = Map();
    NavMeshBuildSettings settings;
    settings.tileSize = 96;
    // Collected once before the loop, so only the build is timed.
    const auto sources = NavMeshBuilder::CollectSources();
    for (auto _ : state) benchmark::DoNotOptimize(NavMeshBuilder::Build(sources, settings));
    (void)map;
}
BENCHMARK(BM_BuildBoxMap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
