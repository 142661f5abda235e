#pragma once
// A tank shell: a physics body that explodes at its first accepted contact
// (the shooter's own shell passes the shooter's body, a network copy passes
// whatever it touches in its first 5 ms) and is gone after 5 s without one.

#include <string>

#include "weapons/projectiles/kx_ProjectileBase.h"

namespace Vantor::Runtime::Misc {
class kx_ParticleFader;
}

namespace Vantor::Runtime::Vehicles {

class kx_TankProjectile : public kx_ProjectileBase {
    KX_BEHAVIOUR(kx_TankProjectile)
public:
    static constexpr float kLifetime = 5;
    static constexpr float kCopyGrace = 0.005f;

    std::string explosionTemplate;
    engine::Ref<Misc::kx_ParticleFader> trailFader;
    bool detecting = true;
    float instanceTime = 0;

    void Awake() override;
    void InitProjectile(const BulletData& data) override;
    void OnCollisionEnter(const engine::Collision& collision) override { OnHit(collision); }
    void OnHit(const engine::Collision& collision);
    void Dispose();
    const BulletData* Record() const { return hasRecord_ ? &record_ : nullptr; }

private:
    BulletData record_;
    bool hasRecord_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
