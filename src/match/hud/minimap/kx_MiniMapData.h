#pragma once
// The minimap's shared look (configuration asset "MiniMapData"): icon and
// plane templates, whether enemies show while firing, and the team mate and
// enemy icons with their colours.

#include <memory>
#include <string>

#include "foundation/config/KitColor.h"
#include "platform/data/JsonRecord.h"

namespace engine {
class Sprite;
}

namespace Vantor {

class kx_MiniMapData {
public:
    static constexpr const char* kAssetName = "MiniMapData";

    std::string IconPrefab = "MiniMap Icon";        // template of one icon
    std::string ScreenShotPrefab;
    std::string mapPlane = "MiniMap Plane";         // template holding a kx_MiniMapPlane
    bool showEnemysWhenFire = true;
    std::string PlayerSetupTemplate;                // template of the players' map item
    std::string TeamMateIcon = "MiniMap Team Mate";  // sprite names
    KitColor TeammateIconColor{0, 0, 1, 1};
    std::string EnemyIcon = "MiniMap Enemy";
    KitColor EnemyIconColor{1, 0, 0, 1};

    // The client's asset, loaded on first use (the defaults without a file).
    static std::shared_ptr<const kx_MiniMapData> Load();
    std::shared_ptr<engine::Sprite> TeamMateSprite() const;
    std::shared_ptr<engine::Sprite> EnemySprite() const;

    VANTOR_FIELDS(kx_MiniMapData, IconPrefab, ScreenShotPrefab, mapPlane, showEnemysWhenFire, PlayerSetupTemplate,
                  TeamMateIcon, TeammateIconColor, EnemyIcon, EnemyIconColor)

private:
    mutable std::shared_ptr<engine::Sprite> teamMate_, enemy_;
};

// A sprite standing for a named image: a white dot (an arrow for arrow names), tinted when drawn.
std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name);

}  // namespace Vantor
