/*
 * Builds the end-of-match list of level unlocks and draws a row for each entry. OnEnable does this
 * once per object: it asks BuildList for entries counted from the score before the match, copies
 * the row template into the panel, and lets each row fill itself through Set.
 */
#include "match/endscreen/kx_GameResumeProUnlocks.h"

#include "match/endscreen/kx_GameResumePro.h"
#include "foundation/ui/HudIcons.h"
#include "platform/core/Templates.h"
#include "platform/text/Format.h"
#include "progression/levels/kx_LevelManager.h"

namespace Vantor::Addon::GameResumePro {

std::vector<kx_GameResumeProUnlocks::UnlockItemInfo> kx_GameResumeProUnlocks::BuildList(int startScore, int count,
                                                                                         int runtimeLevel) {
    std::vector<UnlockItemInfo> list;
    const kx_LevelManager* levels = kx_LevelManager::Instance();
    if (!levels) return list;
    // An item is open from its own level on: at runtime level 7, an item of level 7 is unlocked
    // and one of level 8 is locked.
    for (const LevelUnlockItem& item : levels->GetUnlocksList(startScore, count))
        list.push_back(UnlockItemInfo{item.Name, item.UnlockLevel, item.Preview, item.UnlockLevel <= runtimeLevel});
    return list;
}

void kx_GameResumeProUnlocks::OnEnable() {
    if (itemsFetched) return;
    const kx_GameResumePro* fetcher = gameResumePro.get();
    const int start = fetcher ? fetcher->GetStat("start-score") : 0;
    const kx_LevelManager* levels = kx_LevelManager::Instance();
    // Level numbers count from 1, like the level boxes show them.
    const int runtimeLevel = levels && !levels->Levels.empty() ? levels->GetRuntimeLevelID() + 1 : 0;
    unlockList = BuildList(start, showUnlockItemCount, runtimeLevel);
    engine::GameObject* panel = unlocksPanel.get();
    if (panel && engine::Templates::Has(unlockUITemplate))
        for (const UnlockItemInfo& info : unlockList) {
            engine::GameObject* copy = engine::Templates::Instantiate(unlockUITemplate, panel->transform());
            if (!copy) continue;
            copy->SetActive(true);
            if (auto* row = copy->GetComponent<kx_GMUnlockItem>()) row->Set(info);
        }
    // Set even when the list came out empty, so enabling the panel again neither adds duplicate
    // rows nor tries again.
    itemsFetched = true;
}

void kx_GMUnlockItem::Set(const kx_GameResumeProUnlocks::UnlockItemInfo& info) {
    if (iconImg) {
        iconImg->SetSprite(HudIcons::Named(info.Preview));
        // A preview name without a sprite hides the image instead of showing an empty box.
        iconImg->SetEnabled(iconImg->sprite() != nullptr);
    }
    if (unlockLevelText) unlockLevelText->SetText(engine::Format("LEVEL {0}", info.Level));
    if (engine::GameObject* lock = blockUI.get()) lock->SetActive(!info.Unlocked);
}

}  // namespace Vantor::Addon::GameResumePro
