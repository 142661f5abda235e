/*
 * Runs the frame of the admin panel: which window is open, the loading indicator, the log line and
 * the confirmation dialogs. Static functions find the manager through Instance, so other panels
 * can call them without holding a reference, and they cope with a scene that has none. Start
 * admits staff accounts only and then opens the first window; OpenWindow keeps one window visible
 * at a time.
 */
#include "accounts/admin/kx_AdminWindowManager.h"

#include "accounts/admin/kx_ConfirmationWindowWithInput.h"
#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_AdminWindowManager> t_instance;
}

kx_AdminWindowManager* kx_AdminWindowManager::Instance() {
    if (!t_instance) t_instance = engine::FindObjectOfType<kx_AdminWindowManager>(true);
    return t_instance.get();
}

// Created on first use and separate for each thread, so a listener hears only logs raised on the
// thread where it subscribed.
kx_Event<const std::string&>& kx_AdminWindowManager::onLog() {
    thread_local kx_Event<const std::string&> event{"onAdminLog"};
    return event;
}

void kx_AdminWindowManager::MenuWindow::SetVisible(bool visible) {
    if (Window) Window->SetActive(visible);
    // The button of the visible window can't be pressed; hiding the window enables it again.
    if (OpenButton) OpenButton->SetInteractable(!visible);
    onOpen.Raise();
}

void kx_AdminWindowManager::SetLoading(bool loading) {
    kx_AdminWindowManager* manager = Instance();
    if (manager && manager->LoadingUI) manager->LoadingUI->SetActive(loading);
}

// Without a manager the text still reaches the engine log and the listeners; only the on-screen
// label is left out.
void kx_AdminWindowManager::Log(const std::string& text) {
    if (kx_AdminWindowManager* manager = Instance()) {
        manager->SetLog(text);
        return;
    }
    engine::Debug::Log(text);
    onLog().Raise(text);
}

void kx_AdminWindowManager::SetLog(const std::string& text) {
    engine::Debug::Log(text);
    if (logText) logText->SetText(text);
    onLog().Raise(text);
}

void kx_AdminWindowManager::ShowConfirmationWindow(const std::string& text, std::function<void()> onConfirm) {
    kx_AdminWindowManager* manager = Instance();
    // With no dialog to ask in, onConfirm isn't run: an operation that can't be confirmed doesn't
    // happen.
    if (!manager || !manager->confirmationWindow) {
        engine::Debug::LogWarning("The admin panel has no confirmation dialog: '" + text + "' not asked.");
        return;
    }
    manager->confirmationWindow->AskConfirmation(text, std::move(onConfirm), {});
}

void kx_AdminWindowManager::ShowConfirmationInputWindow(const std::string& text,
                                                        std::function<void(const std::string&)> onConfirm) {
    kx_AdminWindowManager* manager = Instance();
    if (!manager || !manager->confirmationWindowWithInput) {
        engine::Debug::LogWarning("The admin panel has no input dialog: '" + text + "' not asked.");
        return;
    }
    manager->confirmationWindowWithInput->AskConfirmation(text, std::move(onConfirm), "");
}

// The first window with that name wins. The match is exact, including case.
void kx_AdminWindowManager::OpenWindow(const std::string& name) {
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].Name != name) continue;
        OpenWindow(static_cast<int>(i));
        return;
    }
    engine::Debug::LogWarning("Pause window " + name + " doesn't exist.");
}

void kx_AdminWindowManager::OpenWindow(int index) {
    // Reopening the current window or giving an index outside the list does nothing. With 3
    // windows, -1 and 3 are both ignored.
    if (index == CurrentWindow || index < 0 || index >= static_cast<int>(windows.size())) return;
    // Hiding all windows first means the previous one needs no special handling.
    for (MenuWindow& window : windows) window.SetVisible(false);
    windows[static_cast<std::size_t>(index)].SetVisible(true);
    CurrentWindow = index;
}

void kx_AdminWindowManager::Start() {
    // The staff tools stay closed to everyone but a signed-in account with moderation rights.
    std::shared_ptr<LoginUserInfo> user = kx_DataBase::IsUserLogged() ? kx_DataBase::LocalUserInstance() : nullptr;
    if (!user || !user->HaveModerationRights()) {
        engine::Debug::LogWarning("The admin panel needs a signed-in staff account.");
        kx_DataBaseUtils::LoadLevel(0);
        // Returns before any window is opened, while the level change takes effect.
        return;
    }
    // Windows not marked Active lose their button, but OpenWindow doesn't test the mark and can
    // still show them.
    for (MenuWindow& window : windows)
        if (!window.Active && window.OpenButton) window.OpenButton->gameObject()->SetActive(false);
    OpenWindow(firstWindow);
}

}  // namespace Vantor
