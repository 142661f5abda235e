#pragma once
// Who drives a vehicle as this machine sees it, and what the local player is to it.

#include <cstdint>

#include "foundation/types/VehicleCall.h"

namespace Vantor::Internal::Vehicles {

enum class VehicleState : std::int32_t { Idle = 0, UseByLocal = 1, UseByRemote = 2 };

enum class LocalVehicleState : std::int32_t { Idle = 0, PlayerInTrigger = 1, PlayerIn = 2, PlayerInPassenger = 3 };

}  // namespace Vantor::Internal::Vehicles
