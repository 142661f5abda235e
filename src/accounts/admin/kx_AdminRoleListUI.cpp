/*
 * Builds one button per assignable role and keeps each under the role's position in the settings
 * list. A press passes that position to the user panel's ChangeStatus, and SetInteractable uses
 * the same number to block the role the player already has.
 */
#include "accounts/admin/kx_AdminRoleListUI.h"

#include "accounts/admin/kx_AdminUserPanel.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/core/GameObject.h"
#include "platform/text/TextCase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Vantor {

void kx_AdminRoleListUI::Init() {
    // Tested before Initialize, so a repeated Init adds no second set of rows.
    const bool empty = listHandler.Count() == 0 && cachedButtons.empty();
    listHandler.Initialize();
    if (!empty) return;
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (!settings) return;
    for (std::size_t i = 0; i < settings->roles.size(); ++i) {
        const Signwell::SignwellAccountRole& role = settings->roles[i];
        // Skipping doesn't renumber: with the banned role at position 2, the buttons have keys 0,
        // 1 and 3.
        if (engine::ToLower(role.RoleKey) == "banned") continue;
        engine::GameObject* row = listHandler.Instantiate();
        if (!row) break;
        if (engine::ui::Text* label = row->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(engine::ToUpper(role.RoleName));
        auto* button = row->GetComponent<engine::ui::Button>();
        if (!button) continue;
        const int index = static_cast<int>(i);
        button->onClick.AddListener([index] {
            if (kx_AdminUserPanel* panel = kx_AdminUserPanel::Instance()) panel->ChangeStatus(index);
        });
        cachedButtons[index] = button;
    }
}

void kx_AdminRoleListUI::SetActive(bool active) { gameObject()->SetActive(active); }

void kx_AdminRoleListUI::SetInteractable(int roleId) {
    // All are enabled first, which releases the button blocked for the previous player.
    for (auto& entry : cachedButtons)
        if (entry.second) entry.second->SetInteractable(true);
    auto it = cachedButtons.find(roleId);
    if (it != cachedButtons.end() && it->second) it->second->SetInteractable(false);
}

}  // namespace Vantor
