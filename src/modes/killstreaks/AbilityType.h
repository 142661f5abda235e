#pragma once
// The kill-streak abilities by id (the id travels in event 109 as a 32-bit integer).

#include <optional>
#include <string>

namespace Vantor::Addon::KillStreak {

enum class AbilityType : int {
    UAV = 0,
    MissileGust = 1,
    Helicopter = 2,
    GroundDrone = 3,
    AirDrone = 4,
    CruiseMissile = 5,
    SentryGun = 6,
    PrecisionAirstrike = 7,
    TacticalNuke = 8,
};

// "UAV", "MissileGust", ...; the number itself for an id outside the list.
std::string AbilityTypeName(AbilityType type);
// The ability of a received id, or none outside the list.
std::optional<AbilityType> AbilityTypeFromId(int id);

}  // namespace Vantor::Addon::KillStreak
