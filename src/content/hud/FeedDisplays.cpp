/*
 * Builds the kill feed, the kill notifiers and the kill cam card as child objects of a HUD root,
 * and a switched-off kill camera outside that root. The builders share a pattern: create the
 * objects, attach the display component, then write the widgets into its fields, since it gets
 * them from here. Rows and cards that are made later are named by template key, so
 * BuildFeedDisplays registers the templates before it builds. What starts hidden is a child of the
 * object with the notifier or kill cam component, which itself stays active.
 */
#include "content/hud/FeedDisplays.h"
#include "content/ui/Widgets.h"
#include "content/hud/FeedCrosshair.h"

#include <string>

#include "match/hud/killcam/kx_KillCam.h"
#include "match/hud/killcam/kx_KillCamTrigger.h"
#include "match/hud/killcam/kx_KillCamUIPro.h"
#include "match/hud/killcam/kx_KillNotifier.h"
#include "match/hud/killcam/kx_LocalKillNotifier.h"
#include "match/hud/killfeed/kx_KillFeed.h"
#include "match/hud/killfeed/kx_KillFeedUI.h"
#include "match/hud/killfeed/kx_KillfeedV3.h"
#include "match/hud/killfeed/kx_LocalKillfeedV3.h"
#include "match/spawn/kx_SpawnPointManager.h"
#include "modes/killstreaks/kx_KillStreakManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::hud {

using engine::GameObject;
using engine::Ref;
namespace ui = engine::ui;

namespace {

using widgets::Child;
using widgets::Label;
using widgets::Picture;
using widgets::Place;
using widgets::Rect;

namespace Sprites = engine::ui::BuiltinSprites;


// A picture of `size` at `anchor` of its parent, `pos` units from it (pivot alike).
ui::Image* Picture(GameObject* parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 pos,
                   engine::Vector2 size) {
    // Three arguments pick widgets::Picture, so this is no recursion; the five-argument overload
    // adds the placement and lets pointer events pass through the picture.
    ui::Image* image = Picture(parent, name, Rect::UI);
    Place(image->gameObject(), anchor, pos, size);
    image->raycastTarget = false;
    return image;
}

// A label of `size` at `anchor` of its parent, its text aligned by `alignment`.
ui::Text* Caption(GameObject* parent, const std::string& name, engine::Vector2 anchor, engine::Vector2 pos,
                  engine::Vector2 size, int fontSize, ui::TextAnchor alignment) {
    ui::Text* text = Label(parent, name, Rect::UI);
    Place(text->gameObject(), anchor, pos, size);
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

void BuildKillFeed(GameObject* hud) {
    // Left of the minimap.
    GameObject* feed = Child(hud, "Kill Feed", Rect::UI);
    // The right edge lies 236 units in from the HUD's right side, and the area is 108 units high:
    // six lines of 18, the height the row template gives itself.
    Place(feed, {1, 1}, {-236, -8}, {260, 6 * 18});
    feed->AddComponent<Vantor::kx_KillFeed>();
    auto* list = feed->AddComponent<Vantor::kx_KillFeedUI>();
    GameObject* panel = Child(feed, "Panel", Rect::UI);
    Place(panel, {1, 1}, {0, 0}, {260, 6 * 18});
    auto* rows = panel->AddComponent<ui::VerticalLayoutGroup>();
    rows->childForceExpandHeight = false;
    rows->childControlHeight = false;  // each line keeps its height
    rows->spacing = 2;
    list->KillfeedPanel = panel->transform();
    // Only the key is stored; a row can be made from it once RegisterFeedTemplates has run.
    list->KillfeedPrefab = kKillFeedRow;
}

void BuildKillNotifier(GameObject* hud) {
    GameObject* root = Child(hud, "Kill Notifier", Rect::UI);
    root->AddComponent<Vantor::kx_KillStreakManager>();
    auto* notifier = root->AddComponent<Vantor::kx_KillNotifier>();
    // Above the crosshair: the kill's emblem, its text, the head-shot badge beside it.
    Place(root, {0.5f, 0.5f}, {0, 120}, {360, 96});
    GameObject* content = Child(root, "Content", Rect::UI);
    Place(content, {0.5f, 0.5f}, {0, 0}, {360, 96});
    notifier->Content = content;
    // One group over the content fades emblem, text and badge together.
    notifier->GlobalAlpha = content->AddComponent<ui::CanvasGroup>();
    notifier->KillLogo = Picture(content, "Logo", {0.5f, 1}, {0, 0}, {56, 56});
    notifier->KillLogo->SetSprite(Sprites::Get(Sprites::kRing));
    notifier->KillLogo->SetColor({1, 0.3f, 0.2f, 0.9f});
    notifier->KillText = Caption(content, "Text", {0.5f, 0}, {0, 0}, {360, 36}, 18, ui::TextAnchor::MiddleCenter);
    // The emblem is 56 wide and centred, so it ends 28 units right of the middle; the badge, 24
    // wide and centred at 44, spans 32 to 56 and leaves a gap of 4.
    ui::Image* badge = Picture(content, "HeadShot Badge", {0.5f, 1}, {44, -8}, {24, 24});
    badge->SetSprite(Sprites::Get(Sprites::kCircle));
    badge->SetColor({1, 0.8f, 0.2f, 0.9f});
    GameObject* headshot = badge->gameObject();
    notifier->secundarysNotifiers.emplace_back(headshot);
    // The notifier sits on the root, which stays active, so it can still run and show the content
    // again.
    content->SetActive(false);

    GameObject* local = Child(hud, "Local Kill Notifier", Rect::UI);
    auto* cards = local->AddComponent<Vantor::kx_LocalKillNotifier>();
    // The component gets two sources of cards: this template key, with the list as their parent,
    // and the ready-made single card below.
    cards->notificationTemplate = kLocalKillCard;
    GameObject* list = Child(local, "List", Rect::UI);
    cards->multipleNotifierRoot = list;
    cards->panelRect = list->transform();
    GameObject* card = Child(local, "Card", Rect::UI);
    auto* ui = card->AddComponent<Vantor::kx_LocalKillUI>();
    ui->Alpha = card->AddComponent<ui::CanvasGroup>();
    ui->NameText = Label(card, "Name", Rect::UI);
    ui->ValueText = Label(card, "Value", Rect::UI);
    // The template registered under kLocalKillCard has no such label, so ExtraText is set on this
    // card only.
    ui->ExtraText = Label(card, "Extra", Rect::UI);
    cards->staticNotification = ui;
    card->SetActive(false);
}

void BuildKillCamCard(GameObject* hud) {
    GameObject* root = Child(hud, "Kill Cam", Rect::UI);
    auto* card = root->AddComponent<Vantor::kx_KillCamUIPro>();
    // The killer's card along the bottom's middle while the kill camera runs, left of the radio button.
    Place(root, {0.5f, 0}, {-64, 110}, {480, 120});
    GameObject* content = Child(root, "Content", Rect::UI);
    Place(content, {0.5f, 0.5f}, {0, 0}, {480, 120});
    ui::Image* back = content->AddComponent<ui::Image>();
    back->SetSprite(Sprites::Get(Sprites::kRoundedRect));
    // Slicing keeps the corners round at this wide size; a simple stretch would distort them.
    back->type = ui::Image::Type::Sliced;
    back->SetColor({0.05f, 0.06f, 0.08f, 0.85f});
    card->content = content;
    // The columns are measured from the left edge: the player card spans 12 to 120, the text
    // starts at 132 and ends at 372, and the level icon follows at 380.
    card->KillerNameText = Caption(content, "Killer", {0, 1}, {132, -10}, {240, 28}, 20, ui::TextAnchor::MiddleLeft);
    card->levelIcon = Picture(content, "Level Icon", {0, 1}, {380, -10}, {28, 28});
    card->levelIcon->SetSprite(Sprites::Get(Sprites::kCircle));
    // Same rectangle as the icon, and created after it so that the number is drawn on top.
    card->levelNumberText = Caption(content, "Level", {0, 1}, {380, -10}, {28, 28}, 12, ui::TextAnchor::MiddleCenter);
    card->GunImage = Picture(content, "Gun", {0, 0}, {132, 34}, {96, 36});
    card->GunImage->preserveAspect = true;
    card->GunNameText = Caption(content, "Gun Name", {0, 0}, {236, 40}, {200, 24}, 14, ui::TextAnchor::MiddleLeft);
    card->respawnCountdown = Caption(content, "Respawn", {0.5f, 0}, {0, 6}, {400, 22}, 13, ui::TextAnchor::MiddleCenter);
    GameObject* playerCard = Child(content, "Player Card", Rect::UI);
    Place(playerCard, {0, 0.5f}, {12, 0}, {108, 96});
    card->playerCard = playerCard;
    card->avatarRender = Child(playerCard, "Emblem", Rect::UI)->AddComponent<Vantor::kx_EmblemRenderBase>();
    Place(card->avatarRender->gameObject(), {0.5f, 0.5f}, {0, 0}, {96, 96});
    card->avatarRender->target = card->avatarRender->gameObject()->AddComponent<ui::Image>();
    card->callingCardRender = Child(playerCard, "Calling Card", Rect::UI)->AddComponent<Vantor::kx_CallingCardRenderBase>();
    Place(card->callingCardRender->gameObject(), {0.5f, 0.5f}, {0, 0}, {108, 96});
    card->callingCardRender->target = card->callingCardRender->gameObject()->AddComponent<ui::Image>();
    // The calling card was created after the emblem and would be drawn over it; as the first
    // sibling it becomes the background behind it.
    card->callingCardRender->gameObject()->transform()->SetAsFirstSibling();
    content->SetActive(false);
}

void BuildKillCamera() {
    GameObject* camera = GameObject::Create("Kill Camera");
    // Switched off before the camera and its script are added, so neither gets to run until
    // something activates the object.
    camera->SetActive(false);
    camera->AddComponent<engine::Camera>();
    auto* killCam = camera->AddComponent<Vantor::kx_KillCam>();
    // The spawn manager has to exist by now to receive the camera. Without an instance the camera
    // object is still created, just not handed over.
    if (Vantor::kx_SpawnPointManager* spawns = Vantor::kx_SpawnPointManager::Instance())
        spawns->killCameraInstance = killCam;
}

}  // namespace

void RegisterFeedTemplates() {
    engine::Templates::Register(kKillFeedRow, [](GameObject& root) {
        ui::RectTransform::Of(&root)->SetSizeDelta({260, 18});
        auto* parts = root.AddComponent<ui::HorizontalLayoutGroup>();
        parts->spacing = 4;
        parts->childForceExpandWidth = false;
        auto* row = root.AddComponent<Vantor::kx_KillFeedUIBinding>();
        row->Alpha = root.AddComponent<ui::CanvasGroup>();
        // Returns its argument so that the styling calls can be nested around the label's
        // creation. Long names run past their width instead of wrapping onto a second line.
        auto small = [](ui::Text* text) {
            text->fontSize = 11;
            text->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
            return text;
        };
        // A line from the right edge: each part as wide as its text or picture, as high as the line.
        parts->childControlWidth = true;
        // Heights are left alone, so the sizes set below count: 18 for the texts, 14 for the
        // weapon icon, 12 for the head-shot mark.
        parts->childControlHeight = false;
        parts->childAlignment = ui::TextAnchor::MiddleRight;
        auto sized = [](ui::Text* text) {
            // The width of 0 does not last, as the layout group sets widths from the content.
            ui::RectTransform::Of(text->gameObject())->SetSizeDelta({0, 18});
            text->alignment = ui::TextAnchor::MiddleCenter;
            return text;
        };
        // The order of creation is the order on the line: killer, weapon icon, weapon name,
        // head-shot mark, victim.
        row->KillerText = sized(small(Label(&root, "Killer", Rect::UI)));
        row->WeaponIconImg = Picture(&root, "Weapon Icon", Rect::UI);
        ui::RectTransform::Of(row->WeaponIconImg->gameObject())->SetSizeDelta({0, 14});
        row->WeaponIconImg->preserveAspect = true;
        row->WeaponText = sized(small(Label(&root, "Weapon", Rect::UI)));
        row->KillTypeImage = Picture(&root, "HeadShot", Rect::UI);
        ui::RectTransform::Of(row->KillTypeImage->gameObject())->SetSizeDelta({0, 12});
        row->KilledText = sized(small(Label(&root, "Killed", Rect::UI)));
    });
    engine::Templates::Register(kKillLine, [](GameObject& root) {
        auto* line = root.AddComponent<Vantor::kx_KillfeedV3LocalUI>();
        GameObject* content = Child(&root, "Content", Rect::UI);
        line->content = content;
        line->victimText = Label(content, "Victim", Rect::UI);
        line->tonedGraphics.emplace_back(Picture(content, "Tone", Rect::UI));
    });
    engine::Templates::Register(kLocalKillLine, [](GameObject& root) {
        auto* line = root.AddComponent<Vantor::kx_LocalKillfeedV3ItemUI>();
        GameObject* content = Child(&root, "Content", Rect::UI);
        line->content = content;
        line->canvasGroup = root.AddComponent<ui::CanvasGroup>();
        line->victimText = Label(content, "Victim", Rect::UI);
        line->generalText = Label(content, "General", Rect::UI);
    });
    engine::Templates::Register(kLocalKillCard, [](GameObject& root) {
        auto* card = root.AddComponent<Vantor::kx_LocalKillUI>();
        card->Alpha = root.AddComponent<ui::CanvasGroup>();
        card->NameText = Label(&root, "Name", Rect::UI);
        card->ValueText = Label(&root, "Value", Rect::UI);
    });
}

void BuildFeedDisplays(GameObject& hud) {
    // The row key stands for all four templates, because RegisterFeedTemplates registers them
    // together. A second HUD finds it and skips the registration.
    if (!engine::Templates::Has(kKillFeedRow)) RegisterFeedTemplates();
    BuildKillFeed(&hud);
    BuildKillNotifier(&hud);
    BuildKillCamCard(&hud);
    BuildCrosshair(&hud);
    // Takes no HUD, unlike the builders above: the camera is an object of its own in the scene and
    // does not go away with the HUD.
    BuildKillCamera();
    hud.AddComponent<Vantor::kx_KillCamTrigger>();
}

}  // namespace content::hud
