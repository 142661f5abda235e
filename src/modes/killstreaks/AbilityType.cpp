/*
 * Converts ability ids to names and checks received integers before they become enum values.
 */
#include "modes/killstreaks/AbilityType.h"

#include <array>

namespace Vantor::Addon::KillStreak {

namespace {
// Indexed by the enum's value, so the order must follow AbilityType and a new ability needs its
// name here.
constexpr std::array<const char*, 9> kNames = {"UAV",         "MissileGust", "Helicopter",
                                               "GroundDrone", "AirDrone",    "CruiseMissile",
                                               "SentryGun",   "PrecisionAirstrike", "TacticalNuke"};
}

std::string AbilityTypeName(AbilityType type) {
    const int id = static_cast<int>(type);
    if (id < 0 || id >= static_cast<int>(kNames.size())) return std::to_string(id);
    return kNames[static_cast<std::size_t>(id)];
}

std::optional<AbilityType> AbilityTypeFromId(int id) {
    // The table's size is the limit: 8 is accepted, 9 and -1 are not.
    if (id < 0 || id >= static_cast<int>(kNames.size())) return std::nullopt;
    return static_cast<AbilityType>(id);
}

}  // namespace Vantor::Addon::KillStreak
