/*
 * Fills one selector with the device resolutions or the full-screen modes and passes the player's
 * pick to the runtime settings profile. Start chooses the list by settingType, sets the current
 * option and refreshes the selector; later picks come in through the two change handlers. The
 * resolution list and its current entry are reached through the static ResolutionHandler, so they
 * belong to no single component.
 */
#include "match/settings/kx_ResolutionSettings.h"

#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "match/settings/kx_RuntimeSettings.h"
#include "platform/app/Display.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor::Runtime::Settings {

namespace {
// False without a settings screen; the profile then takes a change without being told to store it.
bool AutoSave() {
    kx_RuntimeSettings* screen = kx_RuntimeSettings::Instance();
    return screen && screen->autoSaveSettings;
}
}  // namespace

std::vector<std::string> kx_ResolutionSettings::DisplayModeNames(bool upperCase) {
    std::vector<std::string> names;
    // The order has to match the numbers of the engine's full-screen modes, because Start uses a
    // mode's number as a position in this list.
    for (const char* name : {"ExclusiveFullScreen", "FullScreenWindow", "MaximizedWindow", "Windowed"}) {
        std::string spaced;
        for (const char* c = name; *c; ++c) {
            // The first capital gets no space before it: "MaximizedWindow" becomes "Maximized
            // Window".
            if (*c >= 'A' && *c <= 'Z' && !spaced.empty()) spaced += ' ';
            spaced += *c;
        }
        names.push_back(upperCase ? engine::ToUpper(spaced) : spaced);
    }
    return names;
}

void kx_ResolutionSettings::Start() {
    kx_SingleSettingsBinding* selector = settingsBinding.get();
    if (!selector) return;
    if (settingType == SettingType::Resolution) {
        // Has to run before the names and the current position are read from the handler below.
        FetchResolutions();
        std::vector<std::string> names;
        for (const ResolutionData& r : ResolutionHandler().resolutions) names.push_back(r.Name);
        selector->SetOptions(names, false);
        selector->currentOption = ResolutionHandler().CurrentResolutionRelativeID;
        selector->ApplyCurrentValue(false);
        return;
    }
    selector->SetOptions(DisplayModeNames(selector->autoUpperCase), false);
    int mode = -1;
    if (const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings()) mode = profile->GetInt("Display Mode", -1);
    // -1 means the profile names no mode, so the selector shows the one the screen is in.
    if (mode == -1) mode = static_cast<int>(engine::Screen::fullScreenMode());
    selector->currentOption = mode;
    selector->ApplyCurrentValue(false);
}

void kx_ResolutionSettings::OnChangeDisplayMode(int id) {
    if (kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings()) profile->SetSettingOf("Display Mode", id, AutoSave());
}

void kx_ResolutionSettings::OnChangeResolution(int id) {
    if (id < 0 || id >= static_cast<int>(ResolutionHandler().resolutions.size())) {
        engine::Debug::LogWarningFormat("There is no resolution {0} in the list of {1}.", id, ResolutionHandler().resolutions.size());
        return;
    }
    ResolutionHandler().CurrentResolutionRelativeID = id;
    // Two numbers are kept: id is the position in the list shown, while the entry's own Index is
    // what goes into "Resolution".
    ResolutionHandler().CurrentResolutionAbsoluteID = ResolutionHandler().resolutions[static_cast<std::size_t>(id)].Index;
    if (kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings())
        profile->SetSettingOf("Resolution", ResolutionHandler().CurrentResolutionAbsoluteID, AutoSave());
}

}  // namespace Vantor::Runtime::Settings
