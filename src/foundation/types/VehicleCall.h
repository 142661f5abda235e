#pragma once
// The kinds of the vehicles' remote call ("VehicleRpc"), also used by the
// destructible items' own call for their damage.

#include <cstdint>

namespace Vantor::Internal::Vehicles {

enum class VehicleCall : std::int32_t { DriverState = 0, VehicleInit = 1, SeatChange = 2, VehicleDamage = 3 };

// True for the four known kinds.
inline constexpr bool IsVehicleCall(std::int32_t value) { return value >= 0 && value <= 3; }

}  // namespace Vantor::Internal::Vehicles
