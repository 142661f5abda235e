/*
 * Fills the labels and optional objects of the account summary from one LoginUserInfo.
 * ShowUserInfo formats each value and reaches its label by name through SetText, SetActiveText and
 * Find. Names without a label are passed over silently, so a layout may leave some out.
 */
#include "accounts/auth/kx_SuccedLoginWindow.h"

#include "accounts/backend/kx_DataBaseUtils.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/core/GameObject.h"

namespace Vantor {

engine::ui::Text* kx_SuccedLoginWindow::Find(const std::string& name) const {
    // The first matching entry decides: if its label is missing, the result is null even when a
    // later entry has the same name.
    for (const TextParm& entry : Texts)
        if (entry.Name == name) return entry.Text.get();
    return nullptr;
}

void kx_SuccedLoginWindow::SetText(const std::string& name, const std::string& text) {
    if (engine::ui::Text* label = Find(name)) label->SetText(text);
}

void kx_SuccedLoginWindow::SetActiveText(const std::string& name, bool active) {
    if (engine::ui::Text* label = Find(name)) label->gameObject()->SetActive(active);
}

void kx_SuccedLoginWindow::ShowUserInfo(const LoginUserInfo& info) {
    // The server's texts are shown as text: they cannot open tags of the labels.
    std::string prefix;
    if (kx_GameData* data = kx_GameData::Instance()) prefix = data->RolePrefix();
    const std::string nick = kx_Extensions::EscapeRichText(info.NickName);
    SetText("username", prefix.empty() ? nick : prefix + " " + nick);
    SetText("kills", std::to_string(info.Kills));
    SetText("deaths", std::to_string(info.Deaths));
    SetText("score", std::to_string(info.Score));
    SetText("playtime", kx_DataBaseUtils::TimeFormat(static_cast<float>(info.PlayTime)));
    if (info.HaveAClan()) {
        SetActiveText("clan", true);
        SetText("clan", kx_Extensions::EscapeRichText(info.Clan->ClanName));
    } else {
        // Hidden explicitly, or a clan shown for an earlier account would stay visible.
        SetActiveText("clan", false);
    }
    const bool staff = info.HaveModerationRights();
    // Set in both directions, so staff objects disappear again when a player without those rights
    // follows.
    for (const engine::Ref<engine::GameObject>& object : adminObjects)
        if (object) object->SetActive(staff);
    // Outside identities get no such entry.
    if (changePass) changePass->SetActive(info.authenticationType == AuthenticationType::Signwell);
}

}  // namespace Vantor
