#pragma once
// A vehicle's health: what it starts with and what it has left. Hits reach it
// through the vehicle's "VehicleRpc" damage call on every machine.

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"

namespace Vantor::Runtime::Vehicles {

class kx_VehicleHealth : public kx_Behaviour {
    KX_BEHAVIOUR(kx_VehicleHealth)
public:
    int vehicleHealth = 1000;
    float CurrentHealth = 1000;

    void Awake() override;
    // A damage record in its network form; a malformed one is logged and ignored.
    void OnReceiveDamage(const engine::net::NetHashtable& data);
    // Sets the health a newcomer was told (a non-finite value is refused).
    void SetHealth(float health);
};

}  // namespace Vantor::Runtime::Vehicles
