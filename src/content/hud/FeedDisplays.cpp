#include "content/hud/FeedDisplays.h"
#include "content/ui/Widgets.h"
#include "content/hud/FeedCrosshair.h"

#include <string>

#include "match/hud/killcam/kx_KillCam.h"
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
using widgets::Place;  // anchored to a corner or edge of the HUD (anchor and pivot alike)
using widgets::Rect;

void BuildKillFeed(GameObject* hud) {
    GameObject* feed = Child(hud, "Kill Feed", Rect::UI);
    Place(feed, {1, 1}, {-8, -8}, {260, 6 * 18});
    feed->AddComponent<Vantor::kx_KillFeed>();
    auto* list = feed->AddComponent<Vantor::kx_KillFeedUI>();
    GameObject* panel = Child(feed, "Panel", Rect::UI);
    Place(panel, {1, 1}, {0, 0}, {260, 6 * 18});
    auto* rows = panel->AddComponent<ui::VerticalLayoutGroup>();
    rows->childForceExpandHeight = false;
    list->KillfeedPanel = panel->transform();
    list->KillfeedPrefab = kKillFeedRow;
}

void BuildKillNotifier(GameObject* hud) {
    GameObject* root = Child(hud, "Kill Notifier", Rect::UI);
    root->AddComponent<Vantor::kx_KillStreakManager>();
    auto* notifier = root->AddComponent<Vantor::kx_KillNotifier>();
    GameObject* content = Child(root, "Content", Rect::UI);
    notifier->Content = content;
    notifier->GlobalAlpha = content->AddComponent<ui::CanvasGroup>();
    notifier->KillLogo = Picture(content, "Logo", Rect::UI);
    notifier->KillText = Label(content, "Text", Rect::UI);
    GameObject* headshot = Child(content, "HeadShot Badge", Rect::UI);
    headshot->AddComponent<ui::Image>();
    notifier->secundarysNotifiers.emplace_back(headshot);
    content->SetActive(false);

    GameObject* local = Child(hud, "Local Kill Notifier", Rect::UI);
    auto* cards = local->AddComponent<Vantor::kx_LocalKillNotifier>();
    cards->notificationTemplate = kLocalKillCard;
    GameObject* list = Child(local, "List", Rect::UI);
    cards->multipleNotifierRoot = list;
    cards->panelRect = list->transform();
    GameObject* card = Child(local, "Card", Rect::UI);
    auto* ui = card->AddComponent<Vantor::kx_LocalKillUI>();
    ui->Alpha = card->AddComponent<ui::CanvasGroup>();
    ui->NameText = Label(card, "Name", Rect::UI);
    ui->ValueText = Label(card, "Value", Rect::UI);
    ui->ExtraText = Label(card, "Extra", Rect::UI);
    cards->staticNotification = ui;
    card->SetActive(false);
}

void BuildKillCamCard(GameObject* hud) {
    GameObject* root = Child(hud, "Kill Cam", Rect::UI);
    auto* card = root->AddComponent<Vantor::kx_KillCamUIPro>();
    GameObject* content = Child(root, "Content", Rect::UI);
    card->content = content;
    card->KillerNameText = Label(content, "Killer", Rect::UI);
    card->GunNameText = Label(content, "Gun Name", Rect::UI);
    card->GunImage = Picture(content, "Gun", Rect::UI);
    card->respawnCountdown = Label(content, "Respawn", Rect::UI);
    card->levelIcon = Picture(content, "Level Icon", Rect::UI);
    card->levelNumberText = Label(content, "Level", Rect::UI);
    GameObject* playerCard = Child(content, "Player Card", Rect::UI);
    card->playerCard = playerCard;
    card->avatarRender = Child(playerCard, "Emblem", Rect::UI)->AddComponent<Vantor::kx_EmblemRenderBase>();
    card->avatarRender->target = card->avatarRender->gameObject()->AddComponent<ui::Image>();
    card->callingCardRender = Child(playerCard, "Calling Card", Rect::UI)->AddComponent<Vantor::kx_CallingCardRenderBase>();
    card->callingCardRender->target = card->callingCardRender->gameObject()->AddComponent<ui::Image>();
    content->SetActive(false);
}

void BuildKillCamera() {
    GameObject* camera = GameObject::Create("Kill Camera");
    camera->SetActive(false);
    camera->AddComponent<engine::Camera>();
    auto* killCam = camera->AddComponent<Vantor::kx_KillCam>();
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
        auto small = [](ui::Text* text) {
            text->fontSize = 11;
            text->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
            return text;
        };
        row->KillerText = small(Label(&root, "Killer", Rect::UI));
        row->WeaponIconImg = Picture(&root, "Weapon Icon", Rect::UI);
        row->WeaponText = small(Label(&root, "Weapon", Rect::UI));
        row->KillTypeImage = Picture(&root, "HeadShot", Rect::UI);
        row->KilledText = small(Label(&root, "Killed", Rect::UI));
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
    if (!engine::Templates::Has(kKillFeedRow)) RegisterFeedTemplates();
    BuildKillFeed(&hud);
    BuildKillNotifier(&hud);
    BuildKillCamCard(&hud);
    BuildCrosshair(&hud);
    BuildKillCamera();
}

}  // namespace content::hud
