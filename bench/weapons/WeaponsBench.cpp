// Weapon costs on one client with real physics: a physics step of 1,000
// pooled bullets flying over 2,000 boxes (the check ray every step and every
// other step), and one explosion among 16 players and 200 damageable
// colliders.

#include <benchmark/benchmark.h>

#include <cmath>

#include "content/weapons/WeaponContent.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/pool/kx_ObjectPooling.h"
#include "foundation/update/kx_UpdateManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "player/health/DamageData.h"
#include "player/health/IVantorDamageable.h"
#include "weapons/projectiles/kx_Bullet.h"
#include "weapons/projectiles/kx_ExplosionDamage.h"

using namespace engine;
using namespace Vantor;

namespace {

// Measures bullets in flight and a single blast, each in its own engine with real colliders. The
// bullet benchmark sets up the update manager, the templates and then the pool, lays out boxes,
// and steps the engine while bullets launched from the pool fly. The explosion benchmark builds
// bodies and crates whose colliders carry a Sink, then creates, ticks and destroys one explosion
// per iteration. Setup and the first tick come before the timed loop in both.
class Sink : public Behaviour, public IVantorDamageable {
public:
    // Damage is only added up and nothing dies, so every blast meets the same targets.
    void ReceiveDamage(DamageData& d) override { total += d.Damage; }
    long total = 0;
};

void Boxes(int count, float spacing, float y) {
    // The root is cut to a whole number: 2,000 boxes give rows of 44, with 20 left for a last,
    // partly filled row. With spacing 3, box 50 lands at x = 18, z = 3.
    const int side = static_cast<int>(std::sqrt(static_cast<float>(count)));
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("Box");
        go->SetTag("Concrete");
        go->transform()->SetPosition({static_cast<float>(i % side) * spacing, y, static_cast<float>(i / side) * spacing});
        go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    }
}

void BM_PooledBulletsStep(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    kx_GameData::Instance()->BulletHitDetectionStep = static_cast<int>(state.range(0));
    GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
    content::weapons::RegisterTemplates();
    // The pool holds as many bullets as one launch uses. It names the "Bullet" template, so the
    // templates are registered before it.
    std::vector<kx_ObjectPooling::PreRegister> pools = {{"bullet", "Bullet", 1000}};
    GameObject::Create("Object Pooling")->AddComponent<kx_ObjectPooling>(std::move(pools));
    Boxes(2000, 3, 0);
    engine.Tick(0.02f);
    BulletData shot;
    shot.Speed = 30;
    shot.Inaccuracity = Vector3(0, 0, 1);
    auto launch = [&] {
        for (int i = 0; i < 1000; ++i) {
            // Rows of 40 at 3.3 m spacing, 25 rows deep, start 20 up, far above the box tops at
            // 0.5. The direction sinks only slightly.
            const Vector3 from(static_cast<float>(i % 40) * 3.3f, 20, static_cast<float>(i / 40) * 3.3f);
            GameObject* b = kx_ObjectPoolingBase::Instance()->Instantiate("bullet", from,
                                                                          Quaternion::LookRotation({0.3f, -0.05f, 1}));
            b->GetComponent<kx_Bullet>()->InitProjectile(shot);
        }
    };
    launch();
    int steps = 0;
    for (auto _ : state) {
        // Ticking by exactly the fixed step makes one iteration stand for one physics step.
        engine.Tick(Time::fixedDeltaTime());
        // Every 100 steps all bullets are launched again to keep the load up. The clock is paused,
        // so the cost of taking them from the pool is left out.
        if (++steps % 100 == 0) {
            state.PauseTiming();
            launch();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PooledBulletsStep)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ExplosionAmongBodies(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
    content::weapons::RegisterTemplates();
    for (int i = 0; i < 16; ++i) {
        auto* bot = GameObject::Create("BOT " + std::to_string(i));
        // A 4 x 4 grid 3 m apart, centred on the blast: x and z run from -4.5 to 4.5.
        bot->transform()->SetPosition({static_cast<float>(i % 4) * 3 - 4.5f, 0, static_cast<float>(i / 4) * 3 - 4.5f});
        // Ten boxes 0.2 high, stacked 0.2 apart, form a column per body. That makes 160 colliders,
        // and the 40 crates bring the total to 200.
        for (int part = 0; part < 10; ++part) {
            auto* bone = GameObject::Create("Bone");
            bone->SetTag("AI");
            bone->transform()->SetParent(bot->transform(), false);
            bone->transform()->SetLocalPosition({0, 0.2f * static_cast<float>(part), 0});
            bone->AddComponent<BoxCollider>()->SetSize({0.3f, 0.2f, 0.3f});
            bone->AddComponent<Sink>();
        }
    }
    for (int i = 0; i < 40; ++i) {
        auto* crate = GameObject::Create("Crate");
        crate->SetTag("Wood");
        crate->transform()->SetPosition({static_cast<float>(i % 8) * 2 - 8, 0.5f, static_cast<float>(i / 8) * 2 + 8});
        crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        crate->AddComponent<Sink>();
    }
    engine.Tick(0.02f);
    BulletData record;
    record.WeaponID = 3;
    for (auto _ : state) {
        GameObject* go = Templates::Instantiate("Grenade Explosion", {0, 0.3f, 0}, Quaternion::identity());
        auto* blast = go->GetComponent<kx_ExplosionDamage>();
        // The farthest crate centre is about 18 m away, so a radius of 30 reaches every target. It
        // is set before the tick in which the damage is dealt.
        blast->explosionRadius = 30;
        blast->InitExplosion(record, nullptr);
        engine.Tick(0.001f);  // the explosion starts and deals its damage
        state.PauseTiming();
        // The explosion is removed at once and off the clock, so explosions do not pile up from
        // one iteration to the next.
        DestroyImmediate(go);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExplosionAmongBodies)->Unit(benchmark::kMicrosecond);

}  // namespace


