#pragma once
// The scene's weapon pickup manager: owns custom event 113, which carries a
// collection ("type" 0: every machine removes the pickup, the collector's
// gun manager takes the weapon) and a drop ("type" 1: every machine creates
// the same pickup, thrown from the same point, named alike everywhere).

#include "platform/net/NetValue.h"
#include "weapons/pickups/kx_GunPickUpManagerBase.h"

namespace Vantor {

class kx_GunPickUpManager : public kx_GunPickUpManagerBase {
public:
    float ForceImpulse = 350;

    void OnEnable() override;
    void OnDisable() override;

    void ThrowGun(const ThrowData& throwData) override;
    void SendPickUp(const PickUpData& pickUpData) override;
    // Event 113 as it arrives; malformed messages are logged and ignored.
    void OnNetworkCall(const engine::net::NetHashtable& data, std::int32_t sender);

private:
    void NetworkPickUp(const engine::net::NetHashtable& data, std::int32_t sender);
    void NetworkThrow(const engine::net::NetHashtable& data, std::int32_t sender);
    std::uint64_t callback_ = 0;
};

}  // namespace Vantor
