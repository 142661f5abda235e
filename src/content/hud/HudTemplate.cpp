#include "content/hud/HudTemplate.h"
#include "content/hud/HudCamera.h"

#include "content/hud/FeedDisplays.h"
#include "content/hud/MapDisplays.h"
#include "content/hud/RoomFlowDisplays.h"
#include "content/hud/WeaponHudContent.h"

#include "accounts/lobby/kx_CanvasGroupFader.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "foundation/localization/kx_GameTexts.h"
#include "match/endscreen/kx_GMScoreboard.h"
#include "match/endscreen/kx_GameFinish.h"
#include "match/endscreen/kx_GameResumePro.h"
#include "match/endscreen/kx_GameResumeProUnlocks.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/AnimationCurve.h"
#include "match/flow/kx_CountDown.h"
#include "match/hud/kx_GraphicTeamColor.h"
#include "match/hud/kx_ManipulableUIShell.h"
#include "match/hud/scoreboard/kx_PlayerScoreboard.h"
#include "match/hud/scoreboard/kx_PlayerScoreboardTable.h"
#include "match/hud/kx_PlayerUIBank.h"
#include "match/hud/kx_RoomNotificationsUI.h"
#include "match/hud/kx_RoundFinishScreen.h"
#include "match/hud/kx_UIReferences.h"
#include "match/spawn/zt_MapIntro.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "platform/core/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/text/TextCase.h"
#include "platform/ui/TypewriterEffect.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "content/ui/Widgets.h"

using namespace engine;

namespace content::hud {


namespace {

using widgets::Child;
using widgets::Label;

namespace Sprites = ui::BuiltinSprites;
using widgets::Hidden;
using widgets::Place;
using widgets::Stretch;





// A picture in one of the engine's built-in shapes (sliced when rounded).
ui::Image* Shape(GameObject* object, std::string_view sprite, const Color& colour) {
    ui::Image* image = widgets::Shape(object, sprite, colour);
    image->raycastTarget = false;
    return image;
}

// A label covering its parent, its text placed by `alignment`.
ui::Text* Caption(GameObject* parent, const std::string& name, int fontSize, ui::TextAnchor alignment) {
    ui::Text* text = Label(parent, name);
    Stretch(text->gameObject());
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

// A bar that fills from the left over a dark track.
ui::Image* FillBar(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const Color& colour) {
    auto* track = Place(Child(parent, name + " Track"), Vector2(0, 0), pos - Vector2(2, 2), size + Vector2(4, 4))
                      ->AddComponent<ui::Image>();
    track->SetColor(Color(0, 0, 0, 0.45f));
    track->raycastTarget = false;
    auto* bar = Place(Child(parent, name), Vector2(0, 0), pos, size)->AddComponent<ui::Image>();
    bar->SetColor(colour);
    bar->raycastTarget = false;
    bar->type = ui::Image::Type::Filled;
    bar->fillMethod = ui::Image::FillMethod::Horizontal;
    return bar;
}

// A button object that calls `action` on the HUD hub when clicked.
GameObject* HubButton(GameObject* parent, const std::string& name, Vantor::kx_UIReferences* hub,
                      std::function<void(Vantor::kx_UIReferences&)> action) {
    GameObject* object = Child(parent, name);
    // One under the other from the top of the parent.
    const float row = static_cast<float>(parent->transform()->childCount() - 1);
    Place(object, Vector2(0.5f, 1), Vector2(0, -40 * row), Vector2(120, 32));
    Shape(object, Sprites::kRoundedRect, Color(0.08f, 0.1f, 0.12f, 0.6f));
    object->GetComponent<ui::Image>()->raycastTarget = true;
    Caption(object, "Text", 13, ui::TextAnchor::MiddleCenter)->SetText(engine::ToUpper(name));
    Ref<Vantor::kx_UIReferences> self(hub);
    object->AddComponent<ui::Button>()->onClick.AddListener([self, action] {
        if (Vantor::kx_UIReferences* live = self.get()) action(*live);
    });
    return object;
}

void BuildPlayerBank(GameObject* hud) {
    GameObject* root = Child(hud, "Player UI");
    auto* bank = root->AddComponent<Vantor::kx_PlayerUIBank>();
    bank->PlayerUICanvas = root;
    Stretch(root);
    // Health and shield at the bottom left, over the movement stick's area.
    GameObject* stats = Place(Child(root, "Player Stats"), Vector2(0, 0), Vector2(24, 18), Vector2(250, 40));
    stats->AddComponent<Vantor::kx_ManipulableUIShell>();
    bank->playerStatsUI = stats;
    bank->HealthBar = FillBar(stats, "Health Bar", Vector2(40, 16), Vector2(170, 14), Color(0.3f, 0.85f, 0.4f, 0.9f));
    bank->ShieldBar = FillBar(stats, "Shield Bar", Vector2(40, 4), Vector2(170, 7), Color(0.35f, 0.6f, 1.0f, 0.9f));
    GameObject* health = Place(Child(stats, "Health"), Vector2(0, 0), Vector2(214, 4), Vector2(40, 28));
    bank->HealthText = Caption(health, "Health Text", 16, ui::TextAnchor::MiddleLeft);
    GameObject* state = Place(Child(stats, "Player State"), Vector2(0, 0), Vector2(2, 2), Vector2(32, 32));
    bank->PlayerStateIcon = Shape(state, Sprites::kCircle, Color(0.08f, 0.1f, 0.12f, 0.55f));
    Caption(state, "Cross", 20, ui::TextAnchor::MiddleCenter)->SetText("+");
    GameObject* weapon = Place(Child(root, "Weapon Stats"), Vector2(1, 0), Vector2(-240, 385), Vector2(180, 50));
    weapon->AddComponent<Vantor::kx_ManipulableUIShell>();
    bank->WeaponStatsUI = weapon;
    GameObject* time = Place(Child(root, "Time"), Vector2(0.5f, 1), Vector2(0, -8), Vector2(96, 26));
    Shape(time, Sprites::kRoundedRect, Color(0, 0, 0, 0.35f));
    bank->TimeUIRoot = time;
    bank->TimeText = Caption(time, "Time Text", 16, ui::TextAnchor::MiddleCenter);
    bank->MaxKillsUI = Place(Child(root, "Max Kills"), Vector2(0.5f, 1), Vector2(0, -36), Vector2(160, 20));
    bank->KillZoneUI = Hidden(Place(Child(root, "Kill Zone"), Vector2(0.5f, 0.5f), Vector2(0, 80), Vector2(420, 80)));
    Caption(bank->KillZoneUI.get(), "Kill Zone Text", 18, ui::TextAnchor::MiddleCenter);
    bank->SpeakerIcon = Hidden(Place(Child(stats, "Speaker"), Vector2(1, 0), Vector2(26, 6), Vector2(22, 22)));
    Shape(bank->SpeakerIcon.get(), Sprites::kCircle, Color(0.3f, 0.85f, 0.4f, 0.85f));
    // Red toward the screen's edges while hurt.
    GameObject* damage = Stretch(Child(root, "Damage"));
    Shape(damage, Sprites::kVignette, Color(0.85f, 0.05f, 0.05f, 0.8f));
    bank->DamageAlpha = damage->AddComponent<ui::CanvasGroup>();
    bank->DamageAlpha->alpha = 0;
}

void BuildRoomHeader(GameObject* hud, Vantor::kx_UIReferences* hub) {
    GameObject* header = Place(Child(hud, "Room Header"), Vector2(0, 1), Vector2(20, -20), Vector2(240, 72));
    header->AddComponent<ui::VerticalLayoutGroup>();
    hub->RoomNameText = Label(header, "Room Name");
    hub->GameModeText = Label(header, "Game Mode");
    hub->MaxPlayerText = Label(header, "Max Players");
    auto* bank = hud->GetComponentInChildren<Vantor::kx_PlayerUIBank>(true);
    if (bank && bank->MaxKillsUI)
        hub->MaxKillsText = Caption(bank->MaxKillsUI.get(), "Max Kills Text", 13, ui::TextAnchor::MiddleCenter);
    else
        hub->MaxKillsText = Label(header, "Max Kills Text");
}

void BuildHubButtons(GameObject* hud, Vantor::kx_UIReferences* hub) {
    // Under the kill feed, left of the touch controls' top row.
    GameObject* buttons = Place(Child(hud, "Match Buttons"), Vector2(1, 1), Vector2(-250, -124), Vector2(120, 160));
    widgets::TakesClicks(buttons, kMatchButtonsSortingOrder);
    hub->SuicideButton = Hidden(HubButton(buttons, "Suicide", hub, [](auto& h) { h.Suicide(); }));
    hub->SpectatorButton = Hidden(HubButton(buttons, "Spectator", hub, [](auto&) {
        if (Vantor::kx_SpectatorModeBase* spectator = Vantor::kx_SpectatorModeBase::Instance())
            spectator->SetActiveSpectatorMode(true);
    }));
    hub->ChangeTeamButton = Hidden(HubButton(buttons, "Change Team", hub, [](auto& h) { h.ActiveChangeTeam(); }));
    HubButton(buttons, "Leave", hub, [](auto& h) { h.LeftRoom(false); });
    GameObject* autoTeam = Hidden(Stretch(Child(hud, "Auto Team")));
    autoTeam->AddComponent<ui::Image>()->SetColor(Color(0, 0, 0, 0.6f));
    Caption(autoTeam, "Auto Team Text", 26, ui::TextAnchor::MiddleCenter);
    hub->AutoTeamUI = autoTeam;

    GameObject* dialog = Hidden(Place(Child(hud, "Leave Confirmation"), Vector2(0.5f, 0.5f), Vector2(0, 0),
                                      Vector2(360, 160)));
    Shape(dialog, Sprites::kRoundedRect, Color(0.05f, 0.06f, 0.08f, 0.92f))->raycastTarget = true;
    // Over the pause menu, from whose leave button it is asked too.
    widgets::TakesClicks(dialog, kLeaveDialogSortingOrder);
    auto* confirm = dialog->AddComponent<Vantor::Runtime::UI::kx_ConfirmationWindow>();
    ui::Text* question = Caption(Place(Child(dialog, "Question Area"), Vector2(0.5f, 1), Vector2(0, -16), Vector2(320, 80)),
                                 "Question", 16, ui::TextAnchor::MiddleCenter);
    Ref<ui::Text> questionRef(question);
    confirm->setLabels = [questionRef](const std::string& text) {
        if (questionRef) questionRef.get()->SetText(text);
    };
    Ref<Vantor::Runtime::UI::kx_ConfirmationWindow> confirmRef(confirm);
    GameObject* yes = Place(Child(dialog, "Yes"), Vector2(0, 0), Vector2(20, 16), Vector2(140, 36));
    Shape(yes, Sprites::kRoundedRect, Color(0.2f, 0.55f, 0.25f, 1))->raycastTarget = true;
    Caption(yes, "Text", 15, ui::TextAnchor::MiddleCenter)->SetText("YES");
    yes->AddComponent<ui::Button>()->onClick.AddListener([confirmRef] {
        if (confirmRef) confirmRef.get()->Accept();
    });
    GameObject* no = Place(Child(dialog, "No"), Vector2(1, 0), Vector2(-20, 16), Vector2(140, 36));
    Shape(no, Sprites::kRoundedRect, Color(0.6f, 0.2f, 0.18f, 1))->raycastTarget = true;
    Caption(no, "Text", 15, ui::TextAnchor::MiddleCenter)->SetText("NO");
    no->AddComponent<ui::Button>()->onClick.AddListener([confirmRef] {
        if (confirmRef) confirmRef.get()->Cancel();
    });
    hub->leaveRoomConfirmation = confirm;
}

void BuildNotices(GameObject* hud, Vantor::kx_UIReferences* hub) {
    GameObject* waiting = Hidden(Place(Child(hud, "Waiting Players"), Vector2(0.5f, 0.5f), Vector2(0, 110), Vector2(520, 32)));
    hub->WaitingPlayersText = Caption(waiting, "Waiting Players Text", 18, ui::TextAnchor::MiddleCenter);
    GameObject* protection = Place(Child(hud, "Spawn Protection"), Vector2(0.5f, 0.5f), Vector2(0, -70), Vector2(420, 28));
    hub->SpawnProtectionText = Caption(protection, "Spawn Protection Text", 16, ui::TextAnchor::MiddleCenter);
    hub->SpawnProtectionText->SetColor(Color(1, 0.85f, 0.3f, 1));
    Hidden(hub->SpawnProtectionText->gameObject());

    // Short notices ("+25 Health") above the weapon slots.
    GameObject* list = Place(Child(hud, "Notifications"), Vector2(0.5f, 0), Vector2(0, 130), Vector2(300, 90));
    auto* notices = list->AddComponent<Vantor::Runtime::UI::kx_RoomNotificationsUI>();
    GameObject* panel = Stretch(Child(list, "Panel"));
    auto* rows = panel->AddComponent<ui::VerticalLayoutGroup>();
    rows->childForceExpandHeight = false;
    rows->childControlHeight = false;
    rows->childAlignment = ui::TextAnchor::LowerCenter;
    notices->listHandler.PoolList = false;
    notices->listHandler.Prefab = kNotificationRow;
    notices->listHandler.Panel = panel->transform();
}

void BuildRoundFinish(GameObject* hud) {
    GameObject* root = Stretch(Child(hud, "Round Finish"));
    auto* screen = root->AddComponent<Vantor::Runtime::UI::Layout::kx_RoundFinishScreen>();
    GameObject* content = Hidden(Stretch(Child(root, "Content")));
    content->AddComponent<ui::Image>()->SetColor(Color(0, 0, 0, 0.5f));
    screen->content = content;
    auto line = [content](const char* name, float y, float height, int size) {
        return Caption(Place(Child(content, std::string(name) + " Area"), Vector2(0.5f, 0.5f), Vector2(0, y), Vector2(700, height)),
                       name, size, ui::TextAnchor::MiddleCenter);
    };
    screen->FinalUIText = line("Final Text", 90, 40, 30);
    screen->FinalUIText->SetText(std::string(Vantor::kx_GameTexts::FinalOneMatch));
    screen->FinalWinnerText = line("Final Winner", 30, 40, 26);
    screen->FinalCountText = line("Final Count", -40, 60, 44);
}

void BuildStartDisplays(GameObject* hud) {
    GameObject* countdown = Place(Child(hud, "Countdown"), Vector2(0.5f, 0.5f), Vector2(0, 70), Vector2(200, 90));
    auto* count = countdown->AddComponent<Vantor::kx_CountDown>();
    GameObject* content = Hidden(Stretch(Child(countdown, "Content")));
    count->Content = content;
    count->CountDownText = Caption(content, "Count", 64, ui::TextAnchor::MiddleCenter);

    GameObject* intro = Place(Child(hud, "Map Intro"), Vector2(0.5f, 0.5f), Vector2(0, 200), Vector2(640, 40));
    auto* mapIntro = intro->AddComponent<Vantor::zt_MapIntro>();
    GameObject* introContent = Stretch(Child(intro, "Content"));
    auto* introText = introContent->AddComponent<ui::Text>();
    introText->fontSize = 20;
    introText->alignment = ui::TextAnchor::MiddleCenter;
    mapIntro->mainTyper = introContent->AddComponent<ui::TypewriterEffect>();
    mapIntro->content = introContent;
    Hidden(introContent);
}

// The level boxes, the bar's flash, its sounds and their source.
void AddProgressExtras(GameObject* progressObject, Vantor::Addon::GameResumePro::kx_GameResumeProProgress* progress) {
    namespace End = Vantor::Addon::GameResumePro;
    progress->barAlpha = progressObject->AddComponent<ui::CanvasGroup>();
    progress->audioSource = progressObject->AddComponent<AudioSource>();
    progress->barCompleteAlpha = std::make_shared<AnimationCurve>(std::vector<Keyframe>{
        Keyframe{0, 1, 0, 0}, Keyframe{0.5f, 0.2f, 0, 0}, Keyframe{1, 1, 0, 0}});
    progress->audioBank.AudioBank = {
        Vantor::Audio::AudioInfo{"bar", Vantor::ClipRef("end_bar_fill", 1.0f), 0.8f, false, true},
        Vantor::Audio::AudioInfo{"new-level", Vantor::ClipRef("end_new_level", 1.2f), 1.0f, false, false}};
    for (int i = 0; i < 2; ++i) {
        GameObject* boxObject = Place(Child(progressObject, i == 0 ? "Level Box" : "Next Level Box"),
                                      Vector2(i == 0 ? 0.0f : 1.0f, 1), Vector2(0, 40), Vector2(80, 80));
        auto* box = boxObject->AddComponent<End::kx_GRLevelBox>();
        box->levelIcon = Shape(Place(Child(boxObject, "Icon"), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(56, 56)),
                               Sprites::kCircle, Color::white());
        box->levelNameText = Label(boxObject, "Name");
        box->levelNumberText = Label(boxObject, "Number");
        box->effectUI = Hidden(Child(boxObject, "Effect"));
        progress->levelBoxes[static_cast<std::size_t>(i)] = box;
    }
}

// The next items that unlock by level.
void BuildUnlocksPanel(GameObject* results, Vantor::Addon::GameResumePro::kx_GameResumePro* screen) {
    namespace End = Vantor::Addon::GameResumePro;
    GameObject* unlocksObject = Place(Child(results, "Unlocks"), Vector2(1, 0.5f), Vector2(-20, 0), Vector2(220, 300));
    auto* unlocks = unlocksObject->AddComponent<End::kx_GameResumeProUnlocks>();
    unlocks->gameResumePro = screen;
    unlocks->unlockUITemplate = kEndScreenUnlockRow;
    GameObject* panel = Stretch(Child(unlocksObject, "Items"));
    panel->AddComponent<ui::VerticalLayoutGroup>();
    unlocks->unlocksPanel = panel;
}

// The end screen's scoreboard window: a board of its own whose team tables are made when first shown.
GameObject* BuildFinalScoreboard(GameObject* viewObject) {
    GameObject* window = Hidden(Stretch(Child(viewObject, "Scoreboard")));
    window->AddComponent<ui::VerticalLayoutGroup>();
    auto* final = window->AddComponent<Vantor::Addon::GameResumePro::kx_GMScoreboard>();
    auto* board = window->AddComponent<Vantor::kx_PlayerScoreboard>();
    board->playerscoreboardUIBinding = kScoreboardRow;
    board->autoUpdate = false;
    final->scoreboardManager = board;
    final->tableTemplate = kEndScreenTable;
    GameObject* table = Templates::Instantiate(kEndScreenTable, window->transform(), false);
    final->scoreboardTemplate = table ? table->GetComponent<Vantor::kx_PlayerScoreboardTableBase>() : nullptr;
    return window;
}

void BuildEndScreen(GameObject* hud) {
    namespace End = Vantor::Addon::GameResumePro;
    GameObject* root = Child(hud, "End Screen");
    auto* screen = root->AddComponent<End::kx_GameResumePro>();
    Stretch(root);
    GameObject* viewObject = Stretch(Child(root, "View"));
    viewObject->AddComponent<ui::Image>()->SetColor(Color(0.04f, 0.05f, 0.08f, 0.92f));
    auto* view = viewObject->AddComponent<End::kx_GameResumeProUI>();
    screen->resumeUI = view;
    view->resumeFetcher = screen;
    GameObject* results = Stretch(Child(viewObject, "Results"));
    view->windows.emplace_back(results);
    view->windows.emplace_back(BuildFinalScoreboard(viewObject));
    view->matchInfoText = Label(results, "Match Info");
    view->nextRoundCountText = Label(results, "Return Count");
    GameObject* stats = Stretch(Child(results, "Stats"));
    view->statsUI = stats;
    view->kdrText = Label(stats, "KD");
    view->xpText = Label(stats, "XP");
    view->coinsText = Label(stats, "Coins");
    view->accuracyText = Label(stats, "Accuracy");
    view->headShotPercentageText = Label(stats, "Headshots");
    view->adoptedPlayerText = Label(stats, "Most Killed");
    view->mvpPlayerText = Label(stats, "MVP");
    view->bestWeaponIcon = Place(Child(stats, "Best Weapon"), Vector2(1, 1), Vector2(-40, -40), Vector2(160, 60))
                               ->AddComponent<ui::Image>();
    view->botKillInfo = Hidden(Label(stats, "Bot Kills Note")->gameObject());
    view->botKillInfo->GetComponent<ui::Text>()->SetText("Kills on bots do not count like kills on players.");
    GameObject* panel = Child(stats, "Rows");
    panel->AddComponent<ui::VerticalLayoutGroup>();
    view->statPanel = panel->transform();
    view->statTemplate = kEndScreenStatRow;
    GameObject* prefab = Templates::Instantiate(kEndScreenStatRow, panel->transform(), false);
    if (prefab) {
        prefab->SetActive(false);
        view->statPrefab = prefab->GetComponent<End::kx_GameResumeProStat>();
    }
    GameObject* progressObject = Child(results, "Level Progress");
    view->levelProgressUI = progressObject;
    auto* progress = progressObject->AddComponent<End::kx_GameResumeProProgress>();
    progress->resumeFetcher = screen;
    Place(progressObject, Vector2(0.5f, 0), Vector2(0, 60), Vector2(480, 60));
    progress->progressBarBase = Place(Child(progressObject, "Base"), Vector2(0, 0), Vector2(0, 0), Vector2(480, 12))
                                    ->AddComponent<ui::Image>();
    progress->progressBarBase->SetColor(Color(1, 1, 1, 0.5f));
    progress->progressBarDifference = Child(progressObject, "Difference")->AddComponent<ui::Slider>();
    progress->gainedXpText = Label(progressObject, "Gained XP");
    progress->relativeXpText = Label(progressObject, "Relative XP");
    progress->levelNameText = Label(progressObject, "Level Name");
    AddProgressExtras(progressObject, progress);
    view->resumeProProgress = progress;
    BuildUnlocksPanel(results, screen);
    Ref<End::kx_GameResumeProUI> viewRef(view);
    GameObject* next = Place(Child(results, "Continue"), Vector2(1, 0), Vector2(-40, 20), Vector2(160, 40));
    next->AddComponent<ui::Image>()->SetColor(Color(0.2f, 0.5f, 0.9f, 1));
    Stretch(Label(next, "Text")->gameObject())->GetComponent<ui::Text>()->SetText("CONTINUE");
    view->continueButton = next->AddComponent<ui::Button>();
    view->continueButton->onClick.AddListener([viewRef] {
        if (viewRef) viewRef.get()->LoadAdLobby();
    });
    view->shareButton = Child(results, "Share")->AddComponent<ui::Button>();
    view->loading = Hidden(Label(viewObject, "Loading")->gameObject());
    view->loading->GetComponent<ui::Text>()->SetText("LOADING...");
    Hidden(viewObject);
}

// Last, so it covers every other display.
void BuildBlackScreen(GameObject* hud, Vantor::kx_UIReferences* hub) {
    GameObject* black = Stretch(Child(hud, "Black Screen"));
    auto* image = black->AddComponent<ui::Image>();
    image->SetColor(Color::black());
    image->raycastTarget = false;  // even transparent it would take every click of the HUD below it
    black->AddComponent<ui::CanvasGroup>()->alpha = 0;
    hub->blackScreen = black->AddComponent<Vantor::kx_CanvasGroupFader>();
}

void BuildHud(GameObject& hud) {
    hud.AddComponent<ui::Canvas>();
    // As tall as a 720-line screen on every phone (the touch controls' canvas scales alike).
    auto* scaler = hud.AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1280, 720);
    scaler->matchWidthOrHeight = 1;
    content::hud::AddHudCamera(hud);
    auto* hub = hud.AddComponent<Vantor::kx_UIReferences>();
    // The first add-on reference holds the HUD's canvas (the layout customizer hides it while open).
    hub->addonReferences.insert(hub->addonReferences.begin(), Ref<GameObject>(&hud));
    BuildPlayerBank(&hud);
    BuildRoomHeader(&hud, hub);
    BuildHubButtons(&hud, hub);
    BuildNotices(&hud, hub);
    BuildRoundFinish(&hud);
    BuildStartDisplays(&hud);
    content::hud::AddWeaponDisplays(&hud);
    content::hud::AddMenuDisplays(&hud);
    content::hud::BuildFeedDisplays(hud);
    content::hud::BuildMapDisplays(hud);
    content::hud::AddRoomFlowDisplays(&hud);
    // The pause menu over every display built before it (drawn in the HUD's order), under the end screen.
    if (Transform* menu = hud.transform()->Find("Pause Menu")) menu->SetAsLastSibling();
    BuildEndScreen(&hud);
    BuildBlackScreen(&hud, hub);
}

}  // namespace

void RegisterTemplates() {
    Templates::Register(kNotificationRow, [](GameObject& row) {
        ui::RectTransform::Of(&row)->SetSizeDelta(Vector2(300, 24));
        auto* notice = row.AddComponent<Vantor::Runtime::UI::Bindings::kx_UILeftNotifier>();
        notice->m_Text = Caption(&row, "Text", 15, ui::TextAnchor::MiddleCenter);
    });
    Templates::Register(kEndScreenStatRow, [](GameObject& row) {
        auto* stat = row.AddComponent<Vantor::Addon::GameResumePro::kx_GameResumeProStat>();
        stat->nameText = Label(&row, "Name");
        stat->valueText = Label(&row, "Value");
        GameObject* tag = Hidden(Child(&row, "Tag"));
        stat->tagUI = tag;
        stat->tagText = tag->AddComponent<ui::Text>();
    });
    Templates::Register(kEndScreenUnlockRow, [](GameObject& row) {
        auto* item = row.AddComponent<Vantor::Addon::GameResumePro::kx_GMUnlockItem>();
        item->iconImg = Child(&row, "Icon")->AddComponent<ui::Image>();
        item->unlockLevelText = Label(&row, "Level");
        item->blockUI = Child(&row, "Lock");
        item->blockUI->AddComponent<ui::Image>()->SetColor(Color(0, 0, 0, 0.6f));
    });
    Templates::Register(kEndScreenTable, [](GameObject& root) {
        auto* table = root.AddComponent<Vantor::kx_PlayerScoreboardTable>();
        GameObject* header = Place(Child(&root, "Team"), Vector2(0.5f, 1), Vector2(0, 0), Vector2(400, 30));
        auto* colour = header->AddComponent<Vantor::kx_GraphicTeamColor>();
        colour->applyTeamName = true;
        colour->graphic = Shape(header, Sprites::kRoundedRect, Color::white());
        colour->text = Caption(header, "Team Name", 15, ui::TextAnchor::MiddleCenter);
        table->panel = Child(&root, "Rows");
        table->panel->AddComponent<ui::VerticalLayoutGroup>();
        GameObject* join = Hidden(Child(&root, "Join"));
        table->joinButton = join->AddComponent<ui::Button>();
    });
    RegisterMapDisplayTemplates();
    Templates::Register(kMatchHud, BuildHud);
}

GameObject* BuildMatchHud(EndScreenKind endScreen) {
    if (!Templates::Has(kMatchHud)) RegisterTemplates();
    GameObject* hud = Templates::Instantiate(kMatchHud);
    if (hud && endScreen == EndScreenKind::Simple) UseSimpleEndScreen(hud);
    return hud;
}

void UseSimpleEndScreen(GameObject* hud) {
    // The full screen goes; the simple one registers itself with the hub when it is enabled.
    for (int i = 0; i < hud->transform()->childCount(); ++i)
        if (GameObject* child = hud->transform()->GetChild(i)->gameObject(); child->name() == "End Screen")
            Destroy(child);
    GameObject* root = Stretch(Child(hud, "Game Finish"));
    auto* finish = root->AddComponent<Vantor::kx_GameFinish>();
    GameObject* content = Stretch(Child(root, "Content"));
    content->AddComponent<ui::Image>()->SetColor(Color(0.04f, 0.05f, 0.08f, 0.92f));
    content->AddComponent<ui::VerticalLayoutGroup>();
    finish->Content = content;
    finish->PlayerNameText = Label(content, "Player Name");
    finish->KillsText = Label(content, "Kills");
    finish->DeathsText = Label(content, "Deaths");
    finish->ScoreText = Label(content, "Score");
    finish->KDRText = Label(content, "KDR");
    finish->TimePlayedText = Label(content, "Time Played");
    finish->WinScoreText = Label(content, "Win Score");
    finish->HeadshotsText = Label(content, "Headshots");
    finish->TotalScoreText = Label(content, "Total Score");
    finish->CoinsText = Label(content, "Coins");
    Hidden(content);
    // Last but the black screen, so it covers the HUD under it.
    if (Transform* black = hud->transform()->Find("Black Screen")) black->SetAsLastSibling();
}

}  // namespace content::hud
