#pragma once
// The player's season record inside the account metadata ("SeasonData"):
// battle-pass progress, the mission lists and the competitive history.

#include <string>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

// The daily, weekly and seasonal mission lists with their renewal moments. Missions are kept
// as their JSON entries until the missions feature reads them.
struct ChallengesData {
    std::vector<engine::Json> DailyMissions;
    std::vector<engine::Json> WeeklyMissions;
    std::vector<engine::Json> SeasonalMissions;
    std::string DailyTime;
    std::string WeeklyTime;
    VANTOR_FIELDS(ChallengesData, DailyMissions, WeeklyMissions, SeasonalMissions, DailyTime, WeeklyTime)
};

struct RankData {
    int Season = 1;
    int CurrentLevel = 0;
    int ILOScore = 0;
    int CompWins = 0;
    int CompLoses = 0;
    VANTOR_FIELDS(RankData, Season, CurrentLevel, ILOScore, CompWins, CompLoses)
};

struct CompetitiveInfo {
    std::vector<Vantor::RankData> RankData{Vantor::RankData{}};  // one entry per season; fresh: season 1
    std::string CoolDownTime;
    VANTOR_FIELDS(CompetitiveInfo, RankData, CoolDownTime)
};

struct SeasonInfo {
    int CurrentSeason = 0;
    int PassXP = 0;
    int Pass = 0;  // any value other than 0: the premium pass is bought
    std::vector<bool> Claims;
    int SkipCount = 0;
    ChallengesData Challenges;
    Vantor::CompetitiveInfo CompetitiveInfo;
    VANTOR_FIELDS(SeasonInfo, CurrentSeason, PassXP, Pass, Claims, SkipCount, Challenges, CompetitiveInfo)
};

}  // namespace Vantor
