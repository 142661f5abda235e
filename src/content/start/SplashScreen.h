#pragma once
// The engine's splash screen in the start scene: when it has been shown for
// its duration it tells the objects of its scene by the message
// "OnPostSplashContinue".

#include "platform/core/Engine.h"

namespace content::start {

class SplashScreen : public engine::Behaviour {
public:
    float duration = 1.0f;
    void Start() override;

private:
    engine::Routine Show();
};

}  // namespace content::start
