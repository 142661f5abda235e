#pragma once
// The offline match screen's record: the settings of the next offline match,
// kept for the whole run and read by the map scene's offline room.

#include <optional>

#include "foundation/types/KitEnums.h"
#include "foundation/ui/MapInfo.h"

namespace Vantor {

class zt_OfflineModeManager {
public:
    class OfflineModeRoomInfo {
    public:
        // True while the current match was started from the offline match screen.
        static thread_local bool IsOfflineMode;
        static thread_local Vantor::GameMode GameMode;
        static thread_local std::optional<Internal::Structures::MapInfo> MapInfo;
        static thread_local bool WithBots;
        static thread_local bool AutoTeamSelection;
        static thread_local bool FriendlyFire;
        static thread_local bool WithVehicle;
        static thread_local bool IsFpp;
        static thread_local int MaxPlayers;
        static thread_local int MatchTime;  // seconds
        static thread_local int GameModeGoal;

        // Back to the initial values (tests, a new run on the same thread).
        static void Reset();
    };
};

}  // namespace Vantor
