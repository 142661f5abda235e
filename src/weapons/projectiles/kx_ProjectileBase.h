#pragma once
// Anything a weapon sends flying: takes the shot's record when it is launched.

#include "foundation/update/kx_Behaviour.h"
#include "weapons/projectiles/BulletData.h"

namespace Vantor {

class kx_ProjectileBase : public kx_Behaviour {
public:
    virtual void InitProjectile(const BulletData& data) = 0;
};

}  // namespace Vantor
