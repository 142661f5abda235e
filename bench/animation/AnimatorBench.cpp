// Parameter writes by hash on 16 animators of a controller with 32
// parameters (a bot body's count): the five movement values each frame, as
// the bots' animation sets them, against a walk of the same parameter list
// from the front (how they were found before the index), and one frame of
// the 16 animators with their transition conditions.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {

constexpr int kAnimators = 16;
constexpr int kParameters = 32;
// The movement parameters sit among the others as in the bot's controller.
const std::array<std::string, 5> kMoved{"Vertical", "Horizontal", "Speed", "Turn", "isGround"};

std::string ParameterName(int i) {
    const int slot = i / 6;
    if (i % 6 == 5 && slot < static_cast<int>(kMoved.size())) return kMoved[static_cast<std::size_t>(slot)];
    return "Extra" + std::to_string(i);
}

std::shared_ptr<AnimatorController> BotLike() {
    auto c = AnimatorController::Create("BotLike");
    for (int i = 0; i < kParameters; ++i)
        c->AddParameter(ParameterName(i), ParameterName(i) == "isGround" ? AnimatorControllerParameterType::Bool
                                                                          : AnimatorControllerParameterType::Float);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0f, true);
    base.AddState("Walk", 1.0f, true).speedParameter = "Speed";
    base.AddState("Run", 0.8f, true);
    base.states[0].AddTransition(1).AddCondition(AnimatorConditionMode::Greater, 0.1f, "Speed");
    base.states[1].AddTransition(0).AddCondition(AnimatorConditionMode::Less, 0.1f, "Speed");
    base.states[1].AddTransition(2).AddCondition(AnimatorConditionMode::Greater, 4.0f, "Speed");
    base.states[2].AddTransition(1).AddCondition(AnimatorConditionMode::Less, 4.0f, "Speed");
    for (auto& s : base.states)
        for (auto& t : s.transitions) t.AddCondition(AnimatorConditionMode::If, 0, "isGround");
    return c;
}

struct Bodies {
    Bodies() {
        const auto controller = BotLike();
        for (int i = 0; i < kAnimators; ++i) {
            Animator* a = GameObject::Create("Bot " + std::to_string(i))->AddComponent<Animator>();
            a->SetController(controller);
            animators.push_back(a);
        }
        for (std::size_t k = 0; k < kMoved.size(); ++k) hashes[k] = Animator::StringToHash(kMoved[k]);
    }
    void SetMovement(float v) {
        for (Animator* a : animators) {
            for (std::size_t k = 0; k + 1 < kMoved.size(); ++k) a->SetFloat(hashes[k], v);
            a->SetBool(hashes[4], true);
        }
    }
    Engine engine{EngineOptions{1, "", false}};
    std::vector<Animator*> animators;
    std::array<int, 5> hashes{};
};

void BM_AnimatorMovementParameters(benchmark::State& state) {
    Bodies bodies;
    float v = 0;
    for (auto _ : state) {
        bodies.SetMovement(v);
        v += 0.01f;
    }
    state.SetItemsProcessed(state.iterations() * kAnimators * 5);
}
BENCHMARK(BM_AnimatorMovementParameters);

// The baseline: the same five look-ups a walk from the front of 32 parameters.
void BM_ParameterWalkFromTheFront(benchmark::State& state) {
    struct Param {
        int hash;
        float f;
    };
    std::vector<std::vector<Param>> lists(kAnimators);
    for (auto& list : lists)
        for (int i = 0; i < kParameters; ++i) list.push_back({Animator::StringToHash(ParameterName(i)), 0.0f});
    std::array<int, 5> hashes{};
    for (std::size_t k = 0; k < kMoved.size(); ++k) hashes[k] = Animator::StringToHash(kMoved[k]);
    float v = 0;
    for (auto _ : state) {
        for (auto& list : lists)
            for (int h : hashes)
                for (Param& p : list)
                    if (p.hash == h) {
                        p.f = v;
                        break;
                    }
        benchmark::DoNotOptimize(lists.data());
        v += 0.01f;
    }
    state.SetItemsProcessed(state.iterations() * kAnimators * 5);
}
BENCHMARK(BM_ParameterWalkFromTheFront);

// One frame of the 16 animators: parameters set, states stepped, conditions read.
void BM_AnimatorFrame16(benchmark::State& state) {
    Bodies bodies;
    int frame = 0;
    for (auto _ : state) {
        bodies.SetMovement(static_cast<float>(frame % 600) / 100.0f);
        for (Animator* a : bodies.animators) a->Update(1.0f / 60.0f);
        ++frame;
    }
}
BENCHMARK(BM_AnimatorFrame16);

}  // namespace

