#include "accounts/lobby/zt_OfflineModeManager.h"

namespace Vantor {

using Info = zt_OfflineModeManager::OfflineModeRoomInfo;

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

}  // namespace Vantor
