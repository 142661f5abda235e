#pragma once
// Events of the vehicles that other subsystems hear: the local player got
// into or out of a vehicle (the driver seat or a passenger seat).

#include "foundation/events/kx_Event.h"

namespace Vantor::Runtime::Vehicles {

class kx_VehicleManager;

class kx_VehicleEvents {
public:
    static thread_local kx_Event<kx_VehicleManager*> onLocalEnterInVehicle;
    static thread_local kx_Event<kx_VehicleManager*> onLocalExitInVehicle;

    static void DispatchLocalEnterInVehicle(kx_VehicleManager* vehicle) {
        if (onLocalEnterInVehicle.HasListeners()) onLocalEnterInVehicle.Raise(vehicle);
    }
    static void DispatchLocalExitVehicle(kx_VehicleManager* vehicle) {
        if (onLocalExitInVehicle.HasListeners()) onLocalExitInVehicle.Raise(vehicle);
    }
};

}  // namespace Vantor::Runtime::Vehicles
