#pragma once
// The kill-streak banner settings (asset "KillNotifierData"): an entry per
// streak length, special entries by key ("headshot"), timing and text style.

#include <optional>
#include <string>
#include <vector>

#include "foundation/audio/kx_AudioBank.h"
#include "foundation/events/KillInfo.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

enum class KillNotifierTextType : int { KillName = 0, KillCount = 1 };

// One banner: entry k-1 of the list announces the k-th kill of a streak.
class KillStreakInfo {
public:
    std::string KillName = "Kill 0";
    int ExtraScore = 0;
    bool Skip = false;
    std::string KillIcon;  // sprite name
    ClipRef KillClip;
    int killID = 0;  // the streak count it announces
    KillInfo info;   // the kill it announces

    VANTOR_FIELDS(KillStreakInfo, KillName, ExtraScore, Skip, KillIcon, KillClip)
};

class SpecialKillNotifier {
public:
    std::string key;
    KillStreakInfo info;
    VANTOR_FIELDS(SpecialKillNotifier, key, info)
};

class kx_KillNotifierData {
public:
    std::vector<KillStreakInfo> KillsStreaks;
    std::vector<SpecialKillNotifier> specialNotifications;
    float TimeToShow = 3;
    float volumeMultiplier = 1;
    bool OverrideOnNewStreak = true;
    bool prioretizeHeadShotNotification = false;
    KillNotifierTextType killNotifierTextType = KillNotifierTextType::KillCount;
    std::string killCountFormat = "{0} Kill";

    // The asset, loaded on first use and cached; null when the file is missing.
    static const kx_KillNotifierData* Instance();

    // A copy of the entry for the streak's count: entry min(streak, count) - 1; none for a streak below 1
    // or an empty list.
    std::optional<KillStreakInfo> GetKillStreakInfo(int streak) const;
    // A copy of the special entry of that key, or none.
    std::optional<KillStreakInfo> GetSpecial(const std::string& key) const;
    // 1 -> "1st", 2 -> "2nd", 11 -> "11th", 21 -> "21st"; numbers below 1 unchanged.
    static std::string Ordinal(int number);

    VANTOR_FIELDS(kx_KillNotifierData, KillsStreaks, specialNotifications, TimeToShow, volumeMultiplier,
                  OverrideOnNewStreak, prioretizeHeadShotNotification, killNotifierTextType, killCountFormat)
};

}  // namespace Vantor
