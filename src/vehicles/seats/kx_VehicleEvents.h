#pragma once
// Events of the vehicles that other subsystems hear.

#include "foundation/events/kx_Event.h"

namespace Vantor::Runtime::Vehicles {

class kx_VehicleEvents {
public:
    // The local player entered a vehicle.
    static thread_local kx_Event<> onLocalEnterInVehicle;
};

}  // namespace Vantor::Runtime::Vehicles
