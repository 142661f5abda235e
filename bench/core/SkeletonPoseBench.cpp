// A bot's skeleton as the match builds it (root, model, hips, eleven bones in
// legs, spine, head and arms): each pass turns the root a little, as a bot
// turns every frame, and then reads every bone's world position and rotation,
// as the physics sync does every step.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

struct Skeleton {
    Engine engine{EngineOptions{1, "", false}};
    Transform* root = nullptr;
    std::vector<Transform*> bones;
    Transform* Child(Transform* parent, const Vector3& local) {
        Transform* t = GameObject::Create("bone")->transform();
        t->SetParent(parent, false);
        t->SetLocalPosition(local);
        return t;
    }
    Skeleton() {
        root = GameObject::Create("bot")->transform();
        root->SetPosition({3, 0, -7});
        Transform* hips = Child(Child(root, {}), {0, 0.95f, 0});
        auto limb = [&](Transform* from, const Vector3& upper, const Vector3& lower) {
            bones.push_back(Child(from, upper));
            bones.push_back(Child(bones.back(), lower));
        };
        limb(hips, {-0.1f, -0.25f, 0}, {0, -0.42f, 0});
        limb(hips, {0.1f, -0.25f, 0}, {0, -0.42f, 0});
        Transform* spine = Child(hips, {0, 0.35f, 0});
        bones.push_back(spine);
        bones.push_back(Child(spine, {0, 0.42f, 0}));
        limb(spine, {-0.25f, 0.15f, 0}, {0, -0.3f, 0});
        limb(spine, {0.25f, 0.15f, 0}, {0, -0.3f, 0});
    }
};

void BM_SkeletonTurnThenReadBones(benchmark::State& state) {
    Skeleton s;
    int pass = 0;
    for (auto _ : state) {
        s.root->SetRotation(Quaternion::Euler(0, static_cast<float>(++pass % 360) * 0.5f, 0));
        for (const Transform* t : s.bones) {
            benchmark::DoNotOptimize(t->position());
            benchmark::DoNotOptimize(t->rotation());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.bones.size()));
}
BENCHMARK(BM_SkeletonTurnThenReadBones);

}  // namespace
