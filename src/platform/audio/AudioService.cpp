/*
 * Advances the registered sources after each Update, and answers the static AudioListener calls
 * from the client's shared volume, pause switch and listener list. Setters and OnEnable go through
 * Get() and need a current engine, while getters and OnDisable use Find() and accept that there is
 * no service.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"

namespace engine {

AudioService* AudioService::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<AudioService>() : nullptr;
}

void AudioService::OnAfterUpdate() {
    // Unscaled time keeps sounds running at normal speed while the game is slowed or stopped.
    const float dt = engine().time().unscaledDeltaTime;
    const bool paused = pause;
    sources_.ForEach([dt, paused](AudioSource* s) { s->Advance(dt, paused); });
}

AudioListener* AudioService::listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

void AudioService::AddListener(AudioListener* l) {
    // Removing first keeps each listener in the list once and moves it to the end. After A and B
    // are enabled B is heard from, and disabling B hands back to A.
    RemoveListener(l);
    listeners_.push_back(l);
}

void AudioService::RemoveListener(AudioListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

float AudioListener::volume() {
    AudioService* s = AudioService::Find();
    return s ? s->volume : 1.0f;
}

void AudioListener::SetVolume(float value) { AudioService::Get().volume = Mathf::Clamp01(value); }

bool AudioListener::pause() {
    AudioService* s = AudioService::Find();
    return s && s->pause;
}

void AudioListener::SetPause(bool value) { AudioService::Get().pause = value; }

AudioListener* AudioListener::active() {
    AudioService* s = AudioService::Find();
    return s ? s->listener() : nullptr;
}

void AudioListener::OnEnable() { AudioService::Get().AddListener(this); }

void AudioListener::OnDisable() {
    if (AudioService* s = AudioService::Find()) s->RemoveListener(this);
}

}  // namespace engine
