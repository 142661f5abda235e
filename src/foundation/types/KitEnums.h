#pragma once
// The small enumerations every part of the kit shares, with the member names
// under which Team and GameMode travel in room and player properties.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor {

enum class Team : std::int32_t { None = 0, Team1 = 1, Team2 = 2, All = 3, Spectator = 4 };

enum class GameMode : std::int32_t {
    TDM = 0, FFA = 1, CTF = 2, SND = 3, CP = 4, GR = 5, BR = 6, ELIM = 7, DM = 8, KC = 9, TG = 10, Tutorial = 11, ZM = 12
};
constexpr int kGameModeCount = 13;

enum class MatchState : std::int32_t { Starting = 0, Playing = 1, Waiting = 2, Finishing = 3 };

enum class PlayerState : std::uint8_t {
    Idle = 0, Walking = 1, Running = 2, Crouching = 3, Jumping = 4, Climbing = 5, Sliding = 6, Dropping = 7,
    Gliding = 8, InVehicle = 9, Stealth = 10, Proning = 11, JettPack = 12
};

enum class PlayerClass : std::int32_t { Assault = 0, Recon = 1, Support = 2, Engineer = 3 };

enum class GunType : std::int32_t {
    Shotgun = 0, Machinegun = 1, Sniper = 2, Pistol = 3, Burst = 4, Grenade = 5, Knife = 6, Launcher = 7, Aid = 8
};

enum class RoundStyle : std::int32_t { Rounds = 0, OneMacht = 1, RoundsOneMatch = 2 };

// Type ids of the enumerations that travel as NetEnum values (instantiation data).
constexpr std::uint16_t kTeamNetTypeId = 1;
constexpr std::uint16_t kDamageCauseNetTypeId = 2;
constexpr std::uint16_t kGunTypeNetTypeId = 3;
constexpr std::uint16_t kMatchStateNetTypeId = 4;

std::string_view TeamName(Team team);
// The member with exactly that name.
std::optional<Team> ParseTeam(std::string_view name);

std::string_view GameModeName(GameMode mode);
// The member with exactly that name, compared over all members in declaration order.
std::optional<GameMode> ParseGameMode(std::string_view name);

}  // namespace Vantor
