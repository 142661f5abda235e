#pragma once
// One kill-streak ability of the "KillStreakData" list: what unlocks it, how
// long it works, how it is spent and which executer template runs it.

#include <string>

#include "modes/killstreaks/AbilityType.h"
#include "platform/data/JsonRecord.h"

namespace Vantor::Addon::KillStreak {

class kx_KillstreakAbilityInfo {
public:
    std::string AbilityName;  // shown name, also the kill feed's icon key
    AbilityType abilityID = AbilityType::UAV;
    int KillsRequired = 2;
    float WorkingTime = 5;
    // False: spent as soon as it is used; true: the executer spends it (the strike after its point is chosen).
    bool CanBeInterrupted = true;
    // True: every machine starts the executer through event 109; false: this machine only.
    bool syncExecuter = true;
    std::string Icon;             // sprite name (HUD and kill feed)
    std::string abilityExecuter;  // executer template name; empty: none

    // Run time.
    int Index = 0;
    bool Available = false;
    bool Used = false;

    VANTOR_FIELDS(kx_KillstreakAbilityInfo, AbilityName, abilityID, KillsRequired, WorkingTime, CanBeInterrupted,
                  syncExecuter, Icon, abilityExecuter)
};

}  // namespace Vantor::Addon::KillStreak
