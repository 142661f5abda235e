#pragma once
// The map's list of vehicles: shown when the room plays with vehicles ("rWv"), hidden otherwise.

#include <vector>

#include "platform/core/Behaviour.h"

namespace Vantor::Runtime::Vehicles {

class kx_Vehicle;

class zt_VehicleManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<kx_Vehicle>> vehicles;

    void Start() override;
};

}  // namespace Vantor::Runtime::Vehicles
