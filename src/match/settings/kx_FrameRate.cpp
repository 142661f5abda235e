/*
 * Shows the average frame rate on a label, refreshed once per updateInterval, and shows or hides
 * that label by the player's settings, again whenever they change.
 */
#include "match/settings/kx_FrameRate.h"

#include <cmath>

#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Time.h"
#include "platform/text/Format.h"

namespace Vantor::Runtime::Settings {

void kx_FrameRate::OnEnable() {
    kx_Behaviour::OnEnable();
    // An id of 0 means not registered, so enabling twice does not add a second listener.
    if (settingsListener_ == 0)
        settingsListener_ = kx_EventHandler::onGameSettingsChange.Add(this, [this] { ApplySettings(); });
}

void kx_FrameRate::OnDisable() {
    kx_Behaviour::OnDisable();
    if (settingsListener_ != 0) kx_EventHandler::onGameSettingsChange.Remove(settingsListener_);
    settingsListener_ = 0;
}

void kx_FrameRate::Start() {
    timeleft = updateInterval;
    ApplySettings();
}

void kx_FrameRate::ApplySettings() {
    // The current value is the default, so a profile without the entry leaves the display as it
    // is.
    if (const kx_RuntimeSettingsProfile* profile = kx_Vantor::Settings())
        countFPS = profile->GetBool("Show Frame Rate", countFPS);
    if (engine::ui::Text* label = TextUI.get()) label->gameObject()->SetActive(countFPS);
}

void kx_FrameRate::OnUpdate() {
    engine::ui::Text* label = TextUI.get();
    if (!label || !countFPS) return;
    const float dt = engine::Time::deltaTime();
    // A frame of no length (a paused or stepped clock) says nothing about the rate.
    if (dt > 0) {
        timeleft -= dt;
        // The time scale cancels slow motion out of the sample: at scale 0.5, a dt of 1/120 s
        // counts as 60.
        accum += engine::Time::timeScale() / dt;
        ++frames;
        if (timeleft <= 0) {
            // This is the mean of the per-frame rates, rounded down: samples of 60 and 31 give 45.
            // The increment above keeps frames from being 0 here.
            rate = static_cast<int>(std::floor(accum / static_cast<float>(frames)));
            framerate = std::to_string(rate);
            timeleft = updateInterval;
            accum = 0;
            frames = 0;
        }
    }
    label->SetText(engine::Format(textFormat, framerate));
}

}  // namespace Vantor::Runtime::Settings
