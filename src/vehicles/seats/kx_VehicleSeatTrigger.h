#pragma once
// An enter trigger of a vehicle: a volume the local player's body stands in,
// or a target of the local player's camera ray. Driver triggers talk to the
// vehicle manager, passenger and area triggers to the seats.

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace Vantor::Runtime::Vehicles {

class kx_VehicleManager;
class kx_VehicleTriggersManager;

class kx_VehicleSeatTrigger : public engine::Behaviour {
public:
    enum class TriggerTarget : std::int32_t { Driver = 0, Passenger = 1, Area = 2 };

    TriggerTarget seatTarget = TriggerTarget::Passenger;
    int seatID = 0;
    bool rayDetection = false;
    engine::Ref<kx_VehicleTriggersManager> triggerManager;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void SetTrigger(bool enable);
    void SetActive(bool active, bool fromArea);
    void ActiveRayDetection(bool active);
    void OnCameraRay(bool enter);
    bool isCameraOver() const { return isCameraOver_; }
    kx_VehicleManager* Manager();

private:
    // The player's collider is still inside this trigger's box.
    bool StillHolds(const engine::Collider& other) const;

    std::uint8_t objectID = 0;
    bool isCameraOver_ = false;
    bool nameSetup = false;
    engine::Ref<kx_VehicleManager> manager_;
};

}  // namespace Vantor::Runtime::Vehicles
