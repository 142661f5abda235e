// Query and controller throughput against a map-sized scene of static boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// 2,000 boxes of varied sizes on a 200 x 200 m floor, placed by a fixed pattern.
struct BoxMap {
    // A member initialiser runs before the constructor's body, so the engine already exists when
    // the first GameObject is created.
    Engine engine{EngineOptions{1, "", false}};
    BoxMap() {
        GameObject* floor = GameObject::Create("Floor");
        // The floor collider is 1 high and centred half a metre down, which puts its top at y = 0,
        // the height the boxes below are placed on.
        floor->transform()->SetPosition(Vector3{0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize(Vector3{200, 1, 200});
        unsigned seed = 12345;
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same in every run. Bits 8
        // to 23 are scaled to 0..1 with both ends possible.
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
        };
        for (int i = 0; i < 2000; ++i) {
            GameObject* go = GameObject::Create("Box");
            // Each box takes six draws: three for the size, two for the position, one for the
            // rotation. Braces fix their order left to right; adding or moving a draw changes
            // every box after it.
            const Vector3 size{1 + next() * 2, 1 + next() * 5, 1 + next() * 2};
            // A box 4 high gets y = 2, so it stands on the floor. Centres stay within 95 of the
            // middle, inside the floor's edge at 100.
            go->transform()->SetPosition(Vector3{next() * 190 - 95, size.y * 0.5f, next() * 190 - 95});
            go->transform()->SetRotation(Quaternion::Euler(0, next() * 90, 0));
            go->AddComponent<BoxCollider>()->SetSize(size);
        }
        engine.Tick(0.02f);
    }
};

void BM_RaycastAgainstBoxMap(benchmark::State& state) {
    BoxMap map;
    int i = 0;
    int hits = 0;
    for (auto _ : state) {
        const float a = static_cast<float>(i++) * 0.137f;
        const Vector3 origin{std::cos(a) * 80, 1.5f, std::sin(a * 1.3f) * 80};
        // The ray sinks 0.05 per metre, so from 1.5 high it meets the floor after about 30 m, well
        // within the 100 m range. A miss needs a ray that passes the floor's edge first.
        const Vector3 dir = Vector3{std::cos(a * 2.1f), -0.05f, std::sin(a * 2.1f)}.normalized();
        RaycastHit hit;
        hits += Physics::Raycast(origin, dir, hit, 100) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAgainstBoxMap);

void BM_CharacterControllerMove(benchmark::State& state) {
    BoxMap map;
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition(Vector3{0, 0.1f, 0});
    auto* cc = player->AddComponent<CharacterController>();
    cc->SetCenter(Vector3{0, 1, 0});
    map.engine.Tick(0.02f);
    int i = 0;
    for (auto _ : state) {
        // Walk in a wide circle with gravity, bumping into boxes on the way.
        const float a = static_cast<float>(i++) * 0.01f;
        // On the ground a small downward speed keeps the controller pressed to the floor. Each
        // move covers 0.1 m sideways and turns 0.01 rad, a circle of about 10 m radius when
        // nothing is in the way.
        const Vector3 v{std::cos(a) * 5, cc->isGrounded() ? -1.0f : -9.81f, std::sin(a) * 5};
        benchmark::DoNotOptimize(cc->Move(v * 0.02f));
        // Bumps make the circle drift, so the player returns to the middle before reaching the
        // floor's edge. Both sides are squared, which saves a root.
        if (player->transform()->position().sqrMagnitude() > 90 * 90) player->transform()->SetPosition(Vector3{0, 0.1f, 0});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterControllerMove);

// A first-person ground check: a sphere cast down from the feet of a player
// standing on the floor, which starts inside its own capsule and the floor.
void BM_GroundSphereCastFromAStandingPlayer(benchmark::State& state) {
    BoxMap map;
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition(Vector3{0, 0.08f, 0});
    player->AddComponent<CharacterController>()->SetCenter(Vector3{0, 1, 0});
    map.engine.Tick(0.02f);
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::SphereCast(player->transform()->position(), 0.4f, Vector3::down(), hit, 1, Physics::AllLayers,
                                    QueryTriggerInteraction::Ignore)
                    ? 1
                    : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroundSphereCastFromAStandingPlayer);

}  // namespace

namespace {

// One fixed step of the map with 100 balls bouncing around in it.
void BM_StepBoxMapWithBodies(benchmark::State& state) {
    BoxMap map;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("Ball");
        // A 10 x 10 grid with 8 m between balls, from -40 to 32. The tallest box is 6, so every
        // ball starts in free air.
        go->transform()->SetPosition(Vector3{static_cast<float>(i % 10) * 8 - 40, 8, static_cast<float>(i / 10) * 8 - 40});
        go->AddComponent<SphereCollider>()->SetRadius(0.3f);
        go->AddComponent<Rigidbody>();
    }
    // The balls are never put back, so each step continues from where the last one left them.
    for (auto _ : state) map.engine.Tick(0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepBoxMapWithBodies);

}  // namespace

namespace {

// One fixed step with 16 corpses lying where they fell (ten unlinked boxes each,
// as a bot's ragdoll leaves them) and 16 living skeletons of kinematic boxes
// walking past them, their bones swinging. Settled corpses sleep, so the step
// costs about what the living bones do; `awake` counts the corpse boxes still
// simulated. The baseline (argument 1) keeps the corpses awake, as they were
// while a corpse took two seconds at rest to fall asleep.
void BM_StepCorpsesAndLivingBones(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3{0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize(Vector3{100, 1, 100});
    std::vector<Rigidbody*> corpses;
    std::vector<Rigidbody*> living;
    auto skeleton = [](const Vector3& at, bool kinematic, std::vector<Rigidbody*>& out) {
        for (int b = 0; b < 10; ++b) {
            GameObject* bone = GameObject::Create("Bone");
            bone->transform()->SetPosition(at + Vector3{static_cast<float>(b % 2) * 0.3f - 0.15f, 0.2f + 0.17f * b, 0});
            bone->AddComponent<BoxCollider>()->SetSize(Vector3{0.14f, 0.15f, 0.3f});
            auto* rb = bone->AddComponent<Rigidbody>();
            rb->SetMass(4);
            rb->SetIsKinematic(kinematic);
            out.push_back(rb);
        }
    };
    for (int i = 0; i < 16; ++i) {
        const Vector3 at{static_cast<float>(i % 4) * 6 - 9, 0, static_cast<float>(i / 4) * 6 - 9};
        skeleton(at, false, corpses);
        skeleton(at + Vector3{0.6f, 0, 0}, true, living);
    }
    for (int i = 0; i < 150; ++i) engine.Tick(0.02f);  // the corpses fall and settle
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++) * 0.02f;
        for (std::size_t i = 0; i < living.size(); ++i) {
            // Each living body walks to and fro past its corpse, its bones swinging.
            const float phase = t + static_cast<float>(i / 10) * 0.7f;
            const Vector3 base{static_cast<float>((i / 10) % 4) * 6 - 8.4f, 0, static_cast<float>((i / 10) / 4) * 6 - 9};
            const float b = static_cast<float>(i % 10);
            living[i]->MovePosition(base + Vector3{std::sin(phase) * 0.3f, 0.3f + 0.17f * b, std::sin(phase * 3 + b) * 0.1f});
        }
        if (state.range(0) == 1)
            for (Rigidbody* rb : corpses) rb->WakeUp();
        engine.Tick(0.02f);
    }
    int awake = 0;
    for (const Rigidbody* rb : corpses) awake += rb->IsSleeping() ? 0 : 1;
    state.counters["awake"] = awake;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepCorpsesAndLivingBones)->Arg(0)->Arg(1);

}  // namespace

namespace {

// The transform sync of a scene that mostly stands still: 400 static boxes
// below parent objects (as a map's props sit in groups), 40 corpse boxes
// asleep on the floor and 16 kinematic bones moved each frame, as a bot's
// animated ones are. Only the bones need their poses pushed.
void BM_SyncTransformsMostlyStill(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3{0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize(Vector3{100, 1, 100});
    for (int g = 0; g < 40; ++g) {
        Transform* group = GameObject::Create("Group")->transform();
        group->SetPosition(Vector3{static_cast<float>(g % 8) * 10 - 40, 0, static_cast<float>(g / 8) * 10 - 30});
        for (int i = 0; i < 10; ++i) {
            GameObject* prop = GameObject::Create("Prop");
            prop->transform()->SetParent(group, false);
            prop->transform()->SetLocalPosition(Vector3{static_cast<float>(i) * 0.8f, 3, 4});
            prop->AddComponent<BoxCollider>()->SetSize(Vector3{0.5f, 0.5f, 0.5f});
        }
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* bone = GameObject::Create("Corpse");
        bone->transform()->SetPosition(Vector3{static_cast<float>(i % 8) - 4, 0.2f, static_cast<float>(i / 8) - 20});
        bone->AddComponent<BoxCollider>()->SetSize(Vector3{0.3f, 0.3f, 0.3f});
        bone->AddComponent<Rigidbody>()->SetMass(4);
    }
    std::vector<Transform*> bones;
    for (int i = 0; i < 16; ++i) {
        GameObject* bone = GameObject::Create("Bone");
        bone->transform()->SetPosition(Vector3{static_cast<float>(i), 1, 20});
        bone->AddComponent<BoxCollider>()->SetSize(Vector3{0.14f, 0.15f, 0.3f});
        bone->AddComponent<Rigidbody>()->SetIsKinematic(true);
        bones.push_back(bone->transform());
    }
    for (int i = 0; i < 150; ++i) engine.Tick(0.02f);  // the corpses settle and sleep
    int frame = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++) * 0.02f;
        for (std::size_t i = 0; i < bones.size(); ++i)
            bones[i]->SetLocalRotation(Quaternion::Euler(0, std::sin(t + static_cast<float>(i)) * 40, 0));
        Physics::SyncTransforms();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SyncTransformsMostlyStill);

}  // namespace
