/*
 * Builds the tank's crosshairs and hull display under one stretched root and passes their rects to
 * two components on that root. The parts start inactive while the root stays active, and none of
 * the images takes raycasts, so they don't block input to what lies beneath.
 */
#include "content/hud/TankHud.h"

#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/tank/kx_TankCrosshair.h"
#include "vehicles/tank/kx_TankStateUI.h"

using engine::Color;
using engine::GameObject;
using engine::ui::RectTransform;
using namespace content::widgets;
namespace V = Vantor::Runtime::Vehicles;
namespace Sprites = engine::ui::BuiltinSprites;

namespace content::hud {

void AddTankHud(GameObject* hud) {
    GameObject* root = Stretch(Child(hud, "Tank HUD", Rect::UI));
    auto* crosshair = root->AddComponent<V::kx_TankCrosshair>();
    GameObject* fixed = Place(Child(root, "Tank Fixed Crosshair", Rect::UI), {0.5f, 0.5f}, {0, 0}, {56, 56});
    Shape(fixed, Sprites::kRing, Color(1, 1, 1, 0.55f))->raycastTarget = false;
    // Anchored at the root's lower left corner, unlike the centred ring, so its position reads as
    // an offset from that corner.
    GameObject* tracking = Place(Child(root, "Tank Crosshair", Rect::UI), {0, 0}, {0, 0}, {22, 22});
    Shape(tracking, Sprites::kCircle, Color(1, 0.35f, 0.2f, 0.85f))->raycastTarget = false;
    crosshair->fixedCrosshairRect = RectTransform::Of(fixed);
    crosshair->crosshairRect = RectTransform::Of(tracking);
    fixed->SetActive(false);
    tracking->SetActive(false);

    auto* state = root->AddComponent<V::kx_TankStateUI>();
    GameObject* content = Place(Child(root, "Tank State", Rect::UI), {0, 0}, {110, 110}, {120, 120});
    Shape(content, Sprites::kRoundedRect, Color(0.05f, 0.06f, 0.09f, 0.6f))->raycastTarget = false;
    GameObject* hull = Place(Child(content, "Hull Icon", Rect::UI), {0.5f, 0.5f}, {0, 0}, {44, 80});
    Shape(hull, Sprites::kRoundedRect, Color(0.55f, 0.65f, 0.4f, 0.9f))->raycastTarget = false;
    // As a child of the hull icon the nose follows any turn of that rect. Its top reaches 40 + 8 +
    // 8 = 56 above the centre, inside the plate's half height of 60.
    GameObject* nose = Place(Child(hull, "Hull Nose", Rect::UI), {0.5f, 1}, {0, 8}, {16, 16});
    Shape(nose, Sprites::kArrow, Color(0.85f, 0.95f, 0.7f, 0.9f))->raycastTarget = false;
    state->content = content;
    state->tankBaseIconRect = RectTransform::Of(hull);
    content->SetActive(false);
}

}  // namespace content::hud
