#include "accounts/lobby/kx_LobbyUI.h"

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "foundation/types/SceneSingleton.h"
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

void kx_LobbyUI::CloseMessage() {
    if (engine::GameObject* window = messageWindow.get()) window->SetActive(false);
}

}  // namespace Vantor
