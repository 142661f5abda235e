#include "vehicles/seats/kx_VehicleEvents.h"

namespace Vantor::Runtime::Vehicles {
thread_local kx_Event<> kx_VehicleEvents::onLocalEnterInVehicle("onLocalEnterInVehicle");
}
