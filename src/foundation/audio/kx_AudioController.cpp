#include "foundation/audio/kx_AudioController.h"

#include <algorithm>

#include "foundation/config/kx_Vantor.h"

namespace Vantor::Audio {

namespace {
// The controller in use, for the client it was found in. A controller that
// becomes active and enabled takes the place when it is empty; the scene is
// searched only when a client first asks and after the one in use is
// destroyed (shots and explosions ask on every hit, in matches with none).
thread_local engine::Ref<kx_AudioController> t_instance;
thread_local const engine::Engine* t_client = nullptr;
thread_local bool t_searched = false;
constexpr float kFadeSeconds = 1.0f;
}  // namespace

kx_AudioController* kx_AudioController::Instance() {
    const engine::Engine* client = engine::Engine::TryCurrent();
    if (client != t_client) {
        t_client = client;
        t_instance.reset();
        t_searched = false;
    }
    if (!t_instance && !t_searched && client) {
        t_instance = engine::FindObjectOfType<kx_AudioController>();
        t_searched = true;
    }
    return t_instance.get();
}

void kx_AudioController::Awake() {
    backgroundSource = GetComponent<engine::AudioSource>();
    if (!backgroundSource) backgroundSource = gameObject()->AddComponent<engine::AudioSource>();
    backgroundSource->playOnAwake = false;
}

void kx_AudioController::OnEnable() {
    MaxBackgroundVolume = kx_Vantor::MusicVolume;
    const engine::Engine* client = engine::Engine::TryCurrent();
    if (client == t_client && !t_instance) t_instance = this;
}

void kx_AudioController::Start() { audioController.Initialized(transform()); }

void kx_AudioController::OnDestroy() {
    if (t_instance.get() != this) return;
    t_instance.reset();
    t_searched = false;  // another one may be in the scene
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
