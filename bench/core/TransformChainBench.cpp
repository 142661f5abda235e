// World pose queries on a chain of 50 bones (a character's skeleton, deeper than
// any) through the transforms' cache against the composition they replaced: each
// query walking up through every parent. With rootMoves:1 each pass moves the root
// once and then asks every bone (the cache refills); with rootMoves:0 nothing moves.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

constexpr int kBones = 50;

// The old composition, from the local values through every parent.
Vector3 WalkTransformPoint(const Transform* t, Vector3 p) {
    for (; t; t = t->parent()) p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
    return p;
}
Vector3 WalkPosition(const Transform* t) { return WalkTransformPoint(t->parent(), t->localPosition()); }
Quaternion WalkRotation(const Transform* t) {
    return t->parent() ? WalkRotation(t->parent()) * t->localRotation() : t->localRotation();
}

struct Chain {
    Engine engine{EngineOptions{1, "", false}};
    std::vector<Transform*> bones;
    Chain() {
        Transform* parent = nullptr;
        for (int i = 0; i < kBones; ++i) {
            Transform* t = GameObject::Create("bone")->transform();
            t->SetParent(parent, false);
            t->SetLocalPosition({0, 0.1f, 0.02f});
            t->SetLocalEulerAngles({2, 3, 1});
            bones.push_back(t);
            parent = t;
        }
    }
    // Counted here: state.iterations() reads the same inside a batch of passes,
    // and a value written again moves nothing.
    int pass = 0;
    void MoveRoot(benchmark::State&) {
        const float x = static_cast<float>(++pass % 100) * 0.01f;
        bones.front()->SetLocalPosition({x, 0, 0});
    }
};

const Vector3 kProbe{0.1f, 0.2f, 0.3f};

// Cached -------------------------------------------------------------------------------------------

void BM_ChainPositionCached(benchmark::State& state) {
    Chain c;
    for (auto _ : state) {
        if (state.range(0)) c.MoveRoot(state);
        for (const Transform* t : c.bones) benchmark::DoNotOptimize(t->position());
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}
void BM_ChainRotationCached(benchmark::State& state) {
    Chain c;
    for (auto _ : state) {
        if (state.range(0)) c.MoveRoot(state);
        for (const Transform* t : c.bones) benchmark::DoNotOptimize(t->rotation());
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}
void BM_ChainTransformPointCached(benchmark::State& state) {
    Chain c;
    for (auto _ : state) {
        if (state.range(0)) c.MoveRoot(state);
        for (const Transform* t : c.bones) benchmark::DoNotOptimize(t->TransformPoint(kProbe));
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}

// The walk -----------------------------------------------------------------------------------------

void BM_ChainPositionWalk(benchmark::State& state) {
    Chain c;
    for (auto _ : state) {
        if (state.range(0)) c.MoveRoot(state);
        for (const Transform* t : c.bones) benchmark::DoNotOptimize(WalkPosition(t));
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}
void BM_ChainRotationWalk(benchmark::State& state) {
    Chain c;
    for (auto _ : state) {
        if (state.range(0)) c.MoveRoot(state);
        for (const Transform* t : c.bones) benchmark::DoNotOptimize(WalkRotation(t));
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}
void BM_ChainTransformPointWalk(benchmark::State& state) {
    Chain c;
    for (auto _ : state) {
        if (state.range(0)) c.MoveRoot(state);
        for (const Transform* t : c.bones) benchmark::DoNotOptimize(WalkTransformPoint(t, kProbe));
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}

// An animated pose: every bone's local rotation written root first, then every bone read.
template <bool kCached>
void BM_ChainAnimatedPose(benchmark::State& state) {
    Chain c;
    for (auto _ : state) {
        const float angle = static_cast<float>(++c.pass % 90);
        for (Transform* t : c.bones) t->SetLocalRotation(Quaternion::Euler(angle, 3, 1));
        for (const Transform* t : c.bones) {
            if constexpr (kCached) {
                benchmark::DoNotOptimize(t->position());
                benchmark::DoNotOptimize(t->rotation());
            } else {
                benchmark::DoNotOptimize(WalkPosition(t));
                benchmark::DoNotOptimize(WalkRotation(t));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_ChainAnimatedPose<true>)->Name("BM_ChainAnimatedPoseCached");
BENCHMARK(BM_ChainAnimatedPose<false>)->Name("BM_ChainAnimatedPoseWalk");

// Arg 1: the root moves before every pass; arg 0: steady.
BENCHMARK(BM_ChainPositionCached)->ArgName("rootMoves")->Arg(1)->Arg(0);
BENCHMARK(BM_ChainPositionWalk)->ArgName("rootMoves")->Arg(1)->Arg(0);
BENCHMARK(BM_ChainRotationCached)->ArgName("rootMoves")->Arg(1)->Arg(0);
BENCHMARK(BM_ChainRotationWalk)->ArgName("rootMoves")->Arg(1)->Arg(0);
BENCHMARK(BM_ChainTransformPointCached)->ArgName("rootMoves")->Arg(1)->Arg(0);
BENCHMARK(BM_ChainTransformPointWalk)->ArgName("rootMoves")->Arg(1)->Arg(0);

}  // namespace
