/*
 * Switches between tabs by closing all of them and then opening the chosen one. Awake opens the
 * first tab by name, and the name lookup hands over to the index version, which does the work.
 */
#include "accounts/lobby/kx_BarracksWindow.h"

#include "platform/core/Log.h"
#include "platform/text/TextCase.h"

namespace Vantor {

void kx_BarracksWindow::Awake() {
    // An inactive tab loses only its button; OpenWindow can still show it.
    for (MenuWindow& tab : windows)
        if (!tab.Active && tab.OpenButton) tab.OpenButton->gameObject()->SetActive(false);
    OpenWindow(firstWindow);
}

void kx_BarracksWindow::OpenWindow(const std::string& name) {
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].Name == name) {
            OpenWindow(static_cast<int>(i));
            return;
        }
    engine::Debug::LogWarning("Pause window " + name + " doesn't exist.");
}

void kx_BarracksWindow::OpenWindow(int index) {
    // CurrentWindow starts at -1, so the first valid index always passes.
    if (index == CurrentWindow || index < 0 || index >= static_cast<int>(windows.size())) return;
    if (engine::GameObject* root = content.get()) root->SetActive(true);
    // Listeners of the chosen tab therefore hear false, then true.
    for (MenuWindow& tab : windows) SetTab(tab, false);
    MenuWindow& chosen = windows[static_cast<std::size_t>(index)];
    SetTab(chosen, true);
    CurrentWindow = index;
    if (windowTitleText && chosen.OpenButton)
        if (auto* label = chosen.OpenButton->GetComponentInChildren<engine::ui::Text>())
            windowTitleText->SetText(engine::ToUpper(label->text()));
}

void kx_BarracksWindow::SetTab(MenuWindow& tab, bool active) {
    if (engine::GameObject* window = tab.Window.get()) window->SetActive(active);
    // The shown tab's button cannot be pressed again.
    if (engine::ui::Button* button = tab.OpenButton.get()) button->SetInteractable(!active);
    for (const auto& listener : tab.onOpen)
        if (listener) listener(active);
}

}  // namespace Vantor
