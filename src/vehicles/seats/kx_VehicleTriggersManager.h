#pragma once
// Switches a vehicle's seat triggers on and off (the area trigger stays as it is).

#include <vector>

#include "platform/core/Behaviour.h"

namespace Vantor::Runtime::Vehicles {

class kx_VehicleSeatTrigger;

class kx_VehicleTriggersManager : public engine::Behaviour {
public:
    engine::Ref<kx_VehicleSeatTrigger> areaTrigger;

    void SetActive(bool active, bool fromArea);
    const std::vector<engine::Ref<kx_VehicleSeatTrigger>>& Triggers();

private:
    std::vector<engine::Ref<kx_VehicleSeatTrigger>> triggers_;
    bool collected_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
