#pragma once
// A named sound bank and the clip references of the audio assets.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

// A clip as the audio assets name it: its name and length in seconds.
struct ClipRef {
    ClipRef() = default;
    ClipRef(std::string clipName, float seconds) : name(std::move(clipName)), length(seconds) {}

    std::string name;
    float length = 0;
    VANTOR_FIELDS(ClipRef, name, length)

    bool empty() const { return name.empty(); }
    // The clip (made once per reference); none for an empty reference.
    std::shared_ptr<engine::AudioClip> clip() const;

private:
    mutable std::shared_ptr<engine::AudioClip> clip_;
};

namespace Audio {

struct AudioInfo {
    std::string Name;
    ClipRef Clip;
    float Volume = 1;
    bool SpacialAudio = false;
    bool Loop = false;
    VANTOR_FIELDS(AudioInfo, Name, Clip, Volume, SpacialAudio, Loop)
};

class kx_AudioBank {
public:
    std::vector<AudioInfo> AudioBank;

    // The first entry with that name, or none.
    const AudioInfo* Find(std::string_view name) const;
    // Plays the named entry on a given source; returns the entry (none: nothing played).
    const AudioInfo* PlayAudioInSource(engine::AudioSource* source, std::string_view name) const;

    VANTOR_FIELDS(kx_AudioBank, AudioBank)
};

}  // namespace Audio
}  // namespace Vantor
