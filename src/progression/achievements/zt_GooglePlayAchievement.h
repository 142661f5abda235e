#pragma once
// The platform achievements: identifiers by key (asset "PlayAchievements")
// and the local counters behind two of them.

#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

enum class AchievementKey : int {
    AchievementWinMatch = 1,
    AchievementFindJetpack = 2,
    AchievementExpertSoldier = 3,
    AchievementSharpshooter = 4,
};

class zt_GooglePlayAchievement {
public:
    // The six platform identifiers, by key number (settings).
    std::vector<std::string> identifiers = std::vector<std::string>(6);
    VANTOR_FIELDS(zt_GooglePlayAchievement, identifiers)

    // Empty for a key outside the table.
    static std::string GetAchievementID(AchievementKey key);
    // False when the player is not signed in to the games service; else whether the service lists the
    // achievement as completed (as last loaded, with this run's unlocks).
    static bool IsAchievementUnlocked(const std::string& id);
    // False when not signed in; else reports the achievement 100 % complete.
    static bool UnlockAchievement(const std::string& id);
    // Reloads the completed achievements from the service.
    static void RefreshUnlocked();
    // The local win counter (0 when absent) and its increment.
    static int GetGame();
    static void SaveGame();
    // The local sniper-kill counter and its increase.
    static int GetGameSniper();
    static void SaveGameSniper(int n);
};

}  // namespace Vantor
