/*
 * Translates enumeration members to text and back through tables indexed by the member's number.
 * NameIn indexes a table and ParseIn searches it; the public functions pick the table and the
 * fallback.
 */
#include "foundation/types/KitEnums.h"
#include "foundation/types/GunTypeName.h"

#include <array>

namespace Vantor {
namespace {
// Entry order must follow the enumeration's numbers: Team::All is 3 and reads the fourth entry.
constexpr std::array<std::string_view, 5> kTeamNames = {"None", "Team1", "Team2", "All", "Spectator"};
constexpr std::array<std::string_view, kGameModeCount> kModeNames = {
    "TDM", "FFA", "CTF", "SND", "CP", "GR", "BR", "ELIM", "DM", "KC", "TG", "Tutorial", "ZM"};
constexpr std::array<std::string_view, 9> kGunTypeNames = {"Shotgun", "Machinegun", "Sniper", "Pistol", "Burst",
                                                           "Grenade", "Knife",      "Launcher", "Aid"};

template <class E, std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value, std::string_view fallback) {
    // A negative value becomes a huge index here, so the single upper-bound test rejects it too.
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : fallback;
}

template <class E, std::size_t N>
std::optional<E> ParseIn(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}
}  // namespace

std::string_view TeamName(Team team) { return NameIn(kTeamNames, team, "None"); }
std::optional<Team> ParseTeam(std::string_view name) { return ParseIn<Team>(kTeamNames, name); }
// An unknown mode reads as "FFA", whereas ParseGameMode returns nothing for unknown text.
std::string_view GameModeName(GameMode mode) { return NameIn(kModeNames, mode, "FFA"); }
std::optional<GameMode> ParseGameMode(std::string_view name) { return ParseIn<GameMode>(kModeNames, name); }
std::string_view GunTypeName(GunType type) { return NameIn(kGunTypeNames, type, ""); }

}  // namespace Vantor
