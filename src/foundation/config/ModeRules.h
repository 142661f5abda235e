#pragma once
// The few rules of a game mode that player and weapon code follow without
// knowing the modes: each mode's answers live here, in one table, so code
// below the modes asks "may players hurt each other?" instead of "is this
// the zombie mode?".

#include "foundation/types/KitEnums.h"

namespace Vantor {

struct ModeRules {
    // Players' hits on other players count (zombie waves: only zombies hurt players).
    bool playersHurtPlayers = true;
    // One gun at a time from the race's order, the next one for every kill (gun race).
    bool gunRace = false;
    // The mode's own steps decide which optional control icons show, not the settings (tutorial).
    bool guidedControls = false;
};

// The rules of `mode`.
ModeRules RulesOf(GameMode mode);

}  // namespace Vantor
