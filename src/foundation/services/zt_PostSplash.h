#pragma once
// Start scene helpers: the hand-over to "Login" after the splash, the
// persistent "[EARLY ACCESS]" label and a clock check.

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor {

class zt_PostSplash : public engine::Behaviour {
public:
    static constexpr const char* kNextScene = "Login";
    void Awake() override;
    // Bound by name to the end of the splash.
    void OnPostSplashContinue();
};

class zt_BetaText : public engine::Behaviour {
public:
    static zt_BetaText* Instance();
    engine::Ref<engine::ui::Text> tmpText;
    void Awake() override;
    void OnDestroy() override;
};

class zt_Test : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace Vantor
