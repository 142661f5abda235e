#pragma once
// The detection levels of the aim assist, tried in order: ever wider and
// longer capsules along the view.

#include <cstddef>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Vantor {

class AimAssistLevelPreset {
public:
    struct AssistLayer {
        float assistence = 0.5f;  // how far the look turns toward the target
        float detectArea = 2;     // capsule diameter
        float maxDistance = 100;  // sweep length
        VANTOR_FIELDS(AssistLayer, assistence, detectArea, maxDistance)
    };

    std::vector<AssistLayer> assistLayers;

    const AssistLayer& operator[](std::size_t i) const { return assistLayers[i]; }
    std::size_t Count() const { return assistLayers.size(); }

    VANTOR_FIELDS(AimAssistLevelPreset, assistLayers)
};

}  // namespace Vantor
