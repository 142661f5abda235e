/*
 * Holds one bot's match record, starting as playing, teamless and with zero counts.
 */
#pragma once
// A bot's scoreboard record.

#include <string>

#include "foundation/types/KitEnums.h"

namespace Vantor {

enum class BotGameState : int { Playing = 0, Death = 1, Replaced = 2, WaitingNextRound = 3 };

class VantorBotProperties {
public:
    std::string Name;
    BotGameState GameState = BotGameState::Playing;
    int Kills = 0;
    int Deaths = 0;
    int Score = 0;
    // Qualified because the field's own name hides the enumeration inside the class.
    Vantor::Team Team = Vantor::Team::None;
    int ViewID = 0;
};

}  // namespace Vantor
