/*
 * Starts a coroutine on enable that mutes the source, waits out the delay, plays it and raises its
 * volume along the curve to the target.
 */
#include "foundation/audio/kx_AudioFader.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace Vantor::Audio {

void kx_AudioFader::OnEnable() {
    if (!ASource) ASource = GetComponent<engine::AudioSource>();
    if (ASource && FadeInOnStart) StartCoroutine(FadeIn(), "FadeIn");
}

engine::Routine kx_AudioFader::FadeIn() {
    ASource->volume = 0;
    if (Delay > 0) co_await engine::WaitForSeconds(Delay);
    // The source may have been destroyed during the wait.
    if (!ASource) co_return;
    ASource->Play();
    // The floor avoids a division by zero.
    const float length = FadeDutation > 0 ? FadeDutation : 1e-3f;
    for (float t = 0; ASource;) {
        t = std::min(1.0f, t + engine::Time::deltaTime() / length);
        ASource->volume = FadeInCurve.Evaluate(t) * TargetVolume;
        if (t >= 1) break;
        co_await engine::NextFrame();
    }
}

}  // namespace Vantor::Audio
