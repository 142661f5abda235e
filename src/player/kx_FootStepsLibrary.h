#pragma once
// The footstep sounds by surface tag (configuration asset "FootStepsLibrary").

#include <memory>
#include <string>
#include <vector>

#include "foundation/audio/kx_AudioBank.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

class kx_FootStepsLibrary {
public:
    struct AudioGroup {
        std::string Tag;
        std::vector<ClipRef> StepSounds;
        VANTOR_FIELDS(AudioGroup, Tag, StepSounds)
    };

    static constexpr const char* kAssetName = "FootStepsLibrary";
    // None when the asset is missing.
    static std::shared_ptr<const kx_FootStepsLibrary> Instance();

    struct Range {
        float x = 0.95f;  // lowest
        float y = 1.05f;  // highest
        VANTOR_FIELDS(Range, x, y)
    };

    std::vector<AudioGroup> Groups;
    Range pitchRange;

    // The first group with that tag, else the first group; null without groups.
    const AudioGroup* GetGroupFor(const std::string& tag) const;

    VANTOR_FIELDS(kx_FootStepsLibrary, Groups, pitchRange)
};

}  // namespace Vantor
