#pragma once
// A damageable collider of a drivable vehicle: bullets and explosions hand it
// their hit, scaled (explosions five times over by default), and it passes the
// hit to the vehicle's health among its parents.

#include "platform/core/Behaviour.h"
#include "player/health/IVantorDamageable.h"

namespace Vantor::Runtime::Vehicles {

class kx_VehicleHealth;

class kx_VehicleHitBox : public engine::Behaviour, public IVantorDamageable {
public:
    float damageMultiplier = 1;
    float explosionMultiplier = 5;

    void ReceiveDamage(DamageData& damageData) override;
    // The hit's damage as this box scales it.
    static int Scaled(int damage, bool explosion, float damageMultiplier, float explosionMultiplier);

private:
    kx_VehicleHealth* Health();
    engine::Ref<kx_VehicleHealth> health_;
    bool looked_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
