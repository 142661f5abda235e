/*
 * Assembles the minimap, the compass bar and the ping object under the HUD root and fills in their
 * components' fields by hand. BuildMapDisplays is the way in: it makes sure the icon templates are
 * registered, then runs three builders that do not depend on one another. The minimap and compass
 * bar are put together while inactive and switched on once their references are set. A single
 * render texture carries the map picture from the map camera to the panel, while icons are
 * referred to by template name.
 */
#include "content/hud/MapDisplays.h"

#include "content/hud/HudTemplate.h"
#include "content/ui/Widgets.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/hud/compass/kx_Compass.h"
#include "match/hud/minimap/kx_IconItem.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "match/hud/minimap/kx_MiniMapCompass.h"
#include "match/hud/minimap/kx_MiniMapData.h"
#include "match/hud/minimap/kx_MiniMapPlane.h"
#include "match/hud/minimap/kx_MiniMapVantor.h"
#include "match/hud/minimap/kx_SimplePing.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace content::hud {

namespace {

using widgets::Child;

// Both anchors sit on one point, so size is the real size and pos is the offset of the element's
// centre from that point. The minimap panel uses anchor (1, 1), pos (-120, -120) and size 200 by
// 200, so its centre is 120 in from the top right corner and a margin of 20 is left on both sides.
GameObject* UI(GameObject* parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* object = ui::CreateUIObject(name, parent);
    auto* rect = ui::RectTransform::Of(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(Vector2(0.5f, 0.5f));
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(size);
    return object;
}

// The letter serves as both object name and text. x is measured from the parent's centre.
ui::RectTransform* Mark(GameObject* parent, const char* letter, float x) {
    GameObject* mark = UI(parent, letter, Vector2(0.5f, 0.5f), Vector2(x, 0), Vector2(16, 16));
    mark->AddComponent<ui::Text>()->SetText(letter);
    return ui::RectTransform::Of(mark);
}

void BuildMiniMap(GameObject& hud) {
    // The rig follows the local player; its camera looks straight down.
    GameObject* rig = GameObject::Create("MiniMap");
    // Inactive while it is put together, so the map and strip components do not go live with half
    // their references. The last line of this function switches the rig on, so new wiring belongs
    // above it.
    rig->SetActive(false);
    rig->transform()->SetParent(hud.transform(), false);
    GameObject* cameraObject = GameObject::Create("MiniMap Camera");
    cameraObject->transform()->SetParent(rig->transform(), false);
    cameraObject->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 30;
    camera->depth = -10;
    // The map shows players as icons, never their bodies (or the first-person models).
    camera->cullingMask = ~(layers::kPlayerMask | layers::Bit(layers::kViewModel));
    // One texture joins three places: the camera draws into it, the map component keeps it as
    // MapRenderTexture, and the panel's Map Image shows it. Replacing it in only one of them would
    // leave the others on the old picture.
    auto image = RenderTexture::Create(256, 256);
    camera->SetTargetTexture(image);

    auto* map = rig->AddComponent<Vantor::kx_MiniMap>();
    map->MinimapCamera = camera;
    map->MapRenderTexture = image;
    map->m_Type = Vantor::kx_MiniMap::RenderType::RealTime;
    map->MiniMapLayer = kMiniMapLayer;
    map->isMobile = Vantor::kx_UtilityHelper::isMobile;  // a desktop run toggles and zooms the map with keys
    // This is the name of a template, so it must be registered before an icon can be built from
    // it; BuildMapDisplays sees to that before it calls this function.
    map->ItemPrefabSimple = kMiniMapIcon;
    map->FullMapSize = Vector3(900, 900, 0);

    // The panel: the map image, the icons over it, the player's arrow, the mask and the buttons.
    GameObject* panel = UI(&hud, "MiniMap Panel", Vector2(1, 1), Vector2(-120, -120), Vector2(200, 200));
    map->MiniMapUIRoot = ui::RectTransform::Of(panel);
    map->RootAlpha = panel->AddComponent<ui::CanvasGroup>();
    auto* picture = UI(panel, "Map Image", Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(200, 200))->AddComponent<ui::RawImage>();
    picture->SetTexture(image);
    // Created after the picture and before the arrow, because later siblings draw over earlier
    // ones: icons cover the map, and the arrow covers the icons.
    GameObject* icons = UI(panel, "Icons", Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(200, 200));
    icons->SetLayer(kMiniMapLayer);
    map->IconsParent = ui::RectTransform::Of(icons);
    auto* arrow = UI(panel, "Player Arrow", Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(18, 18))->AddComponent<ui::Image>();
    map->PlayerIconSprite = Vantor::NamedSprite("MiniMap Player Arrow");
    map->PlayerIcon = arrow;
    auto* mask = panel->AddComponent<Vantor::kx_MaskHelper>();
    // The two masks have the same place and size and differ in which one is active. The round one
    // starts on and the square one off, matching a map that starts in its small panel.
    mask->miniMapMask = UI(panel, "Round Mask", Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(200, 200));
    mask->fullScreenMask = UI(panel, "Square Mask", Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(200, 200));
    mask->fullScreenMask->SetActive(false);
    map->_maskHelper = mask;
    GameObject* message = UI(panel, "Pick A Point", Vector2(0.5f, 1), Vector2(0, -20), Vector2(300, 24));
    message->AddComponent<ui::Text>()->SetText("Select a point on the map");
    message->SetActive(false);
    map->message = message;
    GameObject* buttons = UI(panel, "Buttons", Vector2(1, 0), Vector2(-20, 20), Vector2(36, 36));
    // The button's listener can outlive the map component, so it holds a Ref and tests it at each
    // call instead of keeping the raw pointer. Once the map is gone, the call does nothing.
    Ref<Vantor::kx_MiniMap> self(map);
    auto* toggle = buttons->AddComponent<ui::Image>();
    toggle->SetSprite(ui::BuiltinSprites::Get(ui::BuiltinSprites::kCircle));
    toggle->SetColor(Color(0.08f, 0.1f, 0.12f, 0.6f));
    GameObject* toggleLabel = UI(buttons, "Label", Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(36, 36));
    auto* toggleText = toggleLabel->AddComponent<ui::Text>();
    toggleText->SetText("MAP");
    toggleText->fontSize = 10;
    toggleText->alignment = ui::TextAnchor::MiddleCenter;
    toggleText->raycastTarget = false;
    buttons->AddComponent<ui::Button>()->onClick.AddListener([self] {
        if (Vantor::kx_MiniMap* live = self.get()) live->ToggleSize();
    });
    map->buttonsRoot = buttons;

    // The compass strip along the panel's top edge.
    auto* strip = rig->AddComponent<Vantor::kx_MiniMapCompass>();
    GameObject* stripRoot = UI(panel, "Compass Strip", Vector2(0.5f, 1), Vector2(0, 12), Vector2(200, 20));
    strip->CompassRoot = ui::RectTransform::Of(stripRoot);
    // A quarter turn is 180 units here, which makes 2 units per degree: east at 90 degrees stands
    // at 180, west at 270 degrees at 540. The strip is 200 wide and x counts from its centre, so
    // only N starts within its edges. Changing one offset alone breaks the even scale.
    strip->North = Mark(stripRoot, "N", 0);
    strip->East = Mark(stripRoot, "E", 180);
    strip->South = Mark(stripRoot, "S", 360);
    strip->West = Mark(stripRoot, "W", 540);
    rig->AddComponent<Vantor::kx_MiniMapVantor>();
    rig->SetActive(true);
}

// Kept inactive until the marker list is full, so the compass does not go live with only some of
// its markers.
void BuildCompassBar(GameObject& hud) {
    GameObject* bar = UI(&hud, "Compass Bar", Vector2(0.5f, 1), Vector2(0, -70), Vector2(360, 30));
    bar->SetActive(false);
    auto* compass = bar->AddComponent<Vantor::Addon::Compass::kx_Compass>();
    compass->Panel = UI(bar, "Marks", Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(360, 30))->transform();
    compass->MarkPrefab = kCompassMarkIcon;
    compass->DegreeText = UI(bar, "Degrees", Vector2(0.5f, 0), Vector2(0, -12), Vector2(60, 20))->AddComponent<ui::Text>();
    // One name per 45 degrees, clockwise from north; the index below relies on this order.
    static const char* const kNames[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    for (int i = 0; i < 8; ++i) {
        // Degrees may be negative, so the name lookup adds 360 before taking the remainder: -90
        // becomes 270, and 270 / 45 = 6 gives "W", while 180 gives 4, "S". This holds down to
        // -360; anything lower would index before the array. The position keeps the sign, so the
        // -90 marker stands at -90 times Space from the bar's centre.
        const int degrees = Vantor::Addon::Compass::kx_Compass::MarkerDegrees(i, 8);
        // Where a view facing north puts it, until the bar has a view.
        GameObject* marker = UI(bar, kNames[(degrees + 360) % 360 / 45], Vector2(0.5f, 0.5f),
                                Vector2(compass->Space * static_cast<float>(degrees), 0), Vector2(24, 20));
        marker->AddComponent<ui::Text>()->SetText(marker->name());
        marker->AddComponent<ui::CanvasGroup>();
        // Entry i of this list belongs to MarkerDegrees(i, 8), so markers must be appended in loop
        // order.
        compass->UIDregres.emplace_back(ui::RectTransform::Of(marker));
    }
    bar->SetActive(true);
}

void BuildPings(GameObject& hud) {
    GameObject* object = Child(&hud, "Pings");
    auto* pings = object->AddComponent<Vantor::kx_SimplePing>();
    // The icon is created in code, so the pings depend on no image asset.
    auto icon = Texture2D::Create(8, 8);
    icon->SetName("Ping Icon");
    pings->pingIcon = icon;
}

}  // namespace

// Ties each template name to the function that fills its root object. The map and the compass bar
// are given the same name constants, so a template renamed here must be renamed through its
// constant. Nothing here checks for an earlier registration; BuildMapDisplays does that.
void RegisterMapDisplayTemplates() {
    layers::RegisterNames();
    Templates::Register(kMiniMapIcon, [](GameObject& root) {
        ui::RectTransform::Of(&root)->SetSizeDelta(Vector2(20, 20));
        auto* icon = root.AddComponent<Vantor::kx_IconItem>();
        icon->TargetGraphic = root.AddComponent<ui::Image>();
        icon->m_CanvasGroup = root.AddComponent<ui::CanvasGroup>();
    });
    Templates::Register(kMiniMapPlane, [](GameObject& root) {
        ui::RectTransform::Of(&root)->SetSizeDelta(Vector2(200, 200));
        auto* plane = root.AddComponent<Vantor::kx_MiniMapPlane>();
        plane->planeImage = root.AddComponent<ui::RawImage>();
        GameObject* grid = ui::CreateUIObject("Grid", &root);
        auto* gridRect = ui::RectTransform::Of(grid);
        // Anchored to opposite corners with no extra size, the grid covers its parent exactly and
        // follows it when the plane is resized.
        gridRect->SetAnchors(Vector2(0, 0), Vector2(1, 1));
        gridRect->SetSizeDelta(Vector2(0, 0));
        widgets::Fill(grid, Color(1, 1, 1, 0.1f));
        plane->grid = grid;
    });
    Templates::Register(kCompassMarkIcon, [](GameObject& root) {
        ui::RectTransform::Of(&root)->SetSizeDelta(Vector2(14, 14));
        root.AddComponent<ui::Image>()->SetSprite(ui::BuiltinSprites::Get(ui::BuiltinSprites::kCircle));
        root.AddComponent<ui::CanvasGroup>();
    });
}

void BuildMapDisplays(GameObject& hud) {
    // The icon's name stands for all three templates, since they are registered together.
    // Registering that one alone elsewhere would make this skip the other two.
    if (!Templates::Has(kMiniMapIcon)) RegisterMapDisplayTemplates();
    BuildMiniMap(hud);
    BuildCompassBar(hud);
    BuildPings(hud);
}

}  // namespace content::hud
