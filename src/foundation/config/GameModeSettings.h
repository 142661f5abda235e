#pragma once
// A game mode's description in the game data.

#include <string>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

class GameModeSettings {
public:
    enum class OnRoundStartedSpawn : int { SpawnAfterSelectTeam = 0, WaitUntilRoundFinish = 1 };
    enum class OnPlayerDie : int { SpawnAfterDelay = 0, SpawnAfterRoundFinish = 1 };
    enum class RoundModeAllowedOptions : int {
        AllowBoth = 0, RoundModeOnly = 1, SingleRoundOnly = 2, OneRoundOfMultipleRoundsOnly = 3
    };

    std::string ModeName;
    GameMode gameMode = GameMode::TDM;
    bool allowOfflineMode = false;
    bool isEnabled = true;
    bool supportBots = false;
    bool AutoTeamSelection = false;
    int RequiredPlayersToStart = 1;
    std::string audioClip;  // clip name
    OnRoundStartedSpawn onRoundStartedSpawn = OnRoundStartedSpawn::SpawnAfterSelectTeam;
    OnPlayerDie onPlayerDie = OnPlayerDie::SpawnAfterDelay;
    RoundModeAllowedOptions RoundModeAllowed = RoundModeAllowedOptions::AllowBoth;
    std::string GoalName = "Kills";
    bool allowedPickupWeapons = true;
    bool supportSpectator = false;
    bool supportVehicle = false;
    std::vector<int> maxPlayers = {6, 2, 4, 8};
    std::vector<int> GameGoalsOptions = {50, 100, 150, 200};
    std::vector<std::string> CameraViewType = {"FPP", "TPP"};
    std::vector<int> timeLimits = {900, 600, 1200, 300};

    // The middle entry of the time limits (the later of the two middle ones for an even count).
    int GetAverageTime() const { return timeLimits.empty() ? 0 : timeLimits[timeLimits.size() / 2]; }
    // The middle goal option; 0 without options.
    int GetAverageGoal() const { return GameGoalsOptions.empty() ? 0 : GameGoalsOptions[GameGoalsOptions.size() / 2]; }
    // The goal option at goalID, the last one at or past the end (and below 0); 0 without options.
    int GetGoalValue(int goalID) const {
        if (GameGoalsOptions.empty()) return 0;
        if (goalID < 0 || static_cast<std::size_t>(goalID) >= GameGoalsOptions.size()) return GameGoalsOptions.back();
        return GameGoalsOptions[static_cast<std::size_t>(goalID)];
    }
    bool HasForcedRoundMode() const { return RoundModeAllowed != RoundModeAllowedOptions::AllowBoth; }
    RoundStyle GetAllowedRoundMode() const {
        return RoundModeAllowed == RoundModeAllowedOptions::RoundModeOnly ? RoundStyle::Rounds : RoundStyle::OneMacht;
    }

    VANTOR_FIELDS(GameModeSettings, ModeName, gameMode, allowOfflineMode, isEnabled, supportBots, AutoTeamSelection,
                  RequiredPlayersToStart, audioClip, onRoundStartedSpawn, onPlayerDie, RoundModeAllowed, GoalName,
                  allowedPickupWeapons, supportSpectator, supportVehicle, maxPlayers, GameGoalsOptions, CameraViewType,
                  timeLimits)
};

}  // namespace Vantor
