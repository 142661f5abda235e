/*
 * Builds one minimap icon for a tracked object, decides whether it shows, and places, sizes and
 * turns it. CreateIcon runs from Start, ShowItem or OnLocalSpawn, whichever first finds a minimap,
 * and registers the item there. OnLocalSpawn then picks the team look for players and bots and
 * goes through ShowItem or HideItem. isVisible keeps that choice while the component is disabled,
 * and revealHold_ overrides hiding. IconControl turns the target's world position into an offset
 * on the map and needs the pieces CreateIcon cached.
 */
#include "match/hud/kx_MiniMapItem.h"

#include <algorithm>

#include <cmath>

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "match/hud/minimap/kx_IconItem.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "match/hud/minimap/kx_MiniMapData.h"
#include "modes/bots/kx_AIShooter.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/QuaternionYaw.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Vantor {

using engine::Vector2;
using engine::Vector3;

void kx_MiniMapItem::Start() {
    // Without a minimap nothing more happens here; ShowItem and OnLocalSpawn try the creation
    // again later.
    if (!CreateIcon()) return;
    // A player or bot that appears after the local spawn takes its team's look now.
    if (m_IconType != IconType::General && kx_Vantor::LocalPlayerReferences()) OnLocalSpawn();
}

void kx_MiniMapItem::OnEnable() {
    kx_Behaviour::OnEnable();
    spawnId_ = kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalSpawn(); });
    // Brings back only an icon that was meant to show, so an enemy hidden before the disable stays
    // hidden.
    if (cacheItem && isVisible) cacheItem.get()->SetActive(true);
}

void kx_MiniMapItem::OnDisable() {
    kx_Behaviour::OnDisable();
    kx_EventHandler::onLocalPlayerSpawn.Remove(spawnId_);
    spawnId_ = 0;
    // Switches the icon off without touching isVisible, which OnEnable reads to restore it.
    if (engine::GameObject* icon = cacheItem.get()) icon->SetActive(false);
}

void kx_MiniMapItem::OnDestroy() {
    kx_Behaviour::OnDestroy();
    // The minimap drops the item first, so it does not keep an entry for a destroyed object.
    if (kx_MiniMap* map = MiniMap.get()) map->RemoveItem(this);
    if (DestroyWithObject) DestroyItem(false);
}

bool kx_MiniMapItem::CreateIcon() {
    // Makes repeated calls harmless: an existing icon counts as success and is not registered
    // twice.
    if (cacheItem) return true;
    kx_MiniMap* map = kx_MiniMap::Instance();
    if (!map || !map->IconsParent) return false;
    MiniMap = map;
    RectRoot = map->IconsParent;
    const auto data = kx_MiniMapData::Load();
    // The item's own template wins, then the map's simple one, then the one from the shared data.
    std::string iconTemplate = useCustomIconPrefab && !CustomIconPrefab.empty() ? CustomIconPrefab
                               : !map->ItemPrefabSimple.empty()                 ? map->ItemPrefabSimple
                                                                                : data->IconPrefab;
    engine::GameObject* icon = engine::Templates::Has(iconTemplate)
                                   ? engine::Templates::Instantiate(iconTemplate, RectRoot->transform(), false)
                                   : nullptr;
    if (!icon) {
        // A plain image when the scene registers no icon template.
        icon = engine::ui::CreateUIObject(gameObject()->name() + " Icon", RectRoot->gameObject());
        icon->AddComponent<engine::ui::Image>();
        icon->AddComponent<kx_IconItem>()->TargetGraphic = icon->GetComponent<engine::ui::Image>();
    }
    icon->SetLayer(map->MiniMapLayer);
    cacheItem = icon;
    auto* image = icon->GetComponentInChildren<engine::ui::Image>(true);
    Graphic = image;
    GraphicRect = engine::ui::RectTransform::Of(icon);
    if (image) {
        image->SetSprite(Icon);
        image->SetColor(IconColor);
    }
    if (engine::ui::RectTransform* rect = GraphicRect.get()) rect->SetSizeDelta({Size, Size});
    if (ShowCircleArea) {
        engine::GameObject* circle = engine::ui::CreateUIObject("Circle Area", RectRoot->gameObject());
        circle->AddComponent<engine::ui::Image>()->SetColor(CircleAreaColor);
        CircleAreaRect = engine::ui::RectTransform::Of(circle);
        CircleAreaRect->SetSizeDelta({CircleAreaRadius * 2, CircleAreaRadius * 2});
    }
    // ShowItem or HideItem may have run before the icon existed, so the new icon starts from the
    // remembered state.
    icon->SetActive(isVisible && enabled());
    // Registration comes last, when the icon and its cached pieces are ready for IconControl.
    map->RegisterItem(this);
    return true;
}

void kx_MiniMapItem::ShowItem() {
    isVisible = true;
    if (!cacheItem && !CreateIcon()) return;
    if (engine::GameObject* icon = cacheItem.get()) {
        icon->SetActive(true);
        if (auto* item = icon->GetComponent<kx_IconItem>()) item->SetAlpha(1);
    }
    // Keeps this object 100 units ahead of what the map follows; IconControl repeats it at each
    // placement so the marker moves along.
    if (isHoofdPunt)
        if (kx_MiniMap* map = MiniMap.get())
            if (engine::GameObject* target = map->m_Target.get())
                transform()->SetPosition(target->transform()->position() + target->transform()->forward() * 100);
    // Places the icon at once, so it does not appear at its old spot until the map's next update.
    if (GraphicRect && MiniMap && Target) IconControl();
}

void kx_MiniMapItem::SetRevealHold(bool hold) {
    // The flag must change before the calls below: while it is still true, HideItem would return
    // early and the release would have no effect.
    revealHold_ = hold;
    if (hold) ShowItem();
    else HideItem();
}

void kx_MiniMapItem::HideItem() {
    // Returns before isVisible changes, so a held icon also comes back after a disable and enable.
    if (revealHold_) return;
    isVisible = false;
    if (engine::GameObject* icon = cacheItem.get()) icon->SetActive(false);
}

void kx_MiniMapItem::DestroyItem(bool immediately) {
    isVisible = false;
    engine::GameObject* icon = cacheItem.get();
    if (!icon) return;
    auto* item = icon->GetComponent<kx_IconItem>();
    // The death icon needs both a sprite and a kx_IconItem to show it; otherwise, or when asked
    // for immediately, the icon is destroyed here.
    if (immediately || !DeathIcon || !item) {
        engine::Destroy(icon);
    } else {
        item->DestroyIcon(DeathIcon);
    }
    if (engine::GameObject* circle = CircleAreaRect ? CircleAreaRect->gameObject() : nullptr) engine::Destroy(circle);
    // With the reference cleared, a second DestroyItem returns early and a later ShowItem can
    // build a new icon.
    cacheItem = nullptr;
}

void kx_MiniMapItem::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
    engine::ui::Image* image = Graphic.get();
    if (!cacheItem || !image) {
        engine::Debug::LogError("You can't set a icon before create the item.");
        return;
    }
    Icon = sprite;
    image->SetSprite(std::move(sprite));
}

void kx_MiniMapItem::OnLocalSpawn() {
    if (m_IconType == IconType::General) return;
    if (!cacheItem && !CreateIcon()) return;
    // The network view or bot component is looked up on the top object of the hierarchy, as the
    // marker may sit on a child. If it is missing, the item counts as an enemy.
    engine::Transform* root = transform()->root();
    if (m_IconType == IconType::Player) {
        auto* view = root->GetComponent<engine::net::NetworkView>();
        isTeamMate = view && kx_Extensions::isTeamMate(view->owner());
    } else {
        auto* bot = root->GetComponent<kx_AIShooter>();
        isTeamMate = bot && bot->isTeamMate();
    }
    const auto data = kx_MiniMapData::Load();
    if (engine::ui::Image* image = Graphic.get()) {
        image->SetSprite(isTeamMate ? data->TeamMateSprite() : data->EnemySprite());
        image->SetColor(isTeamMate ? data->TeammateIconColor : data->EnemyIconColor);
    }
    // An enemy under a reveal hold stays on the map, because HideItem ignores the call.
    if (isTeamMate) ShowItem();
    else HideItem();
}

void kx_MiniMapItem::IconControl() {
    kx_MiniMap* map = MiniMap.get();
    engine::ui::RectTransform* rect = GraphicRect.get();
    engine::ui::RectTransform* root = RectRoot.get();
    engine::Camera* camera = kx_MiniMap::MiniMapCamera();
    engine::Transform* target = Target.get();
    if (!map || !rect || !root || !camera || !target) return;

    if (isHoofdPunt)
        if (engine::GameObject* follow = map->m_Target.get())
            transform()->SetPosition(follow->transform()->position() + follow->transform()->forward() * 100);

    const Vector2 size = root->sizeDelta();
    const float w = size.x, h = size.y;
    const Vector3 v = camera->WorldToViewportPoint(target->position() + OffSet);
    // Viewport coordinates run from 0 to 1, so this gives an offset from the map's centre: with w
    // 200, v.x 0.75 becomes 50 and v.x 1.15 becomes 130.
    const Vector2 raw{v.x * w - w / 2, v.y * h - h / 2};
    Vector2 at = raw;
    // Clamped, the whole icon stays inside the map's frame: its centre keeps half its size from the edge.
    const Vector2 icon = rect->sizeDelta();
    // With w 200, a border of 0.01 and an icon 20 wide, the limit is 89.99, so an offset of 130 is
    // pulled back to it. The floor of 0 keeps an icon larger than the map at the centre instead of
    // giving the clamp a reversed range.
    const float limitX = std::max(0.0f, w / 2 - BorderOffScreen - icon.x / 2);
    const float limitY = std::max(0.0f, h / 2 - BorderOffScreen - icon.y / 2);
    if (OffScreen) {
        at.x = engine::Mathf::Clamp(at.x, -limitX, limitX);
        at.y = engine::Mathf::Clamp(at.y, -limitY, limitY);
    }
    bool offScreen = false;
    if (!map->useCompassRotation) {
        // Tested after the clamp, so a pinned icon sits exactly on the limit; hence >= and not >.
        offScreen = OffScreen && (std::fabs(at.x) >= limitX || std::fabs(at.y) >= limitY);
    } else if (engine::GameObject* follow = map->m_Target.get()) {
        // The direction is taken in the camera's axes and its depth dropped, so it follows the
        // map's rotation.
        Vector3 d = camera->transform()->InverseTransformDirection(target->position() - follow->transform()->position());
        Vector2 flat{d.x, d.y};
        const float length = std::sqrt(flat.x * flat.x + flat.y * flat.y);
        // A target standing on the followed object has no direction; zero avoids dividing by a
        // length near 0.
        flat = length < 0.00001f ? Vector2{0, 0} : Vector2{flat.x / length, flat.y / length};
        const Vector2 edge{flat.x * 0.5f * map->CompassSize + 0.5f, flat.y * 0.5f * map->CompassSize + 0.5f};
        if (std::fabs(at.x) >= std::fabs(edge.x)) {
            offScreen = true;
            at = edge;
            screenPos = {edge.x, edge.y, 0};
        }
    }
    isOffScreen = offScreen;
    position = {at.x, at.y, 0};
    rect->SetAnchoredPosition(at);
    // The circle takes the unclamped point, so it stays around the real position even when the
    // icon is pinned.
    if (engine::ui::RectTransform* circle = CircleAreaRect.get()) circle->SetAnchoredPosition(raw);

    const float goal = (offScreen ? OffScreenSize : Size) * map->IconMultiplier;
    // Eases the size toward its goal: at 0.02 s per frame k is 0.16, so 20 heading for 10 becomes
    // 18.4. Clamping k to 1 stops a frame longer than 0.125 s from overshooting.
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime() * 8);
    const Vector2 s = rect->sizeDelta();
    rect->SetSizeDelta({s.x + (goal - s.x) * k, s.y + (goal - s.y) * k});

    if (map->RotationAlwaysFront) {
        rect->transform()->SetRotation(engine::Quaternion::identity());
    } else {
        // The icon turns by the difference of the two headings: a rig heading of 90 and a target
        // yaw of 30 give 60.
        const float angle = map->RigHeading() - engine::EulerYaw(target->rotation());
        if (map->m_Mode == kx_MiniMap::RenderMode::Mode3D) rect->transform()->SetLocalEulerAngles({0, 0, angle});
        else rect->transform()->SetEulerAngles({0, 0, angle});
    }
}

}  // namespace Vantor
