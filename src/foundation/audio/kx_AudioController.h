/*
 * Sends named one-shot sounds to the pooled controller it contains, and runs the background track
 * on a separate source with volume fades.
 */
#pragma once
// The scene's sound player: pooled one-shot sounds by name and one looping
// background track.

#include <memory>
#include <string_view>

#include "foundation/audio/kx_VirtualAudioController.h"

namespace Vantor::Audio {

class kx_AudioController : public engine::Behaviour {
public:
    // Null when no controller can be found.
    static kx_AudioController* Instance();

    kx_VirtualAudioController audioController;
    float maxWeaponDistance = 75;
    float maxExplosionDistance = 100;
    float maxFootstepDistance = 30;
    engine::AudioRolloffMode audioRolloffMode = engine::AudioRolloffMode::Linear;
    std::shared_ptr<engine::AudioClip> BackgroundClip;
    // The level a fade-in rises to. Enabling the component overwrites it with the music volume
    // setting.
    float MaxBackgroundVolume = 0.3f;
    engine::Ref<engine::AudioSource> backgroundSource;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    kx_AudioInstance* PlayClip(std::string_view name) { return audioController.PlayClip(name); }
    void PlayBackground();
    void StopBackground();
    void SetBackgroundVolume(float volume);
    // Fades are started under this name, so this stops a fade-in and a fade-out alike.
    void ForceStopAllFades() { StopCoroutine("Fade"); }

private:
    engine::Routine Fade(float target, bool stopAtEnd);
};

}  // namespace Vantor::Audio
