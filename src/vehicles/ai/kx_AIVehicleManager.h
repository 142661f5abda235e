#pragma once
// The remote call of a vehicle without seats: "VehicleRpc" carries only its
// damage (from the sender's own player, or from the master for a bot or room
// object), applied on every machine.

#include <cstdint>

#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"
#include "platform/net/NetworkView.h"

namespace Vantor::Runtime::Vehicles {

class kx_AIVehicleHealth;

class kx_AIVehicleManager : public kx_Behaviour {
    KX_BEHAVIOUR(kx_AIVehicleManager)
public:
    static constexpr const char* VEHICLE_RPC_NAME = "VehicleRpc";
    engine::Ref<kx_AIVehicleHealth> VehicleHealth;

    void Awake() override;
    void VehicleRpc(std::int32_t callType, const engine::net::NetHashtable& data, const engine::net::MessageInfo& info);
};

}  // namespace Vantor::Runtime::Vehicles
