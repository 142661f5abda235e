#pragma once
// Fades the audio source beside it in from silence when enabled.

#include "platform/audio/AudioSource.h"
#include "platform/math/AnimationCurve.h"

namespace Vantor::Audio {

class kx_AudioFader : public engine::Behaviour {
public:
    float TargetVolume = 1;
    float Delay = 0;
    bool FadeInOnStart = true;
    float FadeDutation = 1;
    engine::AnimationCurve FadeInCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::AudioSource> ASource;

    void OnEnable() override;

private:
    engine::Routine FadeIn();
};

}  // namespace Vantor::Audio
