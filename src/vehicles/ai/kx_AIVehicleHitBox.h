#pragma once
// A damageable collider of a vehicle without seats: scales the hit as a
// drivable vehicle's hit box does and hands it to the health among its parents.

#include "platform/core/Behaviour.h"
#include "player/health/IVantorDamageable.h"

namespace Vantor::Runtime::Vehicles {

class kx_AIVehicleHealth;

class kx_AIVehicleHitBox : public engine::Behaviour, public IVantorDamageable {
public:
    float damageMultiplier = 1;
    float explosionMultiplier = 5;

    void ReceiveDamage(DamageData& damageData) override;

private:
    engine::Ref<kx_AIVehicleHealth> health_;
    bool looked_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
