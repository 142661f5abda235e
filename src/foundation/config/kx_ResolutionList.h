#pragma once
// The device's resolutions as the settings offer them: each width x height once (first
// occurrence, keeping its place in the device list), and which entry is the current one (the
// stored "Resolution" when there is one, else the screen's). The runtime settings profile applies
// the player's pick from it; the resolution page fills its selector from it.

#include <string>
#include <vector>

#include "platform/app/DisplayState.h"

namespace Vantor {

class kx_ResolutionList {
public:
    struct ResolutionData {
        int Index = 0;  // position in the device list
        std::string Name;
        engine::Resolution resolution;
    };
    struct HandlerData {
        std::vector<ResolutionData> resolutions;
        int CurrentResolutionAbsoluteID = -1;  // in the device list
        int CurrentResolutionRelativeID = -1;  // in `resolutions`
    };

    static HandlerData& Handler();
    static void Fetch();
};

}  // namespace Vantor
