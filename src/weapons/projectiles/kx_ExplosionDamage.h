#pragma once
// An explosion: damages the players within its radius that a ray can reach
// and every other damageable collider around it, falling off linearly with
// distance, shakes the local camera, and goes away after a while.

#include <memory>
#include <optional>
#include <string>

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"
#include "player/camera/ShakerPresent.h"
#include "weapons/projectiles/kx_ExplosionBase.h"

namespace engine {
class Collider;
}

namespace Vantor {

class kx_ExplosionDamage : public kx_ExplosionBase {
public:
    enum class ExplosionType : int { Normal = 0, Shake = 1, Level = 2 };

    ExplosionType explosionType = ExplosionType::Normal;
    bool CheckRootsOnly = false;
    float explosionDamage = 50;
    float explosionRadius = 50;
    float DisappearIn = 3;
    int detectLayers = engine::Layers::DefaultRaycastLayers;
    // Layers searched for bots' hit boxes (tagged "AI") only: the bodies' hit-box layer, which
    // detectLayers leaves out because the players' boxes are reached by the player pass.
    int botLayers = 0;
    ShakerPresent shakerPresent;
    std::string shakerKey = "explosion";
    // A copy of an object pool: it goes off on every activation (dealing damage only when told its shot
    // in that frame) and turns itself off afterwards instead of being destroyed.
    bool pooled = false;

    void InitExplosion(const BulletData& bulletData, std::shared_ptr<VantorPlayer> fromPlayer) override;
    void SetRadius(float radius) override { explosionRadius = radius; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // floor(explosionDamage × (radius − d) / radius), within [0, explosionDamage].
    int FalloffDamage(float distance) const;
    bool ExplosionCanHitTarget(engine::Transform* target, const engine::Vector3& offset,
                               const engine::Vector3& targetPosition, bool rootOnly);
    bool ExplosionCanHitTarget(engine::Transform* target, const engine::Vector3& offset, bool rootOnly);

    const std::optional<BulletData>& cachedData() const { return cachedData_; }
    const std::shared_ptr<VantorPlayer>& creator() const { return creator_; }

private:
    void DoDamagePasses();
    void PlayersPass();
    void CollidersPass();
    int CalculatePlayerDamage(const engine::net::PlayerPtr& player, bool isLocal, float distance);
    bool CreatorIsBot() const { return creator_ && !creator_->isRealPlayer; }
    void DoCameraShake();
    engine::Routine DisappearAfter(float seconds);
    engine::Routine PooledBlast();

    std::optional<BulletData> cachedData_;
    std::shared_ptr<VantorPlayer> creator_;
    engine::RaycastHit hitInfo_;
};

}  // namespace Vantor
