#pragma once
// The health of a vehicle without seats or driver: hits travel as the
// "VehicleRpc" damage call to everyone like a drivable vehicle's; below half
// the smoke shows, and below 1 the wreck falls (a rigid body is added), its
// destroy effect shows and it is gone 4 s later. It never comes back.

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"
#include "player/health/IVantorDamageable.h"

namespace engine {
class ParticleSystem;
}

namespace Vantor::Runtime::Vehicles {

class kx_AIVehicleHealth : public kx_Behaviour, public IVantorDamageable {
    KX_BEHAVIOUR(kx_AIVehicleHealth)
public:
    static constexpr float kRemoveAfter = 4;

    int vehicleHealth = 100;
    int maxBulletDamage = 5;
    engine::Ref<engine::ParticleSystem> damageParticle, destroyParticle;
    float CurrentHealth = 100;

    void Awake() override;
    void ReceiveDamage(DamageData& damageData) override;
    void OnReceiveDamage(const engine::net::NetHashtable& data);
    void OnVehicleDestroyed();
    bool isDestroyed() const { return destroyed_; }

private:
    bool destroyed_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
