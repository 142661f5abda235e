#pragma once
// The parameters of one fired projectile, built by the shooter before each
// shot and read by the projectile that flies.

#include <memory>
#include <string>

#include "foundation/net/VantorPlayer.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class DamageData;

class BulletData {
public:
    std::string WeaponName;
    float Damage = 0;
    engine::Vector3 Position;      // the shooter's position at the shot
    float ImpactForce = 0;
    engine::Vector3 Inaccuracity;  // velocity offset in the projectile's own axes
    float Speed = 0;
    float Range = 0;
    float DropFactor = 0;
    int WeaponID = 0;
    bool isNetwork = false;        // a visual copy of a remote shot: never deals damage
    bool IsLocalPlayer = false;
    int ActorViewID = 0;
    std::shared_ptr<VantorPlayer> VantorActor;

    BulletData() = default;
    // A secondary projectile's record from a damage record (a destroyed vehicle's blast).
    explicit BulletData(const DamageData& damage);

    // Inaccuracity = (r1 × spreadBase, r2 × spreadBase, 1), r1 and r2 drawn
    // independently from [-maxSpread, maxSpread]. Returns this record.
    BulletData& SetInaccuracity(float spreadBase, float maxSpread);
};

}  // namespace Vantor
