#pragma once
// The remote call of a destructible item ("ItemRpc"): items send and handle
// damage only; other call types and malformed calls are ignored.

#include <cstdint>

#include "foundation/types/VehicleCall.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class zt_ItemHealth;

class zt_ItemManager : public kx_Behaviour {
    KX_BEHAVIOUR(zt_ItemManager)
public:
    using VehicleCall = Internal::Vehicles::VehicleCall;
    static constexpr const char* VEHICLE_RPC_NAME = "ItemRpc";

    engine::Ref<zt_ItemHealth> VehicleHealth;

    void Awake() override;
    void ItemRpc(int callType, const engine::net::NetHashtable& data);
};

}  // namespace Vantor
