// A pickup spinning in world space each frame (`Rotate(axis, angle,
// Space::World)`), as the match's item floaters do: a transform below a
// placed parent with its model below it, nothing reading its pose between two
// turns. The turn reads the world rotation of a transform its last turn left
// stale.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

void BM_RotateInWorldSpaceEachFrame(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    Transform* spawner = GameObject::Create("spawner")->transform();
    spawner->SetPositionAndRotation({4, 0, -2}, Quaternion::Euler(0, 30, 0));
    Transform* floater = GameObject::Create("floater")->transform();
    floater->SetParent(spawner, false);
    floater->SetLocalPosition({0, 0.5f, 0});
    Transform* model = GameObject::Create("model")->transform();
    model->SetParent(floater, false);
    model->SetLocalScale({0.6f, 0.6f, 0.6f});
    (void)model->position();
    for (auto _ : state) {
        floater->Rotate(Vector3::up(), 1.5f, Space::World);
        benchmark::DoNotOptimize(floater->localRotation());
    }
}
BENCHMARK(BM_RotateInWorldSpaceEachFrame);

}  // namespace
