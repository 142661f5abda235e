#pragma once
// The body's hit box: scales the damage by its multiplier, marks head shots
// (and only head shots) and passes the hit to the body's health.

#include "player/health/kx_HitBoxBase.h"

namespace Vantor {

class kx_HitBox : public kx_HitBoxBase {
public:
    void ReceiveDamage(DamageData& damageData) override;
};

}  // namespace Vantor
