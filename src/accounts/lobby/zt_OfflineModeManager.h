#pragma once
// The offline match screen's record: the settings of the next offline match,
// kept for the whole run and read by the map scene's offline room.

#include <optional>
#include <string>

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

    // Fills the record as the screen's start of the match would for `mode` on the first enabled
    // map that allows it: automatic teams, no friendly fire, no vehicles, the mode's first player,
    // goal and camera options, bots when the mode has them, and `matchTime` seconds (the mode's
    // shortest time limit when not given). The map's scene name, or nothing and `error` set.
    static std::optional<std::string> PrepareOfflineMatch(GameMode mode, std::optional<int> matchTime,
                                                          std::string& error);
};

}  // namespace Vantor
