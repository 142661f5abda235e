/*
 * Steps through a list of options, keeps the position in the player preferences, and switches two
 * groups of objects by it. Start restores the position and ChangeOption moves it; both finish in
 * ApplyView.
 */
#include "match/settings/zt_CustomSensitivity.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/TextCase.h"

namespace Vantor::Runtime::Settings {

void zt_CustomSensitivity::Start() {
    currentOption = engine::PlayerPrefs::GetInt(kKey, 1);
    ApplyView();
}

void zt_CustomSensitivity::ShowTitle() {
    engine::ui::Text* label = title.get();
    if (!label || currentOption < 0 || currentOption >= static_cast<int>(optionsNames.size())) return;
    const std::string& name = optionsNames[static_cast<std::size_t>(currentOption)];
    label->SetText(autoUpperCase ? engine::ToUpper(name) : name);
}

void zt_CustomSensitivity::ApplyView() {
    // Any option but 0 shows this group, while CurrentSelectionAsBool is true for 1 alone.
    for (const auto& go : toEnable)
        if (engine::GameObject* o = go.get()) o->SetActive(currentOption != 0);
    for (const auto& go : toDisable)
        if (engine::GameObject* o = go.get()) o->SetActive(currentOption == 0);
    ShowTitle();
}

void zt_CustomSensitivity::ChangeOption(bool forward) {
    const int count = static_cast<int>(optionsNames.size());
    if (count == 0) return;
    // Wraps at both ends: with two options, forward from 1 gives 2 % 2 = 0, and back from 0 gives
    // 1.
    if (forward) currentOption = (currentOption + 1) % count;
    else currentOption = currentOption < 1 ? count - 1 : currentOption - 1;
    ShowTitle();
    // Stored before the listeners run, so one that reads the preference finds the new option.
    engine::PlayerPrefs::SetInt(kKey, currentOption);
    onChange.Invoke(currentOption);
    ApplyView();
}

}  // namespace Vantor::Runtime::Settings
