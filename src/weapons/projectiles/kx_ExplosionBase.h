#pragma once
// An explosion that a projectile creates: told its shot's record and who
// caused it, and its radius, before it starts.

#include <memory>

#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "weapons/projectiles/BulletData.h"

namespace Vantor {

class kx_ExplosionBase : public kx_NetworkHelper {
public:
    virtual void InitExplosion(const BulletData& bulletData, std::shared_ptr<VantorPlayer> fromPlayer) = 0;
    virtual void SetRadius(float radius) = 0;
};

}  // namespace Vantor
