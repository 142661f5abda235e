// Path queries on a map of 2,000 static boxes, and a crowd of agents on it
// chasing moving targets as the bots do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationService.h"
#include "platform/physics/BoxCollider.h"

using namespace engine;

namespace {

// One linear congruential step, wrapping modulo 2^32, that advances the caller's seed in place.
// The low eight bits are dropped because they repeat with short periods. A fixed seed gives every
// run the same sequence.
unsigned Next(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}
// Keeps 16 bits, so both ends are reachable: 0 gives 0 and 0xFFFF gives exactly 1.
float Unit(unsigned& seed) { return static_cast<float>(Next(seed) & 0xFFFF) / 65535.0f; }

// The same layout as the physics benchmark: 2,000 boxes on a 200 x 200 m floor.
struct BoxMap {
    // Declared before the mesh data so that it exists when the constructor body creates objects,
    // and is destroyed after the data is released.
    Engine engine{EngineOptions{1, "", false}};
    std::shared_ptr<NavMeshData> data;
    BoxMap() {
        GameObject* floor = GameObject::Create("Floor");
        // A floor 1 m thick centred at -0.5 has its top at y = 0, the height the path queries use.
        floor->transform()->SetPosition(Vector3{0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize(Vector3{200, 1, 200});
        unsigned seed = 12345;
        for (int i = 0; i < 2000; ++i) {
            GameObject* go = GameObject::Create("Box");
            // Braces evaluate the draws left to right. Parentheses would leave the order open, and
            // the layout could then differ between compilers.
            const Vector3 size{1 + Unit(seed) * 2, 1 + Unit(seed) * 5, 1 + Unit(seed) * 2};
            // Half the height as y stands the box on the floor. Centres stay within 95 m of the
            // middle, so even a turned 3 x 3 m box, reaching about 2.1 m, keeps inside the floor's
            // edge at 100.
            go->transform()->SetPosition(Vector3{Unit(seed) * 190 - 95, size.y * 0.5f, Unit(seed) * 190 - 95});
            go->transform()->SetRotation(Quaternion::Euler(0, Unit(seed) * 90, 0));
            go->AddComponent<BoxCollider>()->SetSize(size);
        }
        NavMeshBuildSettings settings;
        settings.tileSize = 96;
        // Collected after the last box is added, so that the mesh covers the whole layout.
        data = NavMeshBuilder::Build(NavMeshBuilder::CollectSources(), settings);
        NavMesh::SetNavMeshData(data);
    }
};

// Builds the map at a thread's first call and shares it between the benchmarks after that, so
// whatever one adds or changes must be undone before it returns. The engine is made current on
// each call because the static calls name no engine.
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
        // A true return is not enough to count: the status must also say that the path reaches its
        // end.
        if (NavMesh::CalculatePath(a, b, NavMesh::AllAreas, path) && path.status == NavMeshPathStatus::PathComplete)
            ++complete;
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["complete"] = benchmark::Counter(static_cast<double>(complete) / static_cast<double>(state.iterations()));
    state.counters["polygons"] = map.data->polygonCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculatePathAcrossBoxMap);

void BM_SamplePosition(benchmark::State& state) {
    // Called for its effect only: the map is built and its engine made current before timing
    // starts.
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
    // Collected once outside the loop, so only the build is timed. The meshes built here are never
    // installed, and later benchmarks keep the map's own.
    const auto sources = NavMeshBuilder::CollectSources();
    for (auto _ : state) benchmark::DoNotOptimize(NavMeshBuilder::Build(sources, settings));
    (void)map;
}
BENCHMARK(BM_BuildBoxMap)->Unit(benchmark::kMillisecond)->Iterations(1);

// `state.range(0)` agents each chase a target walking a circle, ordering it
// again every other frame as a bot's brain does at close range; every fourth
// agent holds still (stopped) for half of each ten seconds. One iteration is a
// frame of 1/60 s, the crowd's step and the agents' orders together.
// `state.range(1)`: 1 with the crowd's savings (the default), 0 with every
// agent stepped in full every frame.
void BM_CrowdChasingTargets(benchmark::State& state) {
    BoxMap& map = Map();
    const int count = static_cast<int>(state.range(0));
    NavigationService& nav = map.engine.GetService<NavigationService>();
    nav.SetSavings(state.range(1) == 0 ? CrowdSavings::None() : CrowdSavings{});
    long parked = 0;
    std::vector<NavMeshAgent*> agents;
    std::vector<GameObject*> objects;
    unsigned seed = 2024;
    NavMeshHit hit;
    // Rejected points are replaced by fresh draws until exactly `count` agents stand on the mesh.
    while (static_cast<int>(agents.size()) < count) {
        const Vector3 p{Unit(seed) * 60 - 30, 0, Unit(seed) * 60 - 30};
        if (!NavMesh::SamplePosition(p, hit, 2)) continue;
        GameObject* go = GameObject::Create("Agent");
        go->transform()->SetPosition(hit.position);
        NavMeshAgent* agent = go->AddComponent<NavMeshAgent>();
        agent->SetRadius(0.35f);
        agent->SetSpeed(4);
        agent->SetStoppingDistance(3);
        if (!agent->isOnNavMesh()) {
            DestroyImmediate(go);
            continue;
        }
        agents.push_back(agent);
        objects.push_back(go);
    }
    const float frame = 1.0f / 60.0f;
    int frames = 0;
    for (auto _ : state) {
        // Time comes from the frame count, not a clock, so the targets move alike on a fast or
        // slow machine.
        const float t = static_cast<float>(frames) * frame;
        for (int i = 0; i < count; ++i) {
            NavMeshAgent* agent = agents[static_cast<std::size_t>(i)];
            // Agent 4 holds at t = 12 (remainder 2) and moves again at t = 17 (remainder 7).
            const bool holding = i % 4 == 0 && std::fmod(t, 10.0f) < 5.0f;
            agent->SetIsStopped(holding);
            // Adding the index splits the orders: even agents on even frames, odd ones on odd
            // frames, so they do not all fall on one frame.
            if (holding || (frames + i) % 2 != 0) continue;
            // At 0.2 rad/s on a circle of 8 m the target moves at 1.6 m/s, slower than the agent's
            // 4.
            const float a = t * 0.2f + static_cast<float>(i);
            // Five centres to a row, 12 m apart: agent 7 gets column 2 and row 1, so x = 0 and z =
            // -12.
            const Vector3 centre{static_cast<float>(i % 5) * 12 - 24, 0, static_cast<float>(i / 5) * 12 - 24};
            agent->SetDestination(centre + Vector3{std::cos(a) * 8, 0, std::sin(a) * 8});
        }
        map.engine.Tick(frame);
        parked += nav.parkedLastStep();
        ++frames;
    }
    // The map outlives this call, and the library may call the function again to settle its
    // iteration count, so leftover agents would join the next crowd.
    for (GameObject* go : objects) DestroyImmediate(go);
    nav.SetSavings(CrowdSavings{});
    // Parked agents over agent-frames: 480 parked in 60 frames of 16 agents is 0.5.
    state.counters["parked_share"] =
        benchmark::Counter(static_cast<double>(parked) / static_cast<double>(state.iterations() * count));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CrowdChasingTargets)
    ->ArgsProduct({{16, 64}, {0, 1}})
    ->ArgNames({"agents", "savings"})
    ->Unit(benchmark::kMicrosecond);

// `state.range(0)` agents stopped at their places, 4 m apart, as between
// rounds: one iteration is a frame of 1/60 s. `state.range(1)`: 1 with the
// crowd's savings (everyone sits out, and the crowd's step is left out), 0 with
// every agent stepped in full every frame.
void BM_CrowdAllStanding(benchmark::State& state) {
    BoxMap& map = Map();
    const int count = static_cast<int>(state.range(0));
    NavigationService& nav = map.engine.GetService<NavigationService>();
    nav.SetSavings(state.range(1) == 0 ? CrowdSavings::None() : CrowdSavings{});
    std::vector<GameObject*> objects;
    NavMeshHit hit;
    // Tries at most four grid places per wanted agent, so fewer than `count` may be placed; the
    // "agents" counter gives the real number.
    for (int i = 0; static_cast<int>(objects.size()) < count && i < count * 4; ++i) {
        const Vector3 p{static_cast<float>(i % 8) * 4 - 16, 0, static_cast<float>(i / 8) * 4 - 16};
        if (!NavMesh::SamplePosition(p, hit, 1)) continue;
        GameObject* go = GameObject::Create("Agent");
        go->transform()->SetPosition(hit.position);
        NavMeshAgent* agent = go->AddComponent<NavMeshAgent>();
        agent->SetRadius(0.35f);
        // Stored before the mesh check, so that an agent left without orders is still destroyed at
        // the end.
        objects.push_back(go);
        if (!agent->isOnNavMesh()) continue;
        agent->SetIsStopped(true);
        // The agent has somewhere to go, 2 m away, and stands only because it is stopped.
        agent->SetDestination(hit.position + Vector3{2, 0, 0});
    }
    const float frame = 1.0f / 60.0f;
    long skipped = 0;
    for (auto _ : state) {
        map.engine.Tick(frame);
        // Counts whole frames, not agents, so the share is 1 when every step was left out.
        if (nav.skippedLastStep()) ++skipped;
    }
    for (GameObject* go : objects) DestroyImmediate(go);
    // The service belongs to the shared map, so the default savings are put back for whichever
    // benchmark follows.
    nav.SetSavings(CrowdSavings{});
    state.counters["agents"] = static_cast<double>(objects.size());
    state.counters["skipped_share"] =
        benchmark::Counter(static_cast<double>(skipped) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrowdAllStanding)
    ->ArgsProduct({{16, 64}, {0, 1}})
    ->ArgNames({"agents", "savings"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
