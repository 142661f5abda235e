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

    VANTOR_FIELDS(GameModeSettings, ModeName, gameMode, allowOfflineMode, isEnabled, supportBots, AutoTeamSelection,
                  RequiredPlayersToStart, audioClip, onRoundStartedSpawn, onPlayerDie, RoundModeAllowed, GoalName,
                  allowedPickupWeapons, supportSpectator, supportVehicle, maxPlayers, GameGoalsOptions, CameraViewType,
                  timeLimits)
};

}  // namespace Vantor
