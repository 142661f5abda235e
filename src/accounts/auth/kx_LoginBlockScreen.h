#pragma once
// The lock-out screen after too many wrong passwords: a countdown to the stored end time, then
// the continue button and the guest button come back.

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_LoginBlockScreen : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> countText;
    engine::Ref<engine::ui::Button> continueButton;
    double remainingSeconds = 60;

    // "{minutes:D2}m:{seconds:D2}s" of a span in seconds.
    static std::string CountText(double seconds);

    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

private:
    void Initialize();
    void Tick();
};

}  // namespace Vantor
