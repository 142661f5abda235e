// Components of one type share a pool: consecutive ones sit side by side (the
// per-frame passes walk them in order), a freed slot goes to the next one of
// that type, and a constructor that throws gives its memory back. Sanitizer
// builds use the heap for every object and only the last part applies.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/ObjectPool.h"

using namespace engine;

namespace {

class Mover : public Behaviour {
public:
    void Update() override { ++steps; }
    int steps = 0;
};

class Refuses : public Behaviour {
public:
    Refuses() { throw std::runtime_error("no"); }
};

TEST(ObjectPool, ComponentsOfOneTypeLieTogetherAndReuseFreedSlots) {
    if (!ObjectPool::Pooled(sizeof(Mover), alignof(Mover))) GTEST_SKIP() << "objects use the heap in this build";
    Engine engine{EngineOptions{1, "", false}};
    std::vector<Mover*> movers;
    for (int i = 0; i < 8; ++i) movers.push_back(GameObject::Create("m")->AddComponent<Mover>());
    const auto stride = reinterpret_cast<char*>(movers[1]) - reinterpret_cast<char*>(movers[0]);
    EXPECT_GE(stride, static_cast<std::ptrdiff_t>(sizeof(Mover)));
    EXPECT_LE(stride, 2 * static_cast<std::ptrdiff_t>(sizeof(Mover)));
    for (std::size_t i = 1; i < movers.size(); ++i)
        EXPECT_EQ(reinterpret_cast<char*>(movers[i]) - reinterpret_cast<char*>(movers[i - 1]), stride) << i;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(movers[0]) % 64, 0u) << "slots start on a cache line";

    Mover* freed = movers[3];
    DestroyImmediate(freed->gameObject());
    Mover* next = GameObject::Create("again")->AddComponent<Mover>();
    EXPECT_EQ(next, freed) << "the freed slot goes to the next mover";
    engine.Tick(0.016f);
    EXPECT_EQ(next->steps, 1);
}

TEST(ObjectPool, AComponentWhoseConstructorThrowsLeavesNothingBehind) {
    Engine engine{EngineOptions{1, "", false}};
    auto* go = GameObject::Create("x");
    for (int i = 0; i < 3; ++i) EXPECT_THROW(go->AddComponent<Refuses>(), std::runtime_error);
    EXPECT_EQ(go->GetAllComponents().size(), 1u);  // the transform
    EXPECT_NE(go->AddComponent<Mover>(), nullptr);
}

}  // namespace
