#pragma once
// A sound player on an object. Its time advances with each frame (unscaled,
// times the pitch) after Update; a clip that does not loop stops at its end.
// One-shots play on top of the clip without changing it. Play-on-awake
// sources start at the first audio pass after they are enabled, so code that
// adds the component can still set the clip.

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/audio/AudioClip.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource : public Behaviour {
public:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        float time = 0.0f;
    };

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0.0f;  // 0: 2D, 1: fully 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.0f;
    float spread = 0.0f;
    float panStereo = 0.0f;
    int priority = 128;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;

    // Starts the clip from its beginning (resumes it when paused). A disabled
    // source, or one without a clip, logs a warning and does not play.
    void Play();
    void PlayDelayed(float delaySeconds);
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot is playing (paused and delayed sources are not).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    // Playback position in the clip, seconds; setting it seeks.
    float time() const { return time_; }
    void SetTime(float seconds);
    int timeSamples() const;

    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // How many times the clip was started (tests, diagnostics).
    int playCount() const { return playCount_; }

    // The heard volume at the listener: volume, listener volume, mute and the
    // distance roll-off blended by spatialBlend.
    float EffectiveVolume() const;
    float Attenuation(float distance) const;

    // Plays a clip at a point on a new object "One shot audio" that is
    // destroyed when the clip ends. Returns the source.
    static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

    // One frame of playback (called by the audio service).
    void Advance(float deltaTime, bool listenerPaused);

private:
    bool playing_ = false;
    bool paused_ = false;
    bool pendingAwakePlay_ = false;
    float delay_ = 0.0f;
    float time_ = 0.0f;
    int playCount_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
