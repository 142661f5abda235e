/*
 * Builds a fixed list of actions with the keys bound to them and writes it into a label once.
 * Start asks GetGuideDetails for the text, which looks up each action through GetKeyName and
 * shortens the result with FilterName. A look-up goes from the profile's device setting to a
 * binding preset and then to the one binding with that name. An empty result travels back up
 * unchanged, and the label then keeps its text.
 */
#include "player/input/zt_ControlGuide.h"

#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/core/Log.h"
#include "player/input/kx_InputData.h"

namespace Vantor {

void zt_ControlGuide::Start() {
    engine::ui::Text* label = guideText.get();
    if (!label) return;
    if (std::optional<std::string> text = GetGuideDetails()) label->SetText(*text);
}

std::optional<std::string> zt_ControlGuide::GetKeyName(const std::string& keyName) const {
    const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    InputManager::kx_InputData* bindings = InputManager::kx_InputData::Instance();
    if (!profile || !bindings) return std::nullopt;
    int settings = 0;
    const kx_RuntimeSettingsProfile::SettingValue* device = nullptr;
    // The loop counts matches instead of stopping at the first, so a duplicate setting is refused
    // just like a missing one.
    for (const auto& s : profile->settingValues)
        if (s.Name == "Input Device") {
            ++settings;
            device = &s;
        }
    if (settings != 1) {
        engine::Debug::LogWarningFormat("The control guide needs exactly one \"Input Device\" setting; the profile has {0}.",
                                        settings);
        return std::nullopt;
    }
    const kx_RuntimeSettingsProfile::Boxed value = device->GetValue();
    const int* index = std::get_if<int>(&value);
    // Preset 0 is chosen for an integer 0 alone; any other number, or a value that is not an int,
    // gives preset 1.
    const std::size_t preset = index && *index == 0 ? 0 : 1;
    if (preset >= bindings->mappedOptions.size()) {
        engine::Debug::LogWarningFormat("The control guide has no binding preset {0}.", preset);
        return std::nullopt;
    }
    const InputManager::ButtonData* found = nullptr;
    int matches = 0;
    for (const InputManager::ButtonData& b : bindings->mappedOptions[preset].ButtonMap())
        if (b.KeyName == keyName) {
            found = &b;
            ++matches;
        }
    if (matches != 1) {
        engine::Debug::LogWarningFormat("The control guide needs exactly one binding {0} in preset {1}; it has {2}.",
                                        keyName, preset, matches);
        return std::nullopt;
    }
    return found->GetInputName();
}

std::string zt_ControlGuide::FilterName(std::string key) {
    // The search restarts from the beginning because an erase can join a new match: "AlAlphapha"
    // becomes "Alpha" and then an empty string.
    for (std::size_t at = key.find("Alpha"); at != std::string::npos; at = key.find("Alpha")) key.erase(at, 5);
    return key;
}

std::optional<std::string> zt_ControlGuide::GetGuideDetails() const {
    struct Line {
        const char* action;  // null: a fixed line
        const char* text;
    };
    static constexpr Line kLines[] = {
        {"QuickNade", " - Quick Grenade"},
        {"FastKnife", "- Quick Knife"},
        {"KillStreak 1", " - UAV (3 Kills in a row)"},
        {"KillStreak 2", " - Helicopter (5 Kills in a row)"},
        {"KillStreak 3", " - Missile Gust (7 Kills in a row)"},
        {nullptr, "0 - Night Vision"},
        {"LeanLeft", " - Lean Left"},
        {"LeanRight", " - Lean Right"},
        {"AdrenalineShot", " - AdrenalineShot"},
        {"FireType", " - Fire Mode"},
    };
    std::string guide;
    for (const Line& line : kLines) {
        if (line.action) {
            std::optional<std::string> key = GetKeyName(line.action);
            // One failed look-up drops the whole guide, so no partial list is shown.
            if (!key) return std::nullopt;
            guide += FilterName(*key);
        }
        guide += line.text;
        guide += '\n';
    }
    return guide;
}

}  // namespace Vantor
