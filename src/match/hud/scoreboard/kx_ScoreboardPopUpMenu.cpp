/*
 * Opens a menu of options for the clicked scoreboard row and reports the chosen option by index.
 * The scoreboard sets TargetPlayer and TargetBot before calling Show, and listeners of
 * onScoreboardMenuAction can read them to know whom the action concerns.
 */
#include "match/hud/scoreboard/kx_ScoreboardPopUpMenu.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Vantor {

thread_local kx_Event<int> kx_ScoreboardPopUpMenuBase::onScoreboardMenuAction{"onScoreboardMenuAction"};
thread_local engine::net::PlayerPtr kx_ScoreboardPopUpMenuBase::TargetPlayer;
thread_local std::string kx_ScoreboardPopUpMenuBase::TargetBot;

// The listener captures the index, not the option, since adding options can move the vector's
// elements. The reference to the menu is tested in case the menu is gone.
void kx_ScoreboardPopUpMenu::Prepare(std::size_t index) {
    if (engine::ui::Button* button = options[index].OptionButton.get()) {
        const int i = static_cast<int>(index);
        engine::Ref<kx_ScoreboardPopUpMenu> self(this);
        button->onClick.AddListener([self, i] {
            if (self) self->OnOptionClicked(i);
        });
    }
}

void kx_ScoreboardPopUpMenu::Start() {
    // A second pass would add a second listener to each button and raise every action twice.
    if (prepared_) return;
    prepared_ = true;
    for (std::size_t i = 0; i < options.size(); ++i) Prepare(i);
}

void kx_ScoreboardPopUpMenu::Show(bool isLocalPlayer, bool isBot) {
    // Show may come before the engine has called Start.
    Start();
    for (MenuOptions& option : options)
        if (engine::ui::Button* button = option.OptionButton.get())
            button->SetInteractable(!(isLocalPlayer && !option.AllowedForLocal) && !(isBot && !option.AllowedForBots));
    engine::GameObject* go = content.get();
    if (!go) return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    go->transform()->SetPosition({pointer.x, pointer.y, 0});
    go->SetActive(true);
}

void kx_ScoreboardPopUpMenu::Close() {
    if (engine::GameObject* go = content.get()) go->SetActive(false);
}

bool kx_ScoreboardPopUpMenu::isShown() const {
    const engine::GameObject* go = content.get();
    return go && go->activeSelf();
}

void kx_ScoreboardPopUpMenu::OnOptionClicked(int index) {
    // Closed first, so a listener that shows the menu again isn't undone.
    Close();
    onScoreboardMenuAction.Raise(index);
}

int kx_ScoreboardPopUpMenu::AddButton(const std::string& title, bool allowedForLocal, bool allowedForBots) {
    // Wires the existing options now; a later Start would otherwise wire the new button a second
    // time.
    Start();
    engine::GameObject* row = engine::ui::CreateUIObject(title, content ? content.get() : gameObject());
    auto* button = row->AddComponent<engine::ui::Button>();
    engine::ui::CreateUIObject("Text", row)->AddComponent<engine::ui::Text>()->SetText(title);
    MenuOptions option;
    option.Title = title;
    option.AllowedForLocal = allowedForLocal;
    option.AllowedForBots = allowedForBots;
    option.OptionButton = button;
    options.push_back(option);
    Prepare(options.size() - 1);
    // With three options already there, the new one gets index 3.
    return static_cast<int>(options.size()) - 1;
}

}  // namespace Vantor
