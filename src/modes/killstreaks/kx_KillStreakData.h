#pragma once
// The kill-streak abilities (asset "KillStreakData"): the ability list in
// unlock order and the unlock banner's settings. Each client keeps one working
// copy, whose entries carry the match's unlock state.

#include <optional>
#include <vector>

#include "foundation/types/KitEnums.h"
#include "modes/killstreaks/kx_KillstreakAbilityInfo.h"

namespace Vantor::Addon::KillStreak {

class kx_KillStreakData {
public:
    std::vector<kx_KillstreakAbilityInfo> killStreaksAbilities;
    bool overrideUnlockNotifier = false;
    float abilityUnlockNotifierTime = 3.5f;
    std::vector<GameMode> NotAllowedGameMode;

    // The client's copy of the asset, loaded on first use; null when the file is missing.
    static kx_KillStreakData* Instance();

    // The first entry a streak of killNumber reaches that is neither available nor spent becomes
    // available and is given; null when none (one kill unlocks at most one ability).
    kx_KillstreakAbilityInfo* CheckKill(int killNumber);
    // The first entry of that ability, or null.
    kx_KillstreakAbilityInfo* GetAbility(AbilityType id);
    // Every entry locked and unspent, Index = its position.
    void ResetAll();
    // Spent entries become usable again once unlocked anew.
    void ResetUsage();
    bool IsModeAllowed(GameMode mode) const;

    VANTOR_FIELDS(kx_KillStreakData, killStreaksAbilities, overrideUnlockNotifier, abilityUnlockNotifierTime,
                  NotAllowedGameMode)
};

}  // namespace Vantor::Addon::KillStreak
