#pragma once
// A pooled bullet: integrates its own flight every physics step, casts a ray
// over the stretch flown since the last check and, on a hit, acts by the tag
// of what it hit (decal, blood, push, damage). Each activation keeps its own
// copy of the shot's record, so a bullet in flight keeps its damage, range and
// shooter position whatever its gun fires next.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"
#include "weapons/projectiles/kx_ProjectileBase.h"

namespace engine {
class TrailRenderer;
}

namespace Vantor {

class kx_Bullet : public kx_ProjectileBase {
    KX_BEHAVIOUR(kx_Bullet)
public:
    static constexpr float kLifeTime = 5;

    bool checkDamageables = false;
    int HittableLayers = engine::Layers::DefaultRaycastLayers;
    engine::Ref<engine::Component> Trail;

    int ActorViewID() const { return m_actorViewID; }

    void InitProjectile(const BulletData& data) override;
    void OnFixedUpdate() override;
    // Back to the pool.
    void Disable();
    // Whether the bullet stops at this hit.
    bool OnHit(const engine::RaycastHit& hit);

    // State, readable by tests and tools.
    const std::optional<BulletData>& bulletData() const { return bulletData_; }
    float totalTraveledDistance = 0;
    int fixedFrame = 0;
    int detectionStep = 1;
    int bulletMask = 0;
    bool hasHit = false;
    engine::Vector3 velocity;

private:
    engine::Routine EndOfLife(std::uint64_t activation);
    void InstanceHitParticle(const engine::RaycastHit& hit, const std::string& poolName, bool check);
    void PlaceBlood(const engine::RaycastHit& hit);
    void DamageBodyPart(const engine::RaycastHit& hit);
    void DamageBot(const engine::RaycastHit& hit);
    void DamageLocalPlayerFromBot(const engine::RaycastHit& hit);
    class DamageData BuildBaseDamageData() const;

    std::optional<BulletData> bulletData_;
    int m_actorViewID = 0;
    engine::Vector3 dir_;
    float distanceSinceLastCheck_ = 0;
    engine::Vector3 newPos_;
    engine::Vector3 oldPos_;
    engine::Vector3 direction_;
    engine::Vector3 gravity_;
    float bulletRange_ = 0;
    float timeStep_ = 0;
    bool realisticBallistics_ = true;
    int localLayer_ = -2;
    std::uint64_t activation_ = 0;
};

}  // namespace Vantor
