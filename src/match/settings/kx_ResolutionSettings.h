#pragma once
// The companion of a selector on the resolution page: it fills the selector
// with the device's resolutions (each size once) or the full-screen modes,
// and writes the player's choice into "Resolution" or "Display Mode".

#include <string>
#include <vector>

#include "foundation/config/kx_ResolutionList.h"
#include "platform/app/DisplayState.h"
#include "platform/core/Engine.h"

namespace Vantor::Runtime::Settings {

class kx_SingleSettingsBinding;

class kx_ResolutionSettings : public engine::Behaviour {
public:
    enum class SettingType : int { DisplayMode = 0, Resolution = 1 };

    using ResolutionData = kx_ResolutionList::ResolutionData;
    using ResolutionHandlerData = kx_ResolutionList::HandlerData;

    SettingType settingType = SettingType::Resolution;
    engine::Ref<kx_SingleSettingsBinding> settingsBinding;

    static ResolutionHandlerData& ResolutionHandler() { return kx_ResolutionList::Handler(); }
    // The device list with each width x height kept once (first occurrence), and the current entry.
    static void FetchResolutions() { kx_ResolutionList::Fetch(); }
    // The engine's full-screen mode names as spaced words ("Full Screen Window").
    static std::vector<std::string> DisplayModeNames(bool upperCase);

    void Start() override;
    // Bound to the selector's change.
    void OnChangeDisplayMode(int id);
    void OnChangeResolution(int id);
};

}  // namespace Vantor::Runtime::Settings
