/*
 * Fills one operator row and passes pointing and choosing on to the lobby manager. The lock state
 * is worked out once in SetUp and reused by SelectThis, so a row has to be set up again to show a
 * later unlock. Rows keep no shared list; the chosen one finds the others through their common
 * parent.
 */
#include "accounts/lobby/kx_PSOperatorUI.h"

#include "accounts/lobby/kx_PlayerSelectorLobby.h"
#include "foundation/ui/HudIcons.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace Vantor::Addon::PlayerSelector {

void kx_PSOperatorUI::SetUp(const kx_PlayerSelectorInfo& info, kx_PlayerSelectorLobby* manager) {
    cacheInfo = info;
    Manager = manager;
    if (engine::ui::Image* preview = PreviewImage.get()) preview->SetSprite(HudIcons::Named(info.Preview));
    // Needs both ID and team filled in, as GetPlayerList does for its copies.
    if (engine::GameObject* selected = SelectedUI.get())
        selected->SetActive(kx_PlayerSelectorData::GetTeamOperatorID(info.team) == info.ID);
    const kx_PlayerSelectorData* data = kx_PlayerSelectorData::Instance();
    // Without selector data no row counts as locked.
    isBlocked = data && !data->IsUnlocked(info);
    if (engine::GameObject* blocked = BlockedUI.get()) blocked->SetActive(isBlocked);
}

void kx_PSOperatorUI::OnOver() {
    if (kx_PlayerSelectorLobby* manager = Manager.get()) manager->OnShowUpOp(&cacheInfo);
}

void kx_PSOperatorUI::OnExit() {
    // Undoes the preview of OnOver by showing the current choice of this row's team again.
    if (kx_PlayerSelectorLobby* manager = Manager.get()) manager->OnShowUpOp(&manager->CurrentChoice(cacheInfo.team));
}

void kx_PSOperatorUI::SelectThis() {
    if (isBlocked) {
        engine::Debug::Log("The operator " + cacheInfo.Name + " is locked.");
        return;
    }
    kx_PlayerSelectorLobby* manager = Manager.get();
    if (!manager) return;
    manager->SelectOperator(cacheInfo);
    // The loop clears this row's mark as well, so its own mark has to be set afterwards.
    if (engine::Transform* parent = transform()->parent())
        for (int i = 0; i < parent->childCount(); ++i)
            if (auto* row = parent->GetChild(i)->gameObject()->GetComponent<kx_PSOperatorUI>())
                if (engine::GameObject* mark = row->SelectedUI.get()) mark->SetActive(false);
    if (engine::GameObject* mark = SelectedUI.get()) mark->SetActive(true);
}

}  // namespace Vantor::Addon::PlayerSelector
