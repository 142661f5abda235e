#pragma once
// A tracked object's icon on the minimap (players, bots, objectives). Team
// mates show always; enemies only while something reveals them (ShowItem).
// The minimap places the icon on its update frames: the target's viewport
// point through the map camera, pinned to the border when off screen.

#include <memory>
#include <string>

#include "player/sync/PlayerBodyDisplays.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace Vantor {

class kx_MiniMap;
class kx_IconItem;

class kx_MiniMapItem : public PlayerMapMarkerDisplay {
    KX_BEHAVIOUR(kx_MiniMapItem)
public:
    enum class IconType : int { General = 0, Player = 1, Bot = 2 };
    enum class ItemEffect : int { None = 0, Pulsing = 1, Fade = 2 };

    engine::Ref<engine::Transform> Target;
    engine::Vector3 OffSet;
    std::shared_ptr<engine::Sprite> Icon, DeathIcon;
    engine::Color IconColor{1, 1, 1, 0.9f};
    float Size = 20;
    IconType m_IconType = IconType::General;
    bool ShowCircleArea = false;
    float CircleAreaRadius = 10;
    engine::Color CircleAreaColor{1, 1, 1, 0.9f};
    bool isInteractable = true;
    std::string InfoItem = "Info Icon here";
    bool OffScreen = true;
    bool DestroyWithObject = true;
    float BorderOffScreen = 0.01f;
    float OffScreenSize = 10;
    bool isHoofdPunt = false;
    float RenderDelay = 0.3f;
    ItemEffect m_Effect = ItemEffect::None;
    bool useCustomIconPrefab = false;
    std::string CustomIconPrefab;

    // Run time: the icon's UI pieces.
    engine::Ref<engine::ui::Image> Graphic;
    engine::Ref<engine::ui::RectTransform> GraphicRect;
    engine::Ref<engine::ui::RectTransform> RectRoot;
    engine::Ref<engine::GameObject> cacheItem;
    engine::Ref<engine::ui::RectTransform> CircleAreaRect;
    engine::Vector3 position;
    engine::Ref<kx_MiniMap> MiniMap;
    engine::Vector3 screenPos;
    bool isVisible = true;
    bool isTeamMate = true;
    // Whether the last placement pinned the icon to the border.
    bool isOffScreen = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowItem() override;
    void HideItem() override;
    // Holds the icon shown (true: HideItem does nothing) or lets it go hidden (false); fire flashes
    // leave a held icon alone.
    void SetRevealHold(bool hold);
    bool revealHold() const override { return revealHold_; }
    void DestroyItem(bool immediately);
    void SetIcon(std::shared_ptr<engine::Sprite> sprite);
    bool isTeamMateBot() const { return m_IconType == IconType::Bot && isTeamMate; }
    // Creates the icon on the scene's minimap (once); false without a minimap.
    bool CreateIcon();
    // Places the icon (the minimap calls it on its update frames).
    void IconControl();
    void OnLocalSpawn();

private:
    std::uint64_t spawnId_ = 0;
    bool revealHold_ = false;
};

}  // namespace Vantor
