#pragma once
// A map entry of the game data.

#include <string>
#include <vector>

#include "foundation/config/GameModeSettings.h"
#include "foundation/types/KitEnums.h"
#include "platform/data/JsonRecord.h"

namespace Vantor::Internal::Structures {

class MapInfo {
public:
    std::string ShowName;
    std::string m_Scene;  // editing tools only
    std::string RealSceneName;
    std::string Preview;  // sprite name
    bool AllowVehicle = false;
    bool EnableMap = true;
    std::vector<GameMode> NoAllowedGameModes;
    int jetPackRange = 20;

    // The given modes, in order, without the ones this map does not allow.
    std::vector<GameModeSettings> GetAllowedGameModes(const std::vector<GameModeSettings>& allAvailables) const;

    VANTOR_FIELDS(MapInfo, ShowName, m_Scene, RealSceneName, Preview, AllowVehicle, EnableMap, NoAllowedGameModes,
                  jetPackRange)
};

}  // namespace Vantor::Internal::Structures
