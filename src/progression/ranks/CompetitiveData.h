#pragma once
// The competitive settings (asset "CompetitiveData").

#include <vector>

#include "foundation/types/KitEnums.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

class CompetitiveData {
public:
    // The account level number from which matches count for the rank.
    int LevelToRank = 10;
    std::vector<GameMode> CompetitiveGameModes = {GameMode::TDM};

    static const CompetitiveData* Instance();
    // The current room's mode ("rGm") is a competitive mode; false outside a room.
    bool IsCompetitiveMode() const;

    VANTOR_FIELDS(CompetitiveData, LevelToRank, CompetitiveGameModes)
};

}  // namespace Vantor
