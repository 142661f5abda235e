#pragma once
// What caused a hit. The value 2 is not used.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Vantor {

enum class DamageCause : std::int32_t {
    Player = 0, Bot = 1, Explosion = 3, FallDamage = 4, Self = 5, Map = 6, Fire = 7, Vehicle = 8
};

// The member name ("FallDamage"), empty for a value that names no member.
std::string_view DamageCauseName(DamageCause cause);
// The member of that number, or nothing (2 and values past 8 name none).
std::optional<DamageCause> DamageCauseFromInt(std::int32_t value);

}  // namespace Vantor
