/*
 * Wraps an audio source with the entry it last played and the queries a pool needs to find an idle
 * player.
 */
#pragma once
// One pooled audio player.

#include "foundation/audio/kx_AudioBank.h"
#include "platform/core/Engine.h"

namespace Vantor::Audio {

class kx_AudioInstance : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> aSource;
    int ID = 0;
    AudioInfo playingAudio;

    void Awake() override;
    // Plays the entry; returns ID.
    int SetInstance(const AudioInfo& info);
    void Stop();
    bool isPlaying() const { return aSource && aSource->isPlaying(); }
    // Compares clip pointers, so an equal sound loaded twice does not match.
    bool isPlayingClip(const std::shared_ptr<engine::AudioClip>& clip) const {
        return isPlaying() && aSource->clip == clip;
    }
};

}  // namespace Vantor::Audio
