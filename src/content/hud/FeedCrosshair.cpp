#include "content/hud/FeedCrosshair.h"
#include "content/ui/Widgets.h"

#include <string>

#include "match/hud/crosshair/kx_Crosshair.h"
#include "match/hud/crosshair/kx_DamageIndicator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace content::hud {

using engine::GameObject;
namespace ui = engine::ui;

namespace {

using widgets::Child;
using widgets::Picture;
using widgets::Rect;

Vantor::kx_UCrosshairInfo* Shape(GameObject* parent, const std::string& name, int lines) {
    GameObject* shape = Child(parent, name, Rect::UI);
    for (int i = 0; i < lines; ++i) Picture(shape, "Line " + std::to_string(i), Rect::UI);
    return shape->AddComponent<Vantor::kx_UCrosshairInfo>();
}

}  // namespace

void BuildCrosshair(GameObject* hud) {
    GameObject* root = Child(hud, "Crosshair", Rect::UI);
    auto* crosshair = root->AddComponent<Vantor::kx_Crosshair>();
    GameObject* content = Child(root, "Content", Rect::UI);
    ui::RectTransform::Of(content)->SetSizeDelta({50, 50});
    crosshair->RootContent = ui::RectTransform::Of(content);
    crosshair->genericCrosshair = Shape(content, "Generic", 4);
    const struct {
        Vantor::GunType type;
        const char* name;
        int lines;
    } shapes[] = {{Vantor::GunType::Shotgun, "Shotgun", 1}, {Vantor::GunType::Sniper, "Sniper", 0},
                  {Vantor::GunType::Grenade, "Grenade", 1}};
    for (const auto& entry : shapes) {
        Vantor::kx_Crosshair::WeaponCrosshair weapon;
        weapon.gunType = entry.type;
        weapon.crosshair = Shape(content, entry.name, entry.lines);
        if (entry.type == Vantor::GunType::Sniper) weapon.crosshair->isStatic = true;
        weapon.crosshair->gameObject()->SetActive(false);
        crosshair->weaponCrosshairs.push_back(weapon);
    }
    GameObject* hit = Child(root, "Hit Marker", Rect::UI);
    for (int i = 0; i < 4; ++i) Picture(hit, "Mark " + std::to_string(i), Rect::UI);
    ui::RectTransform::Of(hit)->SetSizeDelta({12, 12});
    crosshair->HitMarkerRoot = ui::RectTransform::Of(hit);

    GameObject* arrowRoot = Child(hud, "Damage Indicator", Rect::UI);
    auto* indicator = arrowRoot->AddComponent<Vantor::kx_DamageIndicator>();
    GameObject* pivot = Child(arrowRoot, "Pivot", Rect::UI);
    Picture(pivot, "Arrow", Rect::UI);
    indicator->indicatorPivot = pivot->transform();
    indicator->indicatorAlpha = pivot->AddComponent<ui::CanvasGroup>();
    indicator->indicatorAlpha->alpha = 0;
}

}  // namespace content::hud
