/*
 * Finds sounds by a linear search on their name and sets up a given source from the entry; clips
 * are created on first use and then reused.
 */
#include "foundation/audio/kx_AudioBank.h"

namespace Vantor {

std::shared_ptr<engine::AudioClip> ClipRef::clip() const {
    if (name.empty()) return nullptr;
    // A negative length is turned into 0.
    if (!clip_) clip_ = engine::AudioClip::Create(name, length > 0 ? length : 0.0f);
    return clip_;
}

namespace Audio {

const AudioInfo* kx_AudioBank::Find(std::string_view name) const {
    for (const AudioInfo& info : AudioBank)
        if (info.Name == name) return &info;
    return nullptr;
}

const AudioInfo* kx_AudioBank::PlayAudioInSource(engine::AudioSource* source, std::string_view name) const {
    const AudioInfo* info = Find(name);
    // Checked before the source is touched, so an unknown name leaves its current sound playing.
    if (!info || !source) return nullptr;
    source->clip = info->Clip.clip();
    source->volume = info->Volume;
    source->loop = info->Loop;
    source->spatialBlend = info->SpacialAudio ? 1.0f : 0.0f;
    source->Play();
    return info;
}

}  // namespace Audio
}  // namespace Vantor
