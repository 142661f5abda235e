// GetComponent<T> through the class index against the walk it replaced: a
// dynamic_cast of every component in order. An object of eight components,
// asked for the last one's class and for an interface only it implements.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

struct IProbe {
    virtual ~IProbe() = default;
    virtual int Probe() const { return 1; }
};
template <int N>
class Filler : public Behaviour {};
class Target : public Behaviour, public IProbe {};

// The old look-up over the object's component list (taken once, outside the timing).
template <class T>
T* WalkByDynamicCast(const std::vector<Component*>& components) {
    for (Component* c : components)
        if (auto* t = dynamic_cast<T*>(c); t && !c->isDestroying()) return t;
    return nullptr;
}

GameObject* EightComponents() {
    auto* go = GameObject::Create("probe");
    go->AddComponent<Filler<0>>();
    go->AddComponent<Filler<1>>();
    go->AddComponent<Filler<2>>();
    go->AddComponent<Filler<3>>();
    go->AddComponent<Filler<4>>();
    go->AddComponent<Filler<5>>();
    go->AddComponent<Target>();
    return go;
}

template <class T>
void BM_GetComponentIndexed(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    GameObject* go = EightComponents();
    for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<T>());
}
template <class T>
void BM_GetComponentDynamicCastWalk(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    const std::vector<Component*> components = EightComponents()->GetComponents<Component>();
    for (auto _ : state) benchmark::DoNotOptimize(WalkByDynamicCast<T>(components));
}
BENCHMARK(BM_GetComponentIndexed<Target>);
BENCHMARK(BM_GetComponentDynamicCastWalk<Target>);
BENCHMARK(BM_GetComponentIndexed<IProbe>);
BENCHMARK(BM_GetComponentDynamicCastWalk<IProbe>);

}  // namespace
