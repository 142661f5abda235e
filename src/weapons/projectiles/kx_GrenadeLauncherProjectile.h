#pragma once
// A launcher grenade: a physics body pushed out of the launcher that
// explodes at its first accepted contact.

#include <string>

#include "weapons/projectiles/kx_ProjectileBase.h"

namespace engine {
class Rigidbody;
class TrailRenderer;
}

namespace Vantor {

class kx_GrenadeLauncherProjectile : public kx_ProjectileBase {
    KX_BEHAVIOUR(kx_GrenadeLauncherProjectile)
public:
    std::string explosionPrefab;  // template
    bool Pooled = false;          // deactivated instead of destroyed
    engine::Ref<engine::TrailRenderer> trailRenderer;
    float ExplosionRadius = 10;
    bool detecting = true;
    float instanceTime = 0;

    void OnEnable() override;
    void InitProjectile(const BulletData& data) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    const BulletData& bulletData() const { return bulletData_; }

private:
    engine::Rigidbody* Body();
    BulletData bulletData_;
    engine::Ref<engine::Rigidbody> m_rigidbody;
};

}  // namespace Vantor
