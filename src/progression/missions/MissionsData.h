#pragma once
// The missions (asset "MissionsData"): the local player's kills of the
// current match, and the progress of one finished match applied to the
// account's mission lists.

#include <string>
#include <vector>

#include "foundation/events/KillInfo.h"
#include "platform/data/JsonRecord.h"
#include "progression/missions/MissionProgress.h"

namespace Vantor {

class MissionsData {
public:
    // How many missions each list offers.
    int DailyCount = 3;
    int WeeklyCount = 3;
    VANTOR_FIELDS(MissionsData, DailyCount, WeeklyCount)

    static const MissionsData* Instance();

    // The local player's kills of the current match with a weapon of the game data's weapon list.
    static thread_local std::vector<KillInfo> KillInfos;
    // Keeps a kill when its weapon is in the weapon list.
    static void AddKillInfo(const KillInfo& kill);
    // Adds the match to the account metadata's mission progress ("Missions"), saves the whole metadata
    // and empties KillInfos.
    static void UpdateMissionProgress(const MissionProgress& progress);
};

}  // namespace Vantor
