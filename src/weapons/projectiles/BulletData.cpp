/*
 * Fills a projectile's record from a damage record and draws its random spread.
 */
#include "weapons/projectiles/BulletData.h"

#include "platform/math/Random.h"
#include "player/health/DamageData.h"

namespace Vantor {

// The damage record's Direction holds the shooter's position, so it goes into Position; kx_Bullet
// copies it back the same way.
BulletData::BulletData(const DamageData& damage)
    : Damage(static_cast<float>(damage.Damage)),
      Position(damage.Direction),
      WeaponID(damage.GunID),
      ActorViewID(damage.ActorViewID),
      VantorActor(damage.VantorActor) {}

BulletData& BulletData::SetInaccuracity(float spreadBase, float maxSpread) {
    const float r1 = engine::Random::Range(-maxSpread, maxSpread);
    const float r2 = engine::Random::Range(-maxSpread, maxSpread);
    // With maxSpread 2 and spreadBase 0.5, x and y each fall between -1 and 1. The fixed 1 points
    // forward.
    Inaccuracity = engine::Vector3(r1 * spreadBase, r2 * spreadBase, 1);
    return *this;
}

}  // namespace Vantor
