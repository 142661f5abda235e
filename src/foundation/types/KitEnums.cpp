#include "foundation/types/KitEnums.h"

#include <array>

namespace Vantor {
namespace {
constexpr std::array<std::string_view, 5> kTeamNames = {"None", "Team1", "Team2", "All", "Spectator"};
constexpr std::array<std::string_view, kGameModeCount> kModeNames = {
    "TDM", "FFA", "CTF", "SND", "CP", "GR", "BR", "ELIM", "DM", "KC", "TG", "Tutorial", "ZM"};
}  // namespace

std::string_view TeamName(Team team) {
    const auto i = static_cast<std::size_t>(team);
    return i < kTeamNames.size() ? kTeamNames[i] : std::string_view("None");
}

std::optional<Team> ParseTeam(std::string_view name) {
    for (std::size_t i = 0; i < kTeamNames.size(); ++i)
        if (kTeamNames[i] == name) return static_cast<Team>(i);
    return std::nullopt;
}

std::string_view GameModeName(GameMode mode) {
    const auto i = static_cast<std::size_t>(mode);
    return i < kModeNames.size() ? kModeNames[i] : std::string_view("FFA");
}

std::optional<GameMode> ParseGameMode(std::string_view name) {
    for (std::size_t i = 0; i < kModeNames.size(); ++i)
        if (kModeNames[i] == name) return static_cast<GameMode>(i);
    return std::nullopt;
}

}  // namespace Vantor
