/*
 * Fills a dropdown with the profile's refresh rates and turns the chosen position into the
 * engine's target frame rate. The position, not the rate, is what gets stored, so each path looks
 * the rate up in the profile's list first. kx_RuntimeSettings runs OnStart when it opens the
 * window that holds the dropdown.
 */
#include "match/settings/kx_FrameRateManager.h"

#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantor::Runtime::Settings {

std::string kx_FrameRateManager::FrameRateKey() { return PropertiesKeys::GetUniqueKey(kFrameRateKey); }

std::string kx_FrameRateManager::RateName(int rate) { return rate == 0 ? "UNLIMITED" : std::to_string(rate); }

void kx_FrameRateManager::OnStart() {
    engine::ui::Dropdown* dropdown = optionDropdown.get();
    const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    if (!dropdown || !profile) return;
    dropdown->ClearOptions();
    std::vector<std::string> names;
    for (int rate : profile->RefreshRates) names.push_back(RateName(rate));
    dropdown->AddOptions(names);
    const std::string key = FrameRateKey();
    // A stored choice wins over the profile's "Frame Rate". Both are positions in RefreshRates,
    // not rates.
    const int index = engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetInt(key)
                                                       : profile->GetInt("Frame Rate", 0);
    const std::optional<int> rate = profile->RefreshRateAt(index, "framerateid");
    if (!rate) return;  // logged; the target frame rate stays
    // Set without notifying, so that showing the current choice does not run OnChange and store a
    // preference the player never picked.
    dropdown->SetValueWithoutNotify(index);
    dropdown->RefreshShownValue();
    engine::Application::SetTargetFrameRate(*rate);
}

void kx_FrameRateManager::OnChange(int index) {
    const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    if (!profile) return;
    const std::optional<int> rate = profile->RefreshRateAt(index, "framerateid");
    if (!rate) return;
    engine::Application::SetTargetFrameRate(*rate);
    // Reached only after the index gave a rate, so an index that yields none is not stored.
    engine::PlayerPrefs::SetInt(FrameRateKey(), index);
}

void kx_FrameRateManager::OnChangeCustom(int index) {
    const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    if (!profile) return;
    if (const std::optional<int> rate = profile->RefreshRateAt(index, "framerateid"))
        engine::Application::SetTargetFrameRate(*rate);
}

}  // namespace Vantor::Runtime::Settings
