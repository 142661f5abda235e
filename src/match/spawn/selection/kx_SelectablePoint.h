#pragma once
// The pieces of the spawn selection screen: a selectable point (the spawn
// point, its icon and its optional look filter), the filter placed beside a
// spawn point, and the icon of one point.

#include <memory>
#include <string>

#include "foundation/config/KitColor.h"
#include "match/spawn/kx_SpawnPointBase.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor::Addons::SpawmSelection {

class kx_SelectablePointUI;

class kx_SelectablePointFilter : public engine::Behaviour {
public:
    std::string CustomName;
    std::shared_ptr<engine::Sprite> CustomShape;
    KitColor CustomNameColor{0, 0, 0, 0};
    bool UseTeamColorForShape = false;
    KitColor CustomShapeColor{0, 0, 0, 0};
    float IconSizeMultiplier = 1;

    bool IsAvailable() const { return true; }
};

struct kx_SelectableSpawnPoint {
    engine::Ref<kx_SpawnPointBase> SpawnPoint;
    engine::Ref<kx_SelectablePointUI> selectablePointUI;
    engine::Ref<kx_SelectablePointFilter> selectableFilter;
};

class kx_SelectablePointUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> shapeImg;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::GameObject> selectedUI;
    kx_SelectableSpawnPoint PointData;

    // Bound to the icon's button.
    void OnClick();
    void OnMouseState(bool over);
    void SetSelected(bool selected);
};

}  // namespace Vantor::Addons::SpawmSelection
