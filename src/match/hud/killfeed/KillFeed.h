#pragma once
// One received kill-feed entry, as the displays take it.

#include <string>

#include "foundation/types/KitEnums.h"

namespace Vantor {

enum class KillFeedMessageType : int { WeaponKillEvent = 0, TeamHighlightMessage = 1, Message = 2 };

class KillFeed {
public:
    std::string Killer;
    std::string Killed;
    std::string Message;
    bool HeadShot = false;
    int GunID = 0;
    Team KillerTeam = Team::None;
    KillFeedMessageType messageType = KillFeedMessageType::WeaponKillEvent;
};

}  // namespace Vantor
