/*
 * Builds the crosshair, the hit marker and the damage arrow as plain UI objects and hands them to
 * the two components that drive them. The layout relies on anchors: each shape is stretched over a
 * common content rectangle, so resizing that one rectangle spreads the lines or widens the rings.
 * The generic shape starts visible and the weapon shapes start hidden. The hit marker and the
 * arrow lie outside the content and keep their size when it changes.
 */
#include "content/hud/FeedCrosshair.h"
#include "content/ui/Widgets.h"

#include <string>
#include <string_view>

#include "match/hud/crosshair/kx_Crosshair.h"
#include "match/hud/crosshair/kx_DamageIndicator.h"
#include "platform/core/Engine.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace content::hud {

using engine::GameObject;
namespace ui = engine::ui;

namespace {

using widgets::Child;
using widgets::Picture;
using widgets::Rect;

namespace Sprites = engine::ui::BuiltinSprites;
using engine::Vector2;


// An overload of the shared picture widget that also takes a placement. Both anchors are the same
// point, so `size` is the real size and the picture doesn't stretch with its parent, though it
// follows the anchor.
ui::Image* Picture(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
                   std::string_view sprite = Sprites::kSquare) {
    GameObject* go = Child(parent, name, Rect::UI);
    auto* rect = ui::RectTransform::Of(go);
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(size);
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(Sprites::Get(sprite));
    image->raycastTarget = false;
    return image;
}

// A shape covers the crosshair's content, so its parts spread as the content grows.
GameObject* ShapeObject(GameObject* parent, const std::string& name) {
    GameObject* shape = Child(parent, name, Rect::UI);
    auto* rect = ui::RectTransform::Of(shape);
    // Anchors on opposite corners with a zero size delta make the shape exactly as large as its
    // parent at any size.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return shape;
}

const engine::Color kLine{1, 1, 1, 0.9f};

// Four short lines, one on each edge of the content, pointing at the centre.
Vantor::kx_UCrosshairInfo* Lines(GameObject* parent) {
    GameObject* shape = ShapeObject(parent, "Generic");
    // Each line is anchored to the middle of one edge and keeps its own size. When the content
    // grows from 50 to 80, the top line moves from 25 to 40 units above the centre without getting
    // longer.
    const struct {
        const char* name;
        Vector2 anchor, size;
    } lines[] = {{"Top", {0.5f, 1}, {3, 12}}, {"Bottom", {0.5f, 0}, {3, 12}},
                 {"Left", {0, 0.5f}, {12, 3}}, {"Right", {1, 0.5f}, {12, 3}}};
    for (const auto& line : lines) Picture(shape, line.name, line.anchor, {0, 0}, line.size)->SetColor(kLine);
    Picture(shape, "Dot", {0.5f, 0.5f}, {0, 0}, {3, 3}, Sprites::kCircle)->SetColor(kLine);
    return shape->AddComponent<Vantor::kx_UCrosshairInfo>();
}

// A circle the size of the content (the shotgun's spread) with a centre dot.
Vantor::kx_UCrosshairInfo* Circle(GameObject* parent, const std::string& name, float share) {
    // `share` is the part of the content's width and height that the ring covers.
    GameObject* shape = ShapeObject(parent, name);
    ui::Image* ring = Picture(shape, "Ring", {0.5f, 0.5f}, {0, 0}, {0, 0}, Sprites::kRing);
    auto* rect = ring->rectTransform();
    // Spreading the anchors evenly around the middle gives the ring its size, since its size delta
    // is zero. A share of 0.5 puts them at 0.25 and 0.75, so the ring is 25 wide in a content of
    // 50; a share of 1 fills the content.
    rect->SetAnchors({0.5f - share * 0.5f, 0.5f - share * 0.5f}, {0.5f + share * 0.5f, 0.5f + share * 0.5f});
    ring->SetColor({1, 1, 1, 0.75f});
    Picture(shape, "Dot", {0.5f, 0.5f}, {0, 0}, {4, 4}, Sprites::kCircle)->SetColor(kLine);
    return shape->AddComponent<Vantor::kx_UCrosshairInfo>();
}

}  // namespace

void BuildCrosshair(GameObject* hud) {
    GameObject* root = Child(hud, "Crosshair", Rect::UI);
    auto* rootRect = ui::RectTransform::Of(root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    auto* crosshair = root->AddComponent<Vantor::kx_Crosshair>();
    GameObject* content = Child(root, "Content", Rect::UI);
    // The resting size. The root around it is stretched over the HUD, which keeps the content
    // centred on the screen.
    ui::RectTransform::Of(content)->SetSizeDelta({50, 50});
    crosshair->RootContent = ui::RectTransform::Of(content);
    crosshair->genericCrosshair = Lines(content);
    // Only these three gun types get an entry of their own in the list; the generic lines are
    // stored separately.
    for (Vantor::GunType type : {Vantor::GunType::Shotgun, Vantor::GunType::Sniper, Vantor::GunType::Grenade}) {
        Vantor::kx_Crosshair::WeaponCrosshair weapon;
        weapon.gunType = type;
        if (type == Vantor::GunType::Shotgun) {
            weapon.crosshair = Circle(content, "Shotgun", 1);
        } else if (type == Vantor::GunType::Grenade) {
            weapon.crosshair = Circle(content, "Grenade", 0.5f);
        } else {
            // The scope draws the sniper's aim; the plain view keeps a dot.
            GameObject* shape = ShapeObject(content, "Sniper");
            Picture(shape, "Dot", {0.5f, 0.5f}, {0, 0}, {4, 4}, Sprites::kCircle)->SetColor(kLine);
            weapon.crosshair = shape->AddComponent<Vantor::kx_UCrosshairInfo>();
            weapon.crosshair->isStatic = true;
        }
        // The weapon shapes lie on top of the generic one, so leaving them active would draw all
        // of them at once.
        weapon.crosshair->gameObject()->SetActive(false);
        crosshair->weaponCrosshairs.push_back(weapon);
    }
    // Four short diagonal strokes around the centre, shown (faded in and grown) on a hit.
    GameObject* hit = Child(root, "Hit Marker", Rect::UI);
    // A child of the root and not of the content, so the weapon's spread doesn't pull the marks
    // apart.
    ui::RectTransform::Of(hit)->SetSizeDelta({14, 14});
    // Strokes are upright before turning, and a positive angle turns them counterclockwise. At -45
    // a stroke lies along the diagonal through the top right and bottom left corners, at 45 along
    // the other one, so each points at the centre.
    const struct {
        Vector2 corner;
        float angle;
    } marks[] = {{{1, 1}, -45}, {{0, 1}, 45}, {{0, 0}, -45}, {{1, 0}, 45}};
    for (int i = 0; i < 4; ++i) {
        ui::Image* mark = Picture(hit, "Mark " + std::to_string(i), marks[i].corner, {0, 0}, {3, 10});
        mark->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, marks[i].angle));
    }
    crosshair->HitMarkerRoot = ui::RectTransform::Of(hit);

    // The arrow toward the last attacker, on a circle around the centre.
    GameObject* arrowRoot = Child(hud, "Damage Indicator", Rect::UI);
    // The arrow's root is a sibling of the crosshair, so hiding the crosshair doesn't hide the
    // arrow.
    auto* arrowRect = ui::RectTransform::Of(arrowRoot);
    arrowRect->SetAnchors({0, 0}, {1, 1});
    arrowRect->SetSizeDelta({0, 0});
    auto* indicator = arrowRoot->AddComponent<Vantor::kx_DamageIndicator>();
    GameObject* pivot = Child(arrowRoot, "Pivot", Rect::UI);
    ui::RectTransform::Of(pivot)->SetSizeDelta({240, 240});
    // The arrow sits 10 units above the top edge of a 240 unit square, 130 from its centre.
    // Turning the pivot therefore carries it round a circle of that radius, and it keeps pointing
    // outwards.
    Picture(pivot, "Arrow", {0.5f, 1}, {0, 10}, {34, 22}, Sprites::kArrow)->SetColor({0.95f, 0.15f, 0.1f, 0.85f});
    indicator->indicatorPivot = pivot->transform();
    indicator->indicatorAlpha = pivot->AddComponent<ui::CanvasGroup>();
    // Starts invisible, so no arrow shows before the first damage. The group's alpha multiplies
    // the arrow's own 0.85, which stays its strongest opacity.
    indicator->indicatorAlpha->alpha = 0;
}

}  // namespace content::hud
