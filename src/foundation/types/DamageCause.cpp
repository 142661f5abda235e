/*
 * Turns damage causes into names and raw numbers into checked causes.
 */
#include "foundation/types/DamageCause.h"

namespace Vantor {

std::string_view DamageCauseName(DamageCause cause) {
    switch (cause) {
        case DamageCause::Player: return "Player";
        case DamageCause::Bot: return "Bot";
        case DamageCause::Explosion: return "Explosion";
        case DamageCause::FallDamage: return "FallDamage";
        case DamageCause::Self: return "Self";
        case DamageCause::Map: return "Map";
        case DamageCause::Fire: return "Fire";
        case DamageCause::Vehicle: return "Vehicle";
    }
    // Reached when the enumeration holds a number that names no member.
    return {};
}

std::optional<DamageCause> DamageCauseFromInt(std::int32_t value) {
    // The gap at 2 needs its own test: 3 becomes Explosion, -1 gives nothing.
    if (value < 0 || value > 8 || value == 2) return std::nullopt;
    return static_cast<DamageCause>(value);
}

}  // namespace Vantor
