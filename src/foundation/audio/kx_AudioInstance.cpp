/*
 * Plays one entry at a time on its own audio source and schedules a delayed Stop for clips that do
 * not loop.
 */
#include "foundation/audio/kx_AudioInstance.h"

namespace Vantor::Audio {

void kx_AudioInstance::Awake() {
    aSource = GetComponent<engine::AudioSource>();
    if (!aSource) aSource = gameObject()->AddComponent<engine::AudioSource>();
    aSource->playOnAwake = false;
    // Invoke and CancelInvoke find the method by this name.
    RegisterMethod("Stop", [this] { Stop(); });
}

int kx_AudioInstance::SetInstance(const AudioInfo& info) {
    if (!aSource) return ID;
    // The Stop timed for the previous clip would otherwise cut off the new one.
    CancelInvoke("Stop");
    aSource->clip = info.Clip.clip();
    aSource->volume = info.Volume;
    aSource->spatialBlend = info.SpacialAudio ? 1.0f : 0.0f;
    aSource->loop = info.Loop;
    aSource->Play();
    playingAudio = info;
    if (!info.Loop && aSource->clip) Invoke("Stop", aSource->clip->length());
    return ID;
}

void kx_AudioInstance::Stop() {
    if (aSource) aSource->Stop();
}

}  // namespace Vantor::Audio
