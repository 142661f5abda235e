/*
 * Applies the stored settings profile in one call, then sets the frame rate and music volume
 * separately and logs the values now in force.
 */
#include "match/settings/RuntimeSettingsStart.h"

#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/core/Log.h"

namespace Vantor::Runtime::Settings {

bool ApplyStoredRuntimeSettings() {
    kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings();
    if (!profile) return false;
    profile->ApplySettings(kx_RuntimeSettingsProfile::ResolutionApplication::ApplyCurrent, true);
    // "Frame Rate" holds a position in a list of rates, not the rate itself; when the lookup
    // yields nothing, the target stays as it was.
    if (const std::optional<int> rate = profile->RefreshRateAt(profile->GetInt("Frame Rate", 0), "Frame Rate"))
        engine::Application::SetTargetFrameRate(*rate);
    // The current volume is the default, so a profile without this entry changes nothing.
    kx_Vantor::MusicVolume = profile->GetFloat("Music Volume", kx_Vantor::MusicVolume);
    const int quality = engine::QualitySettings::GetQualityLevel();
    const auto& names = engine::QualitySettings::names();
    const int target = engine::Application::targetFrameRate();
    // A quality level outside the list of names is logged as "?", and a target of 0 or less as
    // "unlimited".
    engine::Debug::LogFormat("Runtime settings applied: quality {0} ({1}), target frame rate {2}, music volume {3}",
                             quality, quality >= 0 && quality < static_cast<int>(names.size()) ? names[quality] : "?",
                             target <= 0 ? std::string("unlimited") : std::to_string(target), kx_Vantor::MusicVolume);
    return true;
}

}  // namespace Vantor::Runtime::Settings
