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
thread_local kx_ResolutionSettings::ResolutionHandlerData t_handler;

bool AutoSave() {
    kx_RuntimeSettings* screen = kx_RuntimeSettings::Instance();
    return screen && screen->autoSaveSettings;
}
}  // namespace

kx_ResolutionSettings::ResolutionHandlerData& kx_ResolutionSettings::ResolutionHandler() { return t_handler; }

void kx_ResolutionSettings::FetchResolutions() {
    const std::vector<engine::Resolution>& device = engine::Screen::resolutions();
    engine::Resolution current = engine::Screen::currentResolution();
    if (const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
        profile && profile->HasSettingDefinedFor("Resolution")) {
        const int stored = profile->GetInt("Resolution", -1);
        if (stored != -1 && stored >= 0 && stored < static_cast<int>(device.size()))
            current = device[static_cast<std::size_t>(stored)];
    }
    ResolutionHandlerData& handler = t_handler;
    handler = ResolutionHandlerData{};
    for (std::size_t i = 0; i < device.size(); ++i) {
        const engine::Resolution& r = device[i];
        bool seen = false;
        for (const ResolutionData& kept : handler.resolutions)
            seen = seen || (kept.resolution.width == r.width && kept.resolution.height == r.height);
        if (seen) continue;
        ResolutionData entry;
        entry.Index = static_cast<int>(i);
        entry.Name = engine::Format("{0} X {1}", r.width, r.height);
        entry.resolution = r;
        if (r.width == current.width && r.height == current.height) {
            handler.CurrentResolutionAbsoluteID = entry.Index;
            handler.CurrentResolutionRelativeID = static_cast<int>(handler.resolutions.size());
        }
        handler.resolutions.push_back(std::move(entry));
    }
}

std::vector<std::string> kx_ResolutionSettings::DisplayModeNames(bool upperCase) {
    std::vector<std::string> names;
    for (const char* name : {"ExclusiveFullScreen", "FullScreenWindow", "MaximizedWindow", "Windowed"}) {
        std::string spaced;
        for (const char* c = name; *c; ++c) {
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
        FetchResolutions();
        std::vector<std::string> names;
        for (const ResolutionData& r : t_handler.resolutions) names.push_back(r.Name);
        selector->SetOptions(names, false);
        selector->currentOption = t_handler.CurrentResolutionRelativeID;
        selector->ApplyCurrentValue(false);
        return;
    }
    selector->SetOptions(DisplayModeNames(selector->autoUpperCase), false);
    int mode = -1;
    if (const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings()) mode = profile->GetInt("Display Mode", -1);
    if (mode == -1) mode = static_cast<int>(engine::Screen::fullScreenMode());
    selector->currentOption = mode;
    selector->ApplyCurrentValue(false);
}

void kx_ResolutionSettings::OnChangeDisplayMode(int id) {
    if (kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings()) profile->SetSettingOf("Display Mode", id, AutoSave());
}

void kx_ResolutionSettings::OnChangeResolution(int id) {
    if (id < 0 || id >= static_cast<int>(t_handler.resolutions.size())) {
        engine::Debug::LogWarningFormat("There is no resolution {0} in the list of {1}.", id, t_handler.resolutions.size());
        return;
    }
    t_handler.CurrentResolutionRelativeID = id;
    t_handler.CurrentResolutionAbsoluteID = t_handler.resolutions[static_cast<std::size_t>(id)].Index;
    if (kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings())
        profile->SetSettingOf("Resolution", t_handler.CurrentResolutionAbsoluteID, AutoSave());
}

}  // namespace Vantor::Runtime::Settings
