#include "vehicles/seats/kx_VehicleEvents.h"

namespace Vantor::Runtime::Vehicles {
thread_local kx_Event<kx_VehicleManager*> kx_VehicleEvents::onLocalEnterInVehicle("onLocalEnterInVehicle");
thread_local kx_Event<kx_VehicleManager*> kx_VehicleEvents::onLocalExitInVehicle("onLocalExitInVehicle");
}  // namespace Vantor::Runtime::Vehicles
