#pragma once
// The idle watch: a player who gives no input for AFKTimeLimit seconds is sent
// back to the menu, with a countdown warning over the last 10 seconds.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_AFK : public kx_Behaviour {
    KX_BEHAVIOUR(kx_AFK)
public:
    engine::Ref<engine::ui::Text> afkText;
    float lastInput = 0;
    engine::Vector3 oldMousePosition;
    bool Leaving = false;
    // Half of the limit has passed without input.
    bool Watching = false;
    float AFKTimeLimit = 60;

    static constexpr float kWarningSeconds = 10;

    void Start() override;
    void OnUpdate() override;

private:
    void ShowWarning(bool show, float secondsLeft = 0);
    void Leave();
};

}  // namespace Vantor
