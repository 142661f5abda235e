#pragma once
// A bot's gun hand as the brain and the reference hub see it.

#include "foundation/net/kx_NetworkHelper.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_AIShooterAttackBase : public kx_NetworkHelper {
public:
    enum class FireReason : int { Normal = 0, OnMove = 1, Forced = 2 };

    virtual bool IsFiring() const = 0;
    virtual void SetIsFiring(bool firing) = 0;
    // One attack attempt (master).
    virtual void Fire(FireReason reason) = 0;
    virtual void OnDeath() = 0;
    virtual engine::Vector3 GetFirePosition() = 0;
};

}  // namespace Vantor
