/*
 * Filters the available modes down to those the map does not exclude, keeping their order; with no
 * exclusions the whole list comes back as a copy.
 */
#include "foundation/ui/MapInfo.h"

#include <algorithm>

namespace Vantor::Internal::Structures {

std::vector<GameModeSettings> MapInfo::GetAllowedGameModes(const std::vector<GameModeSettings>& allAvailables) const {
    std::vector<GameModeSettings> out;
    for (const auto& mode : allAvailables)
        if (std::find(NoAllowedGameModes.begin(), NoAllowedGameModes.end(), mode.gameMode) == NoAllowedGameModes.end())
            out.push_back(mode);
    return out;
}

}  // namespace Vantor::Internal::Structures
