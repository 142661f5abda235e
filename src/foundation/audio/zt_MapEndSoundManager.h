#pragma once
// Warning clips near the end of a match ("Map_End Sound_Details"): each
// active entry plays once when the match timer's whole seconds reach its
// threshold; the lower thresholds list first.

#include <functional>
#include <memory>
#include <vector>

#include "foundation/audio/kx_AudioBank.h"
#include "platform/core/Engine.h"

namespace Vantor {

class zt_MapEndSoundDetails {
public:
    struct Detail {
        ClipRef audioClip;
        float timeToStart = 60;
        bool isActive = true;
        VANTOR_FIELDS(Detail, audioClip, timeToStart, isActive)
    };
    std::vector<Detail> mapSoundsDetails;

    static constexpr const char* kAssetName = "Map_End Sound_Details";
    static std::shared_ptr<const zt_MapEndSoundDetails> Instance();

    VANTOR_FIELDS(zt_MapEndSoundDetails, mapSoundsDetails)
};

class zt_MapEndSoundManager : public engine::Behaviour {
public:
    bool _startMusic = true;  // off: the warnings stay silent
    engine::Ref<engine::AudioSource> _audioSource;
    // The match timer's remaining time in seconds (set by the match timer).
    std::function<float()> currentTime;

    void Awake() override;
    void Update() override;
    // How many warnings have played this match.
    int playedCount() const { return static_cast<int>(played_.size()); }

private:
    std::vector<int> played_;  // thresholds already played
};

}  // namespace Vantor
