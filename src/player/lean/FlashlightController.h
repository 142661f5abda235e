#pragma once
// The player's flashlight: the F key steps it through on, brighter and off.

#include <memory>

#include "platform/core/Engine.h"

namespace engine {
class Light;
class AudioSource;
class AudioClip;
}  // namespace engine

namespace Vantor {

class FlashlightController : public engine::Behaviour {
public:
    static constexpr float kBrighter = 3;

    engine::Ref<engine::Light> spotlight;
    bool isFlashlightOn = false;
    int clickCount = 0;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> toggleSound;

    void Start() override;
    void Update() override;
    // One press: on, then brighter, then off (and again).
    void Toggle();
};

}  // namespace Vantor
