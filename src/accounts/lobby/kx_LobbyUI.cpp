#include "accounts/lobby/kx_LobbyUI.h"

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "match/settings/RuntimeSettingsStart.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/core/Log.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_LobbyUI> t_instance;
}

kx_LobbyUI* kx_LobbyUI::Instance() { return FindCachedInScene(t_instance); }

void kx_LobbyUI::HideAll() {
    for (const auto& window : windows)
        if (engine::GameObject* go = window.get()) go->SetActive(false);
    if (engine::GameObject* password = EnterPasswordUI.get()) password->SetActive(false);
    CloseMessage();
}

Runtime::UI::kx_ConfirmationWindow* kx_LobbyUI::Dialog() {
    if (!confirmationWindow) confirmationWindow = Runtime::UI::kx_ConfirmationWindow::Instance();
    return confirmationWindow.get();
}

void kx_LobbyUI::ShowConfirmationWindow(const std::string& text, std::function<void()> onAccept,
                                        std::function<void()> onCancel) {
    kx_LobbyUI* lobby = Instance();
    Runtime::UI::kx_ConfirmationWindow* dialog =
        lobby ? lobby->Dialog() : Runtime::UI::kx_ConfirmationWindow::Instance();
    if (!dialog) {
        engine::Debug::LogWarning("No confirmation window to ask: " + text);
        return;
    }
    dialog->AskConfirmation(text, std::move(onAccept), std::move(onCancel));
}

void kx_LobbyUI::ShowMessage(const std::string& text) {
    engine::Debug::Log("Lobby message: " + text);
    kx_LobbyUI* lobby = Instance();
    if (!lobby) return;
    if (engine::ui::Text* label = lobby->messageText.get()) label->SetText(text);
    if (engine::GameObject* window = lobby->messageWindow.get()) window->SetActive(true);
}

void kx_LobbyUI::Start() {
    ApplyRuntimeSettings();
    LoadSettings();
}

void kx_LobbyUI::ApplyRuntimeSettings() { Runtime::Settings::ApplyStoredRuntimeSettings(); }

void kx_LobbyUI::LoadSettings() {
    std::vector<std::string> notices;
    if (engine::PlayerPrefs::GetInt("Kick", 0) == 1) notices.push_back(kx_Localization::GetLocalizedText("kicked"));
    kx_RoomNetwork* facade = kx_RoomNetwork::Instance();
    if (facade && facade->hasPingKick) {
        notices.push_back(kx_Localization::GetLocalizedText("ping kick"));
        facade->hasPingKick = false;
    }
    engine::PlayerPrefs::DeleteKey("Kick");
    if (facade && facade->hasAFKKick) {
        notices.push_back(kx_Localization::GetLocalizedText("afk kick"));
        facade->hasAFKKick = false;
    }
    if (engine::PlayerPrefs::GetInt("MaxSuicide", 0) == 1) {
        engine::PlayerPrefs::DeleteKey("MaxSuicide");
        notices.push_back(kx_Localization::GetLocalizedText("max suicide"));
    }
    // One window: the notices one under the other.
    std::string text;
    for (const std::string& notice : notices) text += (text.empty() ? "" : "\n") + notice;
    if (!text.empty()) ShowMessage(text);
}

void kx_LobbyUI::CloseMessage() {
    if (engine::GameObject* window = messageWindow.get()) window->SetActive(false);
}

}  // namespace Vantor
