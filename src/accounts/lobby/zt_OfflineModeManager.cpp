/*
 * Chooses the mode settings and the map of an offline match and stores them in a static record,
 * one per thread. PrepareOfflineMatch writes the record only after both are found, so a failure
 * leaves the earlier values in place. Time limits or player counts that a mode leaves empty keep
 * what the record already holds, which after Reset is the initial value.
 */
#include "accounts/lobby/zt_OfflineModeManager.h"

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"

namespace Vantor {

using Info = zt_OfflineModeManager::OfflineModeRoomInfo;

// Reset repeats these initial values, so a change to one has to be made in both places.
thread_local bool Info::IsOfflineMode = false;
thread_local GameMode Info::GameMode = GameMode::TDM;
thread_local std::optional<Internal::Structures::MapInfo> Info::MapInfo;
thread_local bool Info::WithBots = true;
thread_local bool Info::AutoTeamSelection = true;
thread_local bool Info::FriendlyFire = false;
thread_local bool Info::WithVehicle = false;
thread_local bool Info::IsFpp = false;
thread_local int Info::MaxPlayers = 8;
thread_local int Info::MatchTime = 600;
thread_local int Info::GameModeGoal = 25;

void Info::Reset() {
    IsOfflineMode = false;
    GameMode = GameMode::TDM;
    MapInfo.reset();
    WithBots = true;
    AutoTeamSelection = true;
    FriendlyFire = false;
    WithVehicle = false;
    IsFpp = false;
    MaxPlayers = 8;
    MatchTime = 600;
    GameModeGoal = 25;
}

std::optional<std::string> zt_OfflineModeManager::PrepareOfflineMatch(GameMode mode, std::optional<int> matchTime,
                                                                     std::string& error) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) {
        error = "the game data is not available";
        return std::nullopt;
    }
    const GameModeSettings* settings = nullptr;
    // An entry of the same mode that is disabled or not allowed offline is passed over, and the
    // search goes on to the next.
    for (const GameModeSettings& m : data->gameModes)
        if (m.gameMode == mode && m.isEnabled && m.allowOfflineMode) {
            settings = &m;
            break;
        }
    if (!settings) {
        error = "the mode " + std::string(GameModeName(mode)) + " is not offered offline";
        return std::nullopt;
    }
    const Internal::Structures::MapInfo* map = nullptr;
    for (const auto& m : data->AllScenes)
        if (m.EnableMap && !m.GetAllowedGameModes({*settings}).empty()) {
            map = &m;
            break;
        }
    if (!map) {
        error = "no enabled map allows the mode " + std::string(GameModeName(mode));
        return std::nullopt;
    }
    Info::IsOfflineMode = true;
    Info::AutoTeamSelection = true;
    Info::FriendlyFire = false;
    // A given time wins even when it is 0, as its presence is what counts. Otherwise limits of
    // 900, 300 and 600 give 300.
    Info::MatchTime = matchTime ? *matchTime
                                : (settings->timeLimits.empty()
                                       ? Info::MatchTime
                                       : *std::min_element(settings->timeLimits.begin(), settings->timeLimits.end()));
    Info::WithVehicle = false;
    // True unless the first camera option is exactly "TPP"; an empty list gives true, and so does
    // "TPP" in second place.
    Info::IsFpp = settings->CameraViewType.empty() || settings->CameraViewType.front() != "TPP";
    Info::GameMode = mode;
    // The first option counts, not the largest: 8, 12 gives 8.
    Info::MaxPlayers = settings->maxPlayers.empty() ? Info::MaxPlayers : settings->maxPlayers.front();
    Info::WithBots = settings->supportBots;
    Info::GameModeGoal = settings->GetGoalValue(0);
    Info::MapInfo = *map;
    return map->RealSceneName;
}

}  // namespace Vantor
