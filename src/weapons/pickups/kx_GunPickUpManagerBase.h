#pragma once
// The scene's pickup manager as pickups and the gun manager see it: sends a
// collection and a drop to every machine.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/net/kx_NetworkHelper.h"
#include "platform/math/Vector3.h"
#include "weapons/pickups/kx_GunPickUpBase.h"

namespace Vantor {

class kx_GunPickUpManagerBase : public kx_NetworkHelper {
public:
    struct ThrowData {
        std::int32_t GunID = 0;
        engine::Vector3 Origin;
        engine::Vector3 Direction;
        std::vector<std::int32_t> Data;  // [spare, bullets in the magazine]
        bool AutoDestroy = false;
    };
    struct PickUpData {
        std::string Identifier;  // the pickup object's name
        std::int32_t GunID = 0;
        AmmoInformation Ammunition;
    };

    // The scene's manager (searched once and cached), or null.
    static kx_GunPickUpManagerBase* Instance();

    // The pickup whose volume the local player entered last.
    kx_GunPickUpBase* LastTrigger() const { return lastTrigger_.get(); }
    void SetLastTrigger(kx_GunPickUpBase* pickup) { lastTrigger_ = pickup; }

    virtual void ThrowGun(const ThrowData& throwData) = 0;
    virtual void SendPickUp(const PickUpData& pickUpData) = 0;

private:
    engine::Ref<kx_GunPickUpBase> lastTrigger_;
};

}  // namespace Vantor
