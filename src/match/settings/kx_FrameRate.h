#pragma once
// The frame-rate counter: the mean frames per second over each interval,
// shown while the runtime setting "Show Frame Rate" is on.

#include <string>

#include "foundation/events/kx_Event.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/ui/Text.h"

namespace Vantor::Runtime::Settings {

class kx_FrameRate : public kx_Behaviour {
    KX_BEHAVIOUR(kx_FrameRate)
public:
    float updateInterval = 0.4f;
    std::string textFormat = "<b>FPS:</b> {0}";
    engine::Ref<engine::ui::Text> TextUI;
    std::string framerate;
    float timeleft = 0;
    int rate = 0;
    float accum = 0;
    int frames = 0;
    bool countFPS = true;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnUpdate() override;

    // Re-reads "Show Frame Rate" and shows or hides the label.
    void ApplySettings();

private:
    kx_ListenerId settingsListener_ = 0;
};

}  // namespace Vantor::Runtime::Settings
