#pragma once
// A thrown grenade, molotov or smoke grenade: a physics body that goes off
// on its fuse or at its first contact and leaves its explosion behind.

#include <string>

#include "weapons/projectiles/kx_ProjectileBase.h"

namespace engine {
class Rigidbody;
class TrailRenderer;
}

namespace Vantor {

class kx_Projectile : public kx_ProjectileBase {
    KX_BEHAVIOUR(kx_Projectile)
public:
    enum class ProjectileType : int { Grenade = 0, Molotov = 1, Smoke = 2 };
    enum class ExplosionMethod : int { Timer = 0, OnCollision = 1 };

    ProjectileType m_Type = ProjectileType::Grenade;
    ExplosionMethod explosionMethod = ExplosionMethod::Timer;
    int TimeToExploit = 10;   // fuse in whole seconds
    std::string explosion;    // template created where it goes off
    engine::Ref<engine::TrailRenderer> trailRenderer;
    float speed = 75;
    engine::Vector3 velocity;
    engine::Vector3 direction;
    float impactForce = 0;
    float damage = 0;
    engine::Ref<engine::Rigidbody> m_rigidBody;

    int ID() const { return bulletData_.WeaponID; }
    const std::string& mName() const { return bulletData_.WeaponName; }
    bool isNetwork() const { return bulletData_.isNetwork; }
    const BulletData& bulletData() const { return bulletData_; }

    void Awake() override;
    void InitProjectile(const BulletData& data) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // One tick of the fuse.
    void Counter();

private:
    void InitExplosionOf(engine::GameObject* copy);
    BulletData bulletData_;
    bool exploded_ = false;
};

}  // namespace Vantor
