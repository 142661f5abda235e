#pragma once
// Lets a particle effect fade in its emission when it starts and fade it out
// before it goes, so that the last particles die naturally.

#include <functional>

#include "platform/core/Engine.h"

namespace engine {
class ParticleSystem;
}

namespace Vantor::Runtime::Misc {

class kx_ParticleFader : public engine::Behaviour {
public:
    static constexpr float kFadePerSecond = 7;

    bool StartFadeEmit = false;
    bool DestroyAfterTime = false;
    float Emission = 12;
    float DestroyTime = 7;

    void Awake() override;
    void Start() override;
    // Stops the running fades and fades out; then onFinish and, with
    // autoDestroy, the effect's object goes.
    void DoFadeOut(bool autoDestroy, std::function<void()> onFinish);
    void DestroyParticles() { DoFadeOut(true, nullptr); }
    bool isFadingOut() const { return fadingOut_; }

private:
    float Rate() const;
    void SetRate(float rate);
    engine::Routine FadeIn();
    engine::Routine FadeOut(bool autoDestroy, std::function<void()> onFinish);

    engine::Ref<engine::ParticleSystem> particles_;
    bool fadingOut_ = false;
};

}  // namespace Vantor::Runtime::Misc
