/*
 * Simulates playback by moving a position along the clip's length. OnEnable registers the source
 * with AudioService, which then calls Advance once per pass; that starts a play-on-awake clip,
 * uses up any delay, and moves, wraps or ends the position. Play, Pause, UnPause and Stop only set
 * the flags and times that Advance reads, and playing_ and paused_ are never both true.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"

namespace engine {

void AudioSource::OnEnable() {
    AudioService::Get().AddSource(this);
    pendingAwakePlay_ = true;
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioService* s = AudioService::Find()) s->RemoveSource(this);
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float delaySeconds) {
    // An explicit call replaces the pending play-on-awake start, even when it is refused below.
    pendingAwakePlay_ = false;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    if (!clip) {
        Debug::LogWarning("AudioSource on '" + name() + "' has no clip to play");
        return;
    }
    // A paused clip keeps its position and resumes; one that is already playing starts over. Both
    // count in playCount_.
    if (!paused_) time_ = 0.0f;
    paused_ = false;
    playing_ = true;
    delay_ = delaySeconds > 0.0f ? delaySeconds : 0.0f;
    ++playCount_;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("PlayOneShot was called with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    oneShots_.push_back({std::move(oneShot), volumeScale, 0.0f});
}

void AudioSource::Stop() {
    // Stopping a source before its first audio pass therefore also cancels play-on-awake.
    pendingAwakePlay_ = false;
    playing_ = false;
    paused_ = false;
    delay_ = 0.0f;
    time_ = 0.0f;
    oneShots_.clear();
}

// One-shots are not held back: they keep advancing, and isPlaying() stays true until they end.
void AudioSource::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
}

bool AudioSource::isPlaying() const { return (playing_ && delay_ <= 0.0f) || !oneShots_.empty(); }

void AudioSource::SetTime(float seconds) {
    const float len = clip ? clip->length() : 0.0f;
    // Without a clip the range is empty and the position becomes 0.
    time_ = Mathf::Clamp(seconds, 0.0f, len);
}

int AudioSource::timeSamples() const {
    return clip ? static_cast<int>(std::lround(time_ * static_cast<float>(clip->frequency()))) : 0;
}

float AudioSource::Attenuation(float distance) const {
    // The small floor keeps the divisor above zero. With the default distances, logarithmic
    // roll-off gives 0.25 at distance 4 and stays at 0.002 from 500 on, never reaching silence.
    const float minD = minDistance > 0.0f ? minDistance : 0.0001f;
    const float maxD = Mathf::Max(maxDistance, minD);
    const float d = Mathf::Clamp(distance, minD, maxD);
    if (rolloffMode == AudioRolloffMode::Logarithmic) return minD / d;
    // Equal distances would divide zero by zero below. Linear and Custom share this formula: from
    // 1 to 5, distance 3 gives 0.5.
    if (maxD <= minD) return 1.0f;
    return 1.0f - (d - minD) / (maxD - minD);
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0.0f;
    float v = volume;
    if (!ignoreListenerVolume) v *= AudioListener::volume();
    if (spatialBlend > 0.0f) {
        float att = 1.0f;
        if (AudioListener* l = AudioListener::active())
            att = Attenuation(Vector3::Distance(l->transform()->position(), transform()->position()));
        // An attenuation of 0.25 at blend 0.5 gives a factor of 0.625. With no active listener the
        // factor is 1.
        v *= Mathf::Lerp(1.0f, att, Mathf::Clamp01(spatialBlend));
    }
    return v;
}

void AudioSource::Advance(float dt, bool listenerPaused) {
    if (pendingAwakePlay_) {
        pendingAwakePlay_ = false;
        // Runs before the pause check, so a source enabled during a listener pause is already
        // started and moves on once the pause ends.
        if (playOnAwake && clip && !playing_) Play();
    }
    if (listenerPaused && !ignoreListenerPause) return;
    // A negative pitch moves forward at the same speed as its positive value.
    const float step = dt * std::fabs(pitch);
    for (OneShot& s : oneShots_) s.time += step;
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return !s.clip || s.time >= s.clip->length(); }),
                    oneShots_.end());
    if (!playing_) return;
    float left = dt;
    if (delay_ > 0.0f) {
        // The delay runs in plain seconds, without pitch, and the rest of the frame goes to the
        // clip: a 0.1 s frame with 0.03 s of delay left plays 0.07 s.
        const float used = Mathf::Min(delay_, left);
        delay_ -= used;
        left -= used;
    }
    if (left <= 0.0f) return;
    const float len = clip ? clip->length() : 0.0f;
    time_ += left * std::fabs(pitch);
    if (time_ < len) return;
    if (loop && len > 0.0f) {
        // Keeps the overshoot so loops stay in time: 2.3 s in a 2 s clip becomes 0.3, and a step
        // spanning several loops works too.
        time_ = std::fmod(time_, len);
    } else {
        playing_ = false;
        time_ = 0.0f;
    }
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume) {
    if (!clip) return nullptr;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    source->spatialBlend = 1.0f;
    source->volume = volume;
    // Starting here also clears the pending play-on-awake, so the clip is not started twice.
    source->Play();
    // The clip runs in unscaled time, so its length is multiplied by the time scale: 2 s at scale
    // 0.5 gives a delay of 1. The floor keeps a stopped game from making the delay zero.
    const float scale = Mathf::Max(Time::timeScale(), 0.01f);
    Destroy(go, clip->length() * scale);
    return source;
}

}  // namespace engine
