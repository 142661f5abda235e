#include "content/hud/WeaponHudContent.h"
#include "content/ui/Widgets.h"

#include <string>

#include "match/hud/kx_InputInteractionIndicator.h"
#include "content/settings/SettingsScreen.h"
#include "match/hud/scoreboard/kx_MatchInformationDisplay.h"
#include "match/hud/scoreboard/kx_PauseMenu.h"
#include "match/hud/scoreboard/kx_PlayerScoreboard.h"
#include "match/hud/scoreboard/kx_PlayerScoreboardTable.h"
#include "match/hud/scoreboard/kx_PlayerScoreboardUI.h"
#include "match/hud/scoreboard/kx_ScoreboardPopUpMenu.h"
#include "match/hud/weapon/kx_AmmoIndicatorUI.h"
#include "match/hud/weapon/kx_EquippedWeaponUI.h"
#include "match/hud/weapon/kx_PickUpUI.h"
#include "match/hud/weapon/kx_ScopeUI.h"
#include "match/hud/weapon/kx_WeaponLoadoutUI.h"
#include "match/settings/kx_FrameRate.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace content::hud {

namespace {

using widgets::Child;
using widgets::Label;
using widgets::Rect;

// A child shown later (hidden now).
GameObject* Hidden(GameObject* parent, const std::string& name) {
    GameObject* object = Child(parent, name, Rect::UI);
    object->SetActive(false);
    return object;
}

Vantor::kx_PlayerScoreboardTable* Table(GameObject* parent, const std::string& name, Vantor::Team team) {
    GameObject* object = Child(parent, name, Rect::UI);
    auto* table = object->AddComponent<Vantor::kx_PlayerScoreboardTable>();
    table->team = team;
    table->teamNameTexts.emplace_back(Label(object, "Team Name", Rect::UI));
    table->teamColorGraphics.emplace_back(Child(object, "Team Colour", Rect::UI)->AddComponent<ui::Image>());
    table->panel = Child(object, "Rows", Rect::UI);
    GameObject* join = Child(object, "Join", Rect::UI);
    table->joinButton = join->AddComponent<ui::Button>();
    join->SetActive(false);
    return table;
}

}  // namespace

void RegisterScoreboardTemplates() {
    Templates::Register(kScoreboardRow, [](GameObject& root) {
        if (!root.GetComponent<ui::RectTransform>()) root.AddComponent<ui::RectTransform>();
        auto* row = root.AddComponent<Vantor::kx_PlayerScoreboardUI>();
        row->Background = root.AddComponent<ui::Image>();
        row->NameText = Label(&root, "Name", Rect::UI);
        row->KillsText = Label(&root, "Kills", Rect::UI);
        row->DeathsText = Label(&root, "Deaths", Rect::UI);
        row->ScoreText = Label(&root, "Score", Rect::UI);
        row->LevelIcon = Child(&root, "Level", Rect::UI)->AddComponent<ui::Image>();
        row->levelNumberText = Label(&root, "Level Number", Rect::UI);
        row->localHighlight = Hidden(&root, "Local Highlight");
        GameObject* kick = Hidden(&root, "Kick");
        row->KickButton = kick->AddComponent<ui::Button>();
        Ref<Vantor::kx_PlayerScoreboardUI> self(row);
        row->KickButton->onClick.AddListener([self] {
            if (self) self->Kick();
        });
        root.AddComponent<ui::Button>()->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    });
}

void AddWeaponDisplays(GameObject* hud) {
    GameObject* panelObject = Child(hud, "Equipped Weapon", Rect::UI);
    auto* panel = panelObject->AddComponent<Vantor::kx_EquippedWeaponUI>();
    panel->AmmoText = Label(panelObject, "Ammo", Rect::UI);
    panel->ClipText = Label(panelObject, "Clips", Rect::UI);
    panel->FireType = Label(panelObject, "Fire Type", Rect::UI);
    panel->AmmoTextColorGradient.SetKeys({{Color{1, 0.25f, 0.2f, 1}, 0}, {Color::white(), 0.35f}}, {{1, 0}, {1, 1}});

    GameObject* loadoutObject = Child(hud, "Weapon Loadout", Rect::UI);
    GameObject* bar = Child(loadoutObject, "Bar", Rect::UI);
    GameObject* frame = Child(bar, "Frame", Rect::UI);
    std::vector<Ref<ui::RectTransform>> slots;
    for (int i = 0; i < 4; ++i) {
        GameObject* slot = Child(bar, "Slot " + std::to_string(i), Rect::UI);
        auto* rect = slot->GetComponent<ui::RectTransform>();
        rect->SetAnchoredPosition({90.0f * static_cast<float>(i), 0});
        Child(slot, "Icon", Rect::UI)->AddComponent<ui::Image>();
        slots.emplace_back(rect);
    }
    auto* loadout = loadoutObject->AddComponent<Vantor::kx_WeaponLoadoutUI>();
    loadout->Alpha = bar->AddComponent<ui::CanvasGroup>();
    loadout->BackRect = frame->GetComponent<ui::RectTransform>();
    loadout->SlotsGroups = slots;
    loadout->Setup();

    GameObject* warning = Child(hud, "Ammo Warning", Rect::UI);
    auto* indicator = warning->AddComponent<Vantor::Runtime::UI::kx_AmmoIndicatorUI>();
    indicator->indicatorText = Label(warning, "Warning Text", Rect::UI);
    indicator->indicatorText->gameObject()->SetActive(false);

    GameObject* scopeObject = Child(hud, "Scope", Rect::UI);
    auto* scope = scopeObject->AddComponent<Vantor::Runtime::UI::kx_ScopeUI>();
    scope->content = Hidden(scopeObject, "Content");
    scope->scopeAlpha = scope->content->AddComponent<ui::CanvasGroup>();
    scope->scopeAlpha->alpha = 0;
    scope->scopeImage = Child(scope->content.get(), "Scope Image", Rect::UI)->AddComponent<ui::Image>();

    GameObject* pickObject = Child(hud, "Pick Up", Rect::UI);
    pickObject->SetActive(false);
    auto* prompt = pickObject->AddComponent<Vantor::kx_PickUpUI>();
    prompt->content = Hidden(pickObject, "Content");
    prompt->mainText = Label(prompt->content.get(), "Text", Rect::UI);
    prompt->iconImg = Child(prompt->content.get(), "Icon", Rect::UI)->AddComponent<ui::Image>();
    prompt->keyText = Label(prompt->content.get(), "Key", Rect::UI);
    GameObject* pickButton = prompt->content.get();
    Ref<Vantor::kx_PickUpUI> self(prompt);
    pickButton->AddComponent<ui::Button>()->onClick.AddListener([self] {
        if (self) self->OnPickUpClicked();
    });
    pickObject->SetActive(true);

    GameObject* promptObject = Child(hud, "Interaction Prompt", Rect::UI);
    auto* interaction = promptObject->AddComponent<Vantor::kx_InputInteractionIndicator>();
    interaction->content = Hidden(promptObject, "Content");
    interaction->inputNameText = Label(interaction->content.get(), "Input", Rect::UI);
    interaction->descriptionText = Label(interaction->content.get(), "Description", Rect::UI);
    Ref<Vantor::kx_InputInteractionIndicator> promptRef(interaction);
    interaction->content->AddComponent<ui::Button>()->onClick.AddListener([promptRef] {
        if (promptRef) promptRef->OnClick();
    });
}

void AddMenuDisplays(GameObject* hud) {
    if (!Templates::Has(kScoreboardRow)) RegisterScoreboardTemplates();
    GameObject* menuObject = Child(hud, "Pause Menu", Rect::UI);
    auto* menu = menuObject->AddComponent<Vantor::kx_PauseMenu>();
    // The menu takes clicks (the HUD's other displays do not): a canvas of its own with a raycaster.
    auto* menuCanvas = menuObject->AddComponent<ui::Canvas>();
    menuCanvas->overrideSorting = true;
    menuCanvas->sortingOrder = 10;
    menuObject->AddComponent<ui::GraphicRaycaster>();
    GameObject* menuContent = Child(menuObject, "Content", Rect::UI);
    menu->content = menuContent;
    const char* parts[] = {"Header", "Body", "Footer"};
    for (std::size_t i = 0; i < 3; ++i) menu->layoutRoots[i] = Child(menuContent, parts[i], Rect::UI);
    GameObject* body = menu->layoutRoots[1].get();

    GameObject* boardObject = Child(body, "Scoreboard", Rect::UI);
    boardObject->SetActive(false);
    auto* board = boardObject->AddComponent<Vantor::kx_PlayerScoreboard>();
    board->playerscoreboardUIBinding = kScoreboardRow;
    board->TwoTeamScoreboards[0] = Table(boardObject, "Team1 Table", Vantor::Team::Team1);
    board->TwoTeamScoreboards[1] = Table(boardObject, "Team2 Table", Vantor::Team::Team2);
    board->OneTeamScoreboard = Table(boardObject, "Players Table", Vantor::Team::All);
    board->SpectatorBoard = Table(boardObject, "Spectators Table", Vantor::Team::Spectator);
    board->SpectatorsCountText = Label(boardObject, "Spectators", Rect::UI);
    GameObject* popObject = Child(boardObject, "Row Menu", Rect::UI);
    auto* popUp = popObject->AddComponent<Vantor::kx_ScoreboardPopUpMenu>();
    popUp->content = Hidden(popObject, "Options");
    board->popUpMenu = popUp;

    Vantor::kx_PauseMenu::MenuWindow scoreboard;
    scoreboard.Name = "scoreboard";
    scoreboard.Window = boardObject;
    menu->windows.push_back(scoreboard);

    // The runtime settings, opened from the menu's header.
    if (!Templates::Has(content::settings::kSettingsScreen)) content::settings::RegisterTemplates();
    GameObject* settingsObject = Templates::Instantiate(content::settings::kSettingsScreen, body->transform(), false);
    settingsObject->SetActive(false);
    GameObject* settingsButton = Child(menu->layoutRoots[0].get(), "Settings Button", Rect::UI);
    ui::RectTransform::Of(settingsButton)->SetSizeDelta({220, 60});
    ui::RectTransform::Of(settingsButton)->SetAnchoredPosition({0, -480});
    settingsButton->AddComponent<ui::Image>();
    Label(settingsButton, "Label", Rect::UI)->SetText("Settings");
    Vantor::kx_PauseMenu::MenuWindow settings;
    settings.Name = "settings";
    settings.Window = settingsObject;
    settings.OpenButton = settingsButton->AddComponent<ui::Button>();
    Ref<Vantor::kx_PauseMenu> menuRef(menu);
    settings.OpenButton->onClick.AddListener([menuRef] {
        if (menuRef) menuRef->OpenWindow("settings");
    });
    menu->windows.push_back(settings);
    menuContent->SetActive(false);

    // The frame-rate counter, shown while "Show Frame Rate" is on.
    GameObject* counterObject = Child(hud, "Frame Rate Counter", Rect::UI);
    ui::RectTransform::Of(counterObject)->SetSizeDelta({200, 40});
    ui::RectTransform::Of(counterObject)->SetAnchoredPosition({-860, 500});
    auto* counter = counterObject->AddComponent<Vantor::Runtime::Settings::kx_FrameRate>();
    GameObject* counterLabel = Child(counterObject, "Label", Rect::UI);
    counter->TextUI = counterLabel->AddComponent<ui::Text>();
    counter->TextUI->raycastTarget = false;

    GameObject* infoObject = Child(hud, "Match Information", Rect::UI);
    auto* info = infoObject->AddComponent<Vantor::kx_MatchInformationDisplay>();
    GameObject* root = Hidden(infoObject, "Root");
    info->RootAlpha = root->AddComponent<ui::CanvasGroup>();
    info->MapNameText = Label(root, "Map", Rect::UI);
    info->DateText = Label(root, "Date", Rect::UI);
    info->GameModeText = Label(root, "Mode", Rect::UI);
    info->TeamText = Label(root, "Team", Rect::UI);
}

}  // namespace content::hud
