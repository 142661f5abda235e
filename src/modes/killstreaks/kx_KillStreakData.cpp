/*
 * Keeps one changeable copy of the loaded kill-streak asset per thread and marks in its entries
 * which abilities are unlocked or spent. CheckKill sets Available, ResetUsage clears only Used,
 * and ResetAll clears both. CheckKill and GetAbility return pointers into the copy, so these are
 * valid only until Instance replaces or drops it.
 */
#include "modes/killstreaks/kx_KillStreakData.h"

#include <algorithm>
#include <memory>

#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"

namespace Vantor::Addon::KillStreak {

namespace {
// The asset as loaded (the asset service's cached record) and the client's working copy of it.
thread_local std::shared_ptr<const kx_KillStreakData> t_source;
thread_local std::unique_ptr<kx_KillStreakData> t_copy;
}  // namespace

kx_KillStreakData* kx_KillStreakData::Instance() {
    auto& assets = engine::Engine::Current().GetService<engine::AssetService>();
    if (!assets.Exists("KillStreakData")) {
        t_source.reset();
        t_copy.reset();
        return nullptr;
    }
    std::shared_ptr<const kx_KillStreakData> loaded = assets.Load<kx_KillStreakData>("KillStreakData");
    // A different record means the asset was loaded anew, so the copy is rebuilt and the unlock
    // state starts over.
    if (loaded != t_source || !t_copy) {
        t_source = loaded;
        t_copy = std::make_unique<kx_KillStreakData>(*loaded);
        t_copy->ResetAll();
    }
    return t_copy.get();
}

// List order decides: with needs of 3 and 5 and nothing unlocked, 5 kills give the 3-kill entry
// first, and a second call with 5 gives the other.
kx_KillstreakAbilityInfo* kx_KillStreakData::CheckKill(int killNumber) {
    for (kx_KillstreakAbilityInfo& entry : killStreaksAbilities)
        if (killNumber >= entry.KillsRequired && !entry.Available && !entry.Used) {
            entry.Available = true;
            return &entry;
        }
    return nullptr;
}

kx_KillstreakAbilityInfo* kx_KillStreakData::GetAbility(AbilityType id) {
    for (kx_KillstreakAbilityInfo& entry : killStreaksAbilities)
        if (entry.abilityID == id) return &entry;
    return nullptr;
}

void kx_KillStreakData::ResetAll() {
    for (std::size_t i = 0; i < killStreaksAbilities.size(); ++i) {
        kx_KillstreakAbilityInfo& entry = killStreaksAbilities[i];
        entry.Available = false;
        entry.Used = false;
        entry.Index = static_cast<int>(i);
    }
}

void kx_KillStreakData::ResetUsage() {
    for (kx_KillstreakAbilityInfo& entry : killStreaksAbilities) entry.Used = false;
}

bool kx_KillStreakData::IsModeAllowed(GameMode mode) const {
    return std::find(NotAllowedGameMode.begin(), NotAllowedGameMode.end(), mode) == NotAllowedGameMode.end();
}

}  // namespace Vantor::Addon::KillStreak
