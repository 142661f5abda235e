/*
 * Finds and caches one controller per thread and fades its looping background track. Playing
 * starts the track silently and raises it to the maximum volume; stopping lowers it to 0 and then
 * halts the source. Both stop any running fade first, so two fades never work on the volume
 * together.
 */
#include "foundation/audio/kx_AudioController.h"

#include <algorithm>

#include "foundation/config/kx_Vantor.h"

namespace Vantor::Audio {

namespace {
thread_local engine::Ref<kx_AudioController> t_instance;
constexpr float kFadeSeconds = 1.0f;
}  // namespace

kx_AudioController* kx_AudioController::Instance() {
    // Searches again whenever the cached controller is gone, for example after a scene change.
    if (!t_instance) t_instance = engine::FindObjectOfType<kx_AudioController>();
    return t_instance.get();
}

void kx_AudioController::Awake() {
    backgroundSource = GetComponent<engine::AudioSource>();
    if (!backgroundSource) backgroundSource = gameObject()->AddComponent<engine::AudioSource>();
    backgroundSource->playOnAwake = false;
}

void kx_AudioController::OnEnable() { MaxBackgroundVolume = kx_Vantor::MusicVolume; }

void kx_AudioController::Start() { audioController.Initialized(transform()); }

void kx_AudioController::OnDestroy() {
    if (t_instance.get() == this) t_instance.reset();
}

void kx_AudioController::PlayBackground() {
    if (!BackgroundClip || !backgroundSource) return;
    backgroundSource->clip = BackgroundClip;
    backgroundSource->volume = 0;
    backgroundSource->playOnAwake = false;
    backgroundSource->loop = true;
    backgroundSource->Play();
    // Without this, a fade-out still under way would lower the new track and stop it at the end.
    ForceStopAllFades();
    StartCoroutine(Fade(MaxBackgroundVolume, false), "Fade");
}

void kx_AudioController::StopBackground() {
    if (!backgroundSource) return;
    ForceStopAllFades();
    StartCoroutine(Fade(0, true), "Fade");
}

void kx_AudioController::SetBackgroundVolume(float volume) {
    if (backgroundSource) backgroundSource->volume = volume;
}

engine::Routine kx_AudioController::Fade(float target, bool stopAtEnd) {
    // The exact comparison ends the loop because min and max clamp the last step onto the target.
    // The speed is one full volume unit per second: with frames of 0.02 s, going from 0 to 0.3
    // takes about 15 frames.
    while (backgroundSource && backgroundSource->volume != target) {
        const float step = engine::Time::deltaTime() / kFadeSeconds;
        const float v = backgroundSource->volume;
        backgroundSource->volume = v < target ? std::min(target, v + step) : std::max(target, v - step);
        co_await engine::NextFrame();
    }
    if (stopAtEnd && backgroundSource) backgroundSource->Stop();
}

}  // namespace Vantor::Audio
