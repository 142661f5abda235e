/*
 * Shows one pause window at a time and hides the rest. Opening by name resolves to an index, and
 * the index version does the switching through ActivateWindow. The open flag and CurrentWindow
 * together decide whether a request changes anything, so the order in which they are set matters.
 */
#include "match/hud/scoreboard/kx_PauseMenu.h"

#include "foundation/types/SceneSingleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_PauseMenuBase> t_menu;
}

kx_PauseMenuBase* kx_PauseMenuBase::Instance() { return FindCachedInScene(t_menu); }

bool kx_PauseMenuBase::IsMenuOpen() {
    const kx_PauseMenuBase* menu = Instance();
    return menu && menu->isMenuOpen;
}

void kx_PauseMenu::Start() {
    // A menu that was already opened before Start ran stays open.
    if (!isMenuOpen) CloseMenu();
}

void kx_PauseMenu::OpenMenu(const std::string& windowOpen) {
    SetActiveLayouts(LayoutPart::Header | LayoutPart::Body | LayoutPart::Footer);
    OpenWindow(windowOpen.empty() ? firstWindow : windowOpen);
    // Set after OpenWindow, whose early return would otherwise skip showing a window that was also
    // the last one used.
    isMenuOpen = true;
}

void kx_PauseMenu::OpenWindow(const std::string& windowName) {
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].Name == windowName) return OpenWindow(static_cast<int>(i));
    engine::Debug::LogWarning("Pause window " + windowName + " doesn't exist.");
}

void kx_PauseMenu::OpenWindow(int windowIndex) {
    if (windowIndex < 0 || windowIndex >= static_cast<int>(windows.size())) {
        engine::Debug::LogWarning("Pause window " + std::to_string(windowIndex) + " doesn't exist.");
        return;
    }
    // CloseMenu keeps CurrentWindow, so the index alone can't tell that the window is on screen.
    if (windowIndex == CurrentWindow && isMenuOpen) return;
    if (engine::GameObject* go = content.get()) go->SetActive(true);
    CurrentWindow = windowIndex;
    // Switching everything off first also makes every open button clickable again; the call below
    // then disables the one for the window shown.
    for (MenuWindow& window : windows) ActivateWindow(window, false);
    ActivateWindow(windows[static_cast<std::size_t>(windowIndex)], true);
    if (onOpen) onOpen();
}

void kx_PauseMenu::ActivateWindow(MenuWindow& window, bool active) {
    if (engine::GameObject* go = window.Window.get()) go->SetActive(active);
    if (engine::ui::Button* button = window.OpenButton.get()) button->SetInteractable(!active);
    if (active && window.onOpen) window.onOpen();
}

void kx_PauseMenu::CloseMenu() {
    isMenuOpen = false;
    if (onClose) onClose();
    if (engine::GameObject* go = content.get()) go->SetActive(false);
}

void kx_PauseMenu::CloseWindow(const std::string& windowName) {
    for (MenuWindow& window : windows)
        if (window.Name == windowName && window.Window) ActivateWindow(window, false);
}

bool kx_PauseMenu::IsWindowOpen(const std::string& windowName) const {
    return CurrentWindow >= 0 && CurrentWindow < static_cast<int>(windows.size()) &&
           windows[static_cast<std::size_t>(CurrentWindow)].Name == windowName;
}

void kx_PauseMenu::SetActiveLayouts(LayoutPart parts) {
    // Bit i of the mask governs layoutRoots[i]: a mask of 5 shows entries 0 and 2 and hides entry
    // 1.
    for (std::size_t i = 0; i < layoutRoots.size(); ++i)
        if (engine::GameObject* go = layoutRoots[i].get()) go->SetActive((static_cast<int>(parts) & (1 << i)) != 0);
}

}  // namespace Vantor
