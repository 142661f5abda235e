/*
 * Builds the match HUD's weapon, prompt, menu and scoreboard objects in code and hands each
 * display component the texts, images and buttons it works with. Scoreboard rows are the
 * exception: they are a registered template, and the scoreboard is given its name. The ammunition
 * panel goes inside the weapon stats only if the HUD's kx_PlayerUIBank is already under the
 * canvas, so the bank has to be built first. Most displays keep their component on an active
 * object and put what is seen in a hidden child. Click handlers hold a Ref and test it before
 * calling the component.
 */
#include "content/hud/WeaponHudContent.h"
#include "content/TeamColours.h"
#include "content/hud/HudTemplate.h"
#include "content/ui/Widgets.h"

#include <string>
#include <string_view>

#include "match/hud/kx_InputInteractionIndicator.h"
#include "match/hud/kx_PlayerUIBank.h"
#include "content/settings/SettingsScreen.h"
#include "content/vehicles/VehicleHud.h"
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
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace content::hud {

namespace {

using widgets::Child;
using widgets::Label;
using widgets::Place;
using widgets::Rect;
using widgets::Shape;
using widgets::Stretch;


namespace Sprites = ui::BuiltinSprites;

// A label placed in its parent, its text aligned by `alignment`.
ui::Text* Caption(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize,
                  ui::TextAnchor alignment) {
    // Captions take no pointer hits, so a press on the words reaches the graphic beneath them, for
    // example the shape of the join, kick or settings button.
    ui::Text* text = Label(parent, name, Rect::UI);
    Place(text->gameObject(), anchor, pos, size);
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

// The shared backdrop of the pick-up prompt, the interaction prompt and the menu's body. Its alpha
// of 0.85 lets a little of the match show through.
const Color kPanel{0.05f, 0.06f, 0.08f, 0.85f};

// A child shown later (hidden now).
GameObject* Hidden(GameObject* parent, const std::string& name) {
    // The object comes back inactive, so it stays unseen until something activates it. Callers can
    // still place it and add components meanwhile.
    GameObject* object = Child(parent, name, Rect::UI);
    object->SetActive(false);
    return object;
}

// Builds one table for a team: a header strip, the rows' container and a join button, each handed
// to the table component. Any team without a case of its own, such as All, gets the full-width
// layout.
Vantor::kx_PlayerScoreboardTable* Table(GameObject* parent, const std::string& name, Vantor::Team team) {
    // Two team tables side by side across the body (or the one-team table over both), the
    // spectators' table in a band along its bottom.
    GameObject* object = Child(parent, name, Rect::UI);
    auto* rect = ui::RectTransform::Of(object);
    // The anchors choose the horizontal share and the offsets below do the rest. The spectators'
    // band has both vertical anchors on the bottom edge, so its offsets 8 and 88 make it 80 units
    // high. The other tables start at 96, which leaves 8 units above that band, and end 8 below
    // the top.
    switch (team) {
        case Vantor::Team::Team1: rect->SetAnchors({0, 0}, {0.5f, 1}); break;
        case Vantor::Team::Team2: rect->SetAnchors({0.5f, 0}, {1, 1}); break;
        case Vantor::Team::Spectator: rect->SetAnchors({0, 0}, {1, 0}); break;
        default: rect->SetAnchors({0, 0}, {1, 1}); break;
    }
    const bool spectators = team == Vantor::Team::Spectator;
    rect->SetOffsetMin({6, spectators ? 8.0f : 96.0f});
    rect->SetOffsetMax({-6, spectators ? 88.0f : -8.0f});
    auto* table = object->AddComponent<Vantor::kx_PlayerScoreboardTable>();
    table->team = team;
    GameObject* header = Child(object, "Team Colour", Rect::UI);
    // With both vertical anchors and the pivot on the top edge, the strip hangs down from the top
    // by its height. A width delta of 0 keeps it as wide as the table.
    auto* headerRect = ui::RectTransform::Of(header);
    headerRect->SetAnchors({0, 1}, {1, 1});
    headerRect->SetPivot({0.5f, 1});
    headerRect->SetSizeDelta({0, spectators ? 22.0f : 30.0f});
    table->teamColorGraphics.emplace_back(Shape(header, Sprites::kRoundedRect, Color::white()));
    ui::Text* teamName = Label(header, "Team Name", Rect::UI);
    Stretch(teamName->gameObject());
    teamName->fontSize = 15;
    teamName->alignment = ui::TextAnchor::MiddleCenter;
    table->teamNameTexts.emplace_back(teamName);
    GameObject* rows = Child(object, "Rows", Rect::UI);
    auto* rowsRect = ui::RectTransform::Of(rows);
    rowsRect->SetAnchors({0, 0}, {1, 1});
    rowsRect->SetOffsetMin({0, spectators ? 0.0f : 52.0f});  // the join button under the rows
    // The top margin clears the header: 36 under a 30-unit strip leaves a gap of 6, and 26 under
    // the spectators' 22 leaves 4.
    rowsRect->SetOffsetMax({0, spectators ? -26.0f : -36.0f});
    auto* list = rows->AddComponent<ui::VerticalLayoutGroup>();
    // Rows keep the 28 units their template sets, so with this spacing they repeat every 32. Ten
    // rows take 10 * 28 + 9 * 4 = 316 units. Changing the template's height changes how many fit,
    // since nothing here shrinks them.
    list->spacing = 4;
    list->childForceExpandHeight = false;
    list->childControlHeight = false;  // rows keep their own height
    list->childAlignment = ui::TextAnchor::UpperCenter;
    table->panel = rows;
    GameObject* join = Place(Child(object, "Join", Rect::UI), {0.5f, 0}, {0, 8}, {160, 36});
    Shape(join, Sprites::kRoundedRect, Color(0.2f, 0.5f, 0.9f, 0.9f));
    Caption(join, "Text", {0.5f, 0.5f}, {0, 0}, {160, 36}, 14, ui::TextAnchor::MiddleCenter)->SetText("JOIN");
    table->joinButton = join->AddComponent<ui::Button>();
    // Each table gets this button, the spectators' included. It starts hidden and is reached
    // through the table's joinButton.
    join->SetActive(false);
    return table;
}

}  // namespace

// Stores a builder that fills the root of a new row. It registers without checking for an earlier
// entry, so a caller that may run more than once tests Templates::Has first, as AddMenuDisplays
// does.
void RegisterScoreboardTemplates() {
    Templates::Register(kScoreboardRow, [](GameObject& root) {
        // The size set next belongs to a RectTransform, and the root may arrive with or without
        // one.
        if (!root.GetComponent<ui::RectTransform>()) root.AddComponent<ui::RectTransform>();
        // One line of a table: level, name, kills, deaths, score, the master's kick button.
        ui::RectTransform::Of(&root)->SetSizeDelta({400, 28});
        auto* row = root.AddComponent<Vantor::kx_PlayerScoreboardUI>();
        row->Background = Shape(&root, Sprites::kRoundedRect, Color(1, 1, 1, 0.25f));
        // The rows in their team's colour, as the table headers are.
        row->teamOne = TeamColour(Vantor::Team::Team1, 0.45f);
        row->teamTwo = TeamColour(Vantor::Team::Team2, 0.45f);
        row->teamSpectator = TeamColour(Vantor::Team::Spectator, 0.35f);
        // The row colour for play without teams is a fixed grey, not one looked up through
        // TeamColour.
        row->teamAll = Color(0.2f, 0.22f, 0.26f, 0.6f);
        // Made before the texts, so the frame is drawn beneath them. It covers the whole row, and
        // with raycasts on it would lie over the row's own button surface.
        GameObject* highlight = Hidden(&root, "Local Highlight");
        Stretch(highlight);
        Shape(highlight, Sprites::kRoundedFrame, Color(1, 0.92f, 0.3f, 0.9f))->raycastTarget = false;
        row->localHighlight = highlight;
        row->LevelIcon = Shape(Place(Child(&root, "Level", Rect::UI), {0, 0.5f}, {4, 0}, {22, 22}), Sprites::kCircle, Color(1, 1, 1, 0.5f));
        // Shares the icon's anchor, position and size and is made after it, so the number is drawn
        // on top of the circle.
        row->levelNumberText = Caption(&root, "Level Number", {0, 0.5f}, {4, 0}, {22, 22}, 11, ui::TextAnchor::MiddleCenter);
        row->NameText = Caption(&root, "Name", {0, 0.5f}, {32, 0}, {200, 24}, 13, ui::TextAnchor::MiddleLeft);
        // The number columns and the kick button are measured from the right edge, the level and
        // name from the left. A wider row therefore opens space in the middle and the columns stay
        // lined up from row to row.
        row->KillsText = Caption(&root, "Kills", {1, 0.5f}, {-120, 0}, {36, 24}, 13, ui::TextAnchor::MiddleCenter);
        row->DeathsText = Caption(&root, "Deaths", {1, 0.5f}, {-80, 0}, {36, 24}, 13, ui::TextAnchor::MiddleCenter);
        row->ScoreText = Caption(&root, "Score", {1, 0.5f}, {-32, 0}, {48, 24}, 13, ui::TextAnchor::MiddleCenter);
        GameObject* kick = Hidden(&root, "Kick");
        Place(kick, {1, 0.5f}, {-4, 0}, {24, 22});
        Shape(kick, Sprites::kRoundedRect, Color(0.8f, 0.2f, 0.15f, 0.9f));
        Caption(kick, "X", {0.5f, 0.5f}, {0, 0}, {24, 22}, 12, ui::TextAnchor::MiddleCenter)->SetText("X");
        row->KickButton = kick->AddComponent<ui::Button>();
        // Both handlers capture this Ref, not the raw pointer, so a press does nothing once the
        // row is gone.
        Ref<Vantor::kx_PlayerScoreboardUI> self(row);
        row->KickButton->onClick.AddListener([self] {
            if (self) self->Kick();
        });
        // The row as a whole is a button too, with the background as its surface. The kick button
        // is nested inside it and keeps its own listener, so the two actions stay separate.
        root.AddComponent<ui::Button>()->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    });
}

// Adds the displays under the given HUD object, which must not be null. Nothing checks for
// displays added earlier, so it is meant to run once for a HUD.
void AddWeaponDisplays(GameObject* hud) {
    // Ammunition over the fire buttons, inside the weapon stats (the HUD's mask shows and hides them together).
    auto* bank = hud->GetComponentInChildren<Vantor::kx_PlayerUIBank>(true);
    // The search includes inactive objects, so a bank that is still hidden is found. A missing
    // bank and a bank without weapon stats end the same way: the pointer is null and the panel
    // goes straight under the HUD, at a fixed place in the bottom right corner.
    GameObject* weaponStats = bank && bank->WeaponStatsUI ? bank->WeaponStatsUI.get() : nullptr;
    GameObject* panelObject = Child(weaponStats ? weaponStats : hud, "Equipped Weapon", Rect::UI);
    if (weaponStats) Stretch(panelObject);
    else Place(panelObject, {1, 0}, {-240, 385}, {180, 50});
    Shape(panelObject, Sprites::kRoundedRect, Color(0, 0, 0, 0.35f))->raycastTarget = false;
    auto* panel = panelObject->AddComponent<Vantor::kx_EquippedWeaponUI>();
    panel->AmmoText = Caption(panelObject, "Ammo", {0, 0.5f}, {10, 0}, {80, 40}, 26, ui::TextAnchor::MiddleRight);
    panel->ClipText = Caption(panelObject, "Clips", {0, 0.5f}, {96, 4}, {70, 22}, 15, ui::TextAnchor::MiddleLeft);
    panel->FireType = Caption(panelObject, "Fire Type", {0, 0}, {96, 4}, {80, 16}, 10, ui::TextAnchor::LowerLeft);
    // The colour runs from red at 0 to white at 0.35 and stays white above that, with full alpha
    // throughout. Halfway, at 0.175, it is about (1, 0.625, 0.6).
    panel->AmmoTextColorGradient.SetKeys({{Color{1, 0.25f, 0.2f, 1}, 0}, {Color::white(), 0.35f}}, {{1, 0}, {1, 1}});

    // The weapon slots along the bottom's middle; the frame marks the one in hand.
    GameObject* loadoutObject = Place(Child(hud, "Weapon Loadout", Rect::UI), {0.5f, 0}, {0, 0}, {360, 90});
    // The frame and slots hang under this bar so that one CanvasGroup fades them together, while
    // the loadout component stays on the parent.
    GameObject* bar = Stretch(Child(loadoutObject, "Bar", Rect::UI));
    // As large as a slot, so it can cover one exactly. It is made before the slots and is
    // therefore drawn behind their icons.
    GameObject* frame = Place(Child(bar, "Frame", Rect::UI), {0.5f, 0.5f}, {0, 0}, {84, 40});
    Shape(frame, Sprites::kRoundedFrame, Color(1, 1, 1, 0.8f))->raycastTarget = false;
    std::vector<Ref<ui::RectTransform>> slots;
    // The centres fall at -135, -45, 45 and 135, symmetrical about the middle. Slots 84 wide at a
    // pitch of 90 leave gaps of 6 and span 354 of the 360 units. Another number of slots needs a
    // new starting offset and width.
    for (int i = 0; i < 4; ++i) {
        GameObject* slot = Place(Child(bar, "Slot " + std::to_string(i), Rect::UI), {0.5f, 0.5f},
                               {90.0f * static_cast<float>(i) - 135.0f, 0}, {84, 40});
        GameObject* icon = Place(Child(slot, "Icon", Rect::UI), {0.5f, 0.5f}, {0, 0}, {64, 26});
        icon->AddComponent<ui::Image>()->preserveAspect = true;
        slots.emplace_back(slot->GetComponent<ui::RectTransform>());
    }
    auto* loadout = loadoutObject->AddComponent<Vantor::kx_WeaponLoadoutUI>();
    loadout->Alpha = bar->AddComponent<ui::CanvasGroup>();
    loadout->BackRect = frame->GetComponent<ui::RectTransform>();
    loadout->SlotsGroups = slots;
    // Called only after the alpha group, the frame and the slots are assigned, so whatever it
    // reads from them is in place.
    loadout->Setup();

    GameObject* warning = Place(Child(hud, "Ammo Warning", Rect::UI), {0.5f, 0.5f}, {0, -70}, {300, 30});
    auto* indicator = warning->AddComponent<Vantor::Runtime::UI::kx_AmmoIndicatorUI>();
    indicator->indicatorText = Caption(warning, "Warning Text", {0.5f, 0.5f}, {0, 0}, {300, 30}, 16, ui::TextAnchor::MiddleCenter);
    // Only the text's object is hidden. The indicator sits on the parent, which stays active and
    // can show the text again.
    indicator->indicatorText->gameObject()->SetActive(false);

    // The scope darkens the screen around a clear circle.
    GameObject* scopeObject = Stretch(Child(hud, "Scope", Rect::UI));
    auto* scope = scopeObject->AddComponent<Vantor::Runtime::UI::kx_ScopeUI>();
    scope->content = Stretch(Hidden(scopeObject, "Content"));
    scope->scopeAlpha = scope->content->AddComponent<ui::CanvasGroup>();
    // The content starts both inactive and fully transparent, so activating it is not enough to
    // show the scope: the alpha has to rise as well.
    scope->scopeAlpha->alpha = 0;
    scope->scopeImage = Shape(Stretch(Child(scope->content.get(), "Scope Image", Rect::UI)), Sprites::kVignette, Color::black());
    // The image covers the whole screen and would otherwise take touches meant for the controls
    // under it.
    scope->scopeImage->raycastTarget = false;

    // The weapon pick-up prompt under the crosshair: icon, text and the key (or "Touch").
    GameObject* pickObject = Place(Child(hud, "Pick Up", Rect::UI), {0.5f, 0.5f}, {0, -120}, {300, 56});
    // Kept inactive until its fields and button are set up, then activated at the end, so the
    // component is never active with its content or texts unset.
    pickObject->SetActive(false);
    auto* prompt = pickObject->AddComponent<Vantor::kx_PickUpUI>();
    prompt->content = Stretch(Hidden(pickObject, "Content"));
    // This graphic stays a raycast target, unlike the ammunition panel's, because it is the
    // surface of the button added below.
    Shape(prompt->content.get(), Sprites::kRoundedRect, kPanel);
    prompt->iconImg = Place(Child(prompt->content.get(), "Icon", Rect::UI), {0, 0.5f}, {10, 0}, {64, 32})->AddComponent<ui::Image>();
    prompt->iconImg->preserveAspect = true;
    prompt->mainText = Caption(prompt->content.get(), "Text", {0, 0.5f}, {84, 8}, {200, 22}, 14, ui::TextAnchor::MiddleLeft);
    prompt->keyText = Caption(prompt->content.get(), "Key", {0, 0.5f}, {84, -12}, {200, 18}, 12, ui::TextAnchor::MiddleLeft);
    GameObject* pickButton = prompt->content.get();
    Ref<Vantor::kx_PickUpUI> self(prompt);
    pickButton->AddComponent<ui::Button>()->onClick.AddListener([self] {
        if (self) self->OnPickUpClicked();
    });
    pickObject->SetActive(true);

    // The prompts are stacked so that they can show together. The ammunition warning spans -55 to
    // -85 from the centre, the pick-up prompt -92 to -148 and this one -158 to -202.
    GameObject* promptObject = Place(Child(hud, "Interaction Prompt", Rect::UI), {0.5f, 0.5f}, {0, -180}, {300, 44});
    auto* interaction = promptObject->AddComponent<Vantor::kx_InputInteractionIndicator>();
    interaction->content = Stretch(Hidden(promptObject, "Content"));
    Shape(interaction->content.get(), Sprites::kRoundedRect, kPanel);
    interaction->inputNameText = Caption(interaction->content.get(), "Input", {0, 0.5f}, {8, 0}, {70, 32}, 14, ui::TextAnchor::MiddleCenter);
    interaction->descriptionText =
        Caption(interaction->content.get(), "Description", {0, 0.5f}, {84, 0}, {208, 32}, 14, ui::TextAnchor::MiddleLeft);
    Ref<Vantor::kx_InputInteractionIndicator> promptRef(interaction);
    interaction->content->AddComponent<ui::Button>()->onClick.AddListener([promptRef] {
        if (promptRef) promptRef->OnClick();
    });
    content::vehicles::AddVehicleHud(hud);
}

void AddMenuDisplays(GameObject* hud) {
    // The scoreboard below knows its rows only by this template's name. The check lets a later HUD
    // reuse the registration.
    if (!Templates::Has(kScoreboardRow)) RegisterScoreboardTemplates();
    GameObject* menuObject = Child(hud, "Pause Menu", Rect::UI);
    auto* menu = menuObject->AddComponent<Vantor::kx_PauseMenu>();
    // The menu takes clicks (the HUD's other displays do not): a canvas of its own with a raycaster.
    widgets::TakesClicks(menuObject, kPauseMenuSortingOrder);
    Stretch(menuObject);
    // Over the whole screen, the match dimmed behind it: a header row, the body's panel, a footer.
    GameObject* menuContent = Stretch(Child(menuObject, "Content", Rect::UI));
    ui::Image* dim = widgets::Fill(menuContent, Color(0, 0, 0, 0.45f));
    // The dimming layer and the body's panel are only seen. With raycasts off, they do not catch
    // presses on empty parts of the menu.
    dim->raycastTarget = false;
    menu->content = menuContent;
    const char* parts[] = {"Header", "Body", "Footer"};
    // The order fixes the indices used below: 0 is the header that takes the settings button, 1
    // the body that holds the windows.
    for (std::size_t i = 0; i < 3; ++i) menu->layoutRoots[i] = Stretch(Child(menuContent, parts[i], Rect::UI));
    // Each part's band: anchors (bottom, top share of the screen) and margins in units.
    const struct {
        float bottom, top;
        Vector2 offsetMin, offsetMax;
    } bands[] = {{1, 1, {60, -68}, {-60, -12}}, {0, 1, {60, 40}, {-60, -80}}, {0, 0, {60, 4}, {-60, 36}}};
    // Where both anchors are equal the offsets alone give the height. The header runs from 12 to
    // 68 units below the top, so it is 56 high; the footer runs from 4 to 36 above the bottom. The
    // body stretches between 40 above the bottom and 80 below the top, leaving gaps of 4 and 12.
    // On a canvas 1080 high it gets 960.
    for (std::size_t i = 0; i < 3; ++i) {
        auto* rect = ui::RectTransform::Of(menu->layoutRoots[i].get());
        rect->SetAnchors({0, bands[i].bottom}, {1, bands[i].top});
        rect->SetOffsetMin(bands[i].offsetMin);
        rect->SetOffsetMax(bands[i].offsetMax);
    }
    GameObject* body = menu->layoutRoots[1].get();
    Shape(body, Sprites::kRoundedRect, kPanel)->raycastTarget = false;

    GameObject* boardObject = Stretch(Child(body, "Scoreboard", Rect::UI));
    boardObject->SetActive(false);
    auto* board = boardObject->AddComponent<Vantor::kx_PlayerScoreboard>();
    board->playerscoreboardUIBinding = kScoreboardRow;
    board->TwoTeamScoreboards[0] = Table(boardObject, "Team1 Table", Vantor::Team::Team1);
    board->TwoTeamScoreboards[1] = Table(boardObject, "Team2 Table", Vantor::Team::Team2);
    board->OneTeamScoreboard = Table(boardObject, "Players Table", Vantor::Team::All);
    board->OneTeamScoreboard->gameObject()->SetActive(false);  // shown instead of the team tables in one-team modes
    board->SpectatorBoard = Table(boardObject, "Spectators Table", Vantor::Team::Spectator);
    // At 66 units up and 22 high it lines up with the spectators' header, the top 22 units of a
    // band that ends at 88. It is made after that table, so it is drawn over the header.
    board->SpectatorsCountText = Caption(boardObject, "Spectators", {1, 0}, {-16, 66}, {60, 22}, 13, ui::TextAnchor::MiddleRight);
    // Added after the tables so that its options are drawn over the rows.
    GameObject* popObject = Child(boardObject, "Row Menu", Rect::UI);
    auto* popUp = popObject->AddComponent<Vantor::kx_ScoreboardPopUpMenu>();
    popUp->content = Hidden(popObject, "Options");
    board->popUpMenu = popUp;

    // Each window is filled in first and then added, because push_back stores a copy and later
    // changes to the local would not reach the menu.
    Vantor::kx_PauseMenu::MenuWindow scoreboard;
    scoreboard.Name = "scoreboard";
    scoreboard.Window = boardObject;
    menu->windows.push_back(scoreboard);

    // The runtime settings, opened from the menu's header.
    if (!Templates::Has(content::settings::kSettingsScreen)) content::settings::RegisterTemplates();
    // The false keeps the template's own local placement, so the screen is laid out relative to
    // the menu's body.
    GameObject* settingsObject = Templates::Instantiate(content::settings::kSettingsScreen, body->transform(), false);
    settingsObject->SetActive(false);
    GameObject* settingsButton = Child(menu->layoutRoots[0].get(), "Settings Button", Rect::UI);
    Place(settingsButton, {0.5f, 0.5f}, {0, 0}, {180, 44});
    Shape(settingsButton, Sprites::kRoundedRect, Color(0.2f, 0.5f, 0.9f, 0.9f));
    Caption(settingsButton, "Label", {0.5f, 0.5f}, {0, 0}, {180, 44}, 16, ui::TextAnchor::MiddleCenter)->SetText("SETTINGS");
    Vantor::kx_PauseMenu::MenuWindow settings;
    settings.Name = "settings";
    settings.Window = settingsObject;
    settings.OpenButton = settingsButton->AddComponent<ui::Button>();
    Ref<Vantor::kx_PauseMenu> menuRef(menu);
    // The text must equal the Name given above, since the window is asked for by name.
    settings.OpenButton->onClick.AddListener([menuRef] {
        if (menuRef) menuRef->OpenWindow("settings");
    });
    menu->windows.push_back(settings);
    // Only the content is hidden. The menu component sits on its parent, which stays active and
    // can open it again.
    menuContent->SetActive(false);

    // The frame-rate counter, shown while "Show Frame Rate" is on.
    GameObject* counterObject = Child(hud, "Frame Rate Counter", Rect::UI);
    Place(counterObject, {0, 1}, {270, -8}, {100, 20});
    auto* counter = counterObject->AddComponent<Vantor::Runtime::Settings::kx_FrameRate>();
    counter->TextUI = Caption(counterObject, "Label", {0, 1}, {0, 0}, {100, 20}, 12, ui::TextAnchor::UpperLeft);

    GameObject* infoObject = Child(hud, "Match Information", Rect::UI);
    auto* info = infoObject->AddComponent<Vantor::kx_MatchInformationDisplay>();
    // Map, date, mode and team, briefly, above the crosshair.
    Place(infoObject, {0.5f, 0.5f}, {0, 190}, {420, 110});
    // The texts share one hidden root with a CanvasGroup, so they fade as a block while the
    // component on the parent stays active. Their offsets follow the line heights: 36 for the map,
    // 18 + 2 for the date and 24 + 2 for the mode, ending at 106 of the 110 units.
    GameObject* root = Stretch(Hidden(infoObject, "Root"));
    info->RootAlpha = root->AddComponent<ui::CanvasGroup>();
    info->MapNameText = Caption(root, "Map", {0.5f, 1}, {0, 0}, {420, 36}, 28, ui::TextAnchor::MiddleCenter);
    info->DateText = Caption(root, "Date", {0.5f, 1}, {0, -36}, {420, 18}, 12, ui::TextAnchor::MiddleCenter);
    info->GameModeText = Caption(root, "Mode", {0.5f, 1}, {0, -56}, {420, 24}, 16, ui::TextAnchor::MiddleCenter);
    info->TeamText = Caption(root, "Team", {0.5f, 1}, {0, -82}, {420, 24}, 16, ui::TextAnchor::MiddleCenter);
}

}  // namespace content::hud
