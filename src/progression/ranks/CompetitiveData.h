#pragma once
// The competitive settings (asset "CompetitiveData").

#include <functional>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

class CompetitiveData {
public:
    // The account level number from which matches count for the rank.
    int LevelToRank = 10;
    std::vector<GameMode> CompetitiveGameModes = {GameMode::TDM};
    // Rating won by a ranked win and lost by a ranked loss.
    int WinScore = 25;
    int LossScore = 15;
    // The rating each competitive level starts at, ascending.
    std::vector<int> RankScores = {0, 100, 300, 600, 1000};

    static const CompetitiveData* Instance();
    // The current room's mode ("rGm") is a competitive mode; false outside a room.
    bool IsCompetitiveMode() const;

    // Records a finished ranked match on the season's rank entry of the account metadata (a loss never
    // drops below the second level's rating), saves the metadata and tells the callback whether a new
    // rank was reached.
    void UpdateILO(bool win, std::function<void(bool)> callback = {}) const;
    // The competitive level index of a rating.
    int RankOf(int score) const;
    VANTOR_FIELDS(CompetitiveData, LevelToRank, CompetitiveGameModes, WinScore, LossScore, RankScores)
};

}  // namespace Vantor
