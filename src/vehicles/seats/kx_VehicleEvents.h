#pragma once
// Events of the vehicles that other subsystems hear: the local player got
// into or out of a vehicle (the driver seat or a passenger seat). The same
// facts reach the event bus for the folders below the vehicles (the HUD's
// ammunition warning hides itself; a death zone asks whether a vehicle's
// body carries the local player).

#include "foundation/events/kx_Event.h"

namespace Vantor::Runtime::Vehicles {

class kx_VehicleManager;

class kx_VehicleEvents {
public:
    static thread_local kx_Event<kx_VehicleManager*> onLocalEnterInVehicle;
    static thread_local kx_Event<kx_VehicleManager*> onLocalExitInVehicle;

    static void DispatchLocalEnterInVehicle(kx_VehicleManager* vehicle);
    static void DispatchLocalExitVehicle(kx_VehicleManager* vehicle);
};

}  // namespace Vantor::Runtime::Vehicles
