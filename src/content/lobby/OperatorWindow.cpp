/*
 * Builds the operator screen as a hidden layer under the lobby canvas, with an overview of two
 * team cards and a list page for the rows. The code only creates widgets and stores them in the
 * selector component; a press then calls that component, or the lobby for leaving the screen. Rows
 * are not made here: a template is registered under a name, and the component receives that name
 * and the panel for them. The finished layer joins the lobby's window list under the same name
 * that the home button passes to ChangeWindow, so the two must stay equal.
 */
#include "content/lobby/OperatorWindow.h"

#include "accounts/lobby/kx_LobbyUI.h"
#include "accounts/lobby/kx_PSOperatorUI.h"
#include "accounts/lobby/kx_PSTeamUI.h"
#include "accounts/lobby/kx_PlayerSelectorLobby.h"
#include "content/ui/Widgets.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;
using Vantor::Addon::PlayerSelector::kx_PlayerSelectorLobby;
using Vantor::Addon::PlayerSelector::kx_PSOperatorUI;
using Vantor::Addon::PlayerSelector::kx_PSTeamUI;

namespace content::lobby {

namespace {

// Furnishes the root object of a row template, so it knows no operator: the picture stays unset
// and every callback goes to the component on that same root.
void BuildOperatorRow(GameObject& root) {
    Place(&root, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(140, 160));
    Fill(&root, Color(1, 1, 1, 0.08f));
    auto* row = root.AddComponent<kx_PSOperatorUI>();
    row->PreviewImage = Picture(&root, "Preview");
    Place(row->PreviewImage->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 10), Vector2(110, 110));
    GameObject* selected = Place(Child(&root, "Selected"), Vector2(0.5f, 0), Vector2(0, 12), Vector2(120, 6));
    Fill(selected, Color(0.95f, 0.75f, 0.2f, 1));
    row->SelectedUI = Hidden(selected);
    // Created after the picture and the bar, and later siblings draw on top, so its 60 percent
    // black dims both while it is shown.
    GameObject* blocked = Stretch(Child(&root, "Blocked"));
    Fill(blocked, Color(0, 0, 0, 0.6f));
    Place(Label(blocked, "Text", "LOCKED")->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(120, 30));
    row->BlockedUI = Hidden(blocked);
    // The callbacks outlive this function, so they hold a Ref and test it first; a raw pointer
    // would dangle once the row is destroyed.
    Ref<kx_PSOperatorUI> self(row);
    root.AddComponent<ui::Button>()->onClick.AddListener([self] {
        if (self) self->SelectThis();
    });
    auto* pointer = root.AddComponent<ui::EventTrigger>();
    pointer->Add(ui::EventTriggerType::PointerEnter, [self](ui::BaseEventData&) {
        if (self) self->OnOver();
    });
    pointer->Add(ui::EventTriggerType::PointerExit, [self](ui::BaseEventData&) {
        if (self) self->OnExit();
    });
}

// Builds the card of one team at offset x and returns its component for the caller to store. The
// team number is captured by value, so both buttons keep addressing their own team. With centres
// at -150 and 150 and a width of 260, the cards leave a gap of 40.
kx_PSTeamUI* TeamCard(GameObject* overview, kx_PlayerSelectorLobby* window, int teamID, float x) {
    GameObject* card = Place(Child(overview, "Team " + std::to_string(teamID)), Vector2(0.5f, 0.5f), Vector2(x, 0),
                             Vector2(260, 340));
    Fill(card, Color(1, 1, 1, 0.06f));
    auto* ui = card->AddComponent<kx_PSTeamUI>();
    ui->TeamNameText = Label(card, "Team Name");
    Place(ui->TeamNameText->gameObject(), Vector2(0.5f, 1), Vector2(0, -24), Vector2(240, 30));
    ui->PreviewImage = Picture(card, "Preview");
    Place(ui->PreviewImage->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 20), Vector2(160, 160));
    ui->OperatorNameText = Label(card, "Operator Name");
    Place(ui->OperatorNameText->gameObject(), Vector2(0.5f, 0), Vector2(0, 90), Vector2(240, 30));
    Ref<kx_PlayerSelectorLobby> self(window);
    Place(MakeButton(card, "Change", "CHANGE", [self, teamID] {
              if (self) self->ShowUpOperators(teamID);
          })->gameObject(),
          Vector2(0.5f, 0), Vector2(-60, 30), Vector2(110, 36));
    ui->FavButton = Place(MakeButton(card, "Favourite", "FAVOURITE", [self, teamID] {
                              if (self) self->SetTeamFav(teamID);
                          })->gameObject(),
                          Vector2(0.5f, 0), Vector2(60, 30), Vector2(110, 36));
    // The mark has exactly the position and size of the favourite button and is created after it,
    // so with both active it lies over the button.
    ui->FavUI = Place(Label(card, "Favourite Mark", "FAVOURITE")->gameObject(), Vector2(0.5f, 0), Vector2(60, 30),
                      Vector2(110, 36));
    return ui;
}

}  // namespace

void BuildOperatorWindow(GameObject* canvas, GameObject* home, Vantor::kx_LobbyUI* screens) {
    // The registry is asked first so that building the lobby again does not register the same name
    // twice.
    if (!Templates::Has(kOperatorRowTemplate)) Templates::Register(kOperatorRowTemplate, BuildOperatorRow);
    GameObject* root = Stretch(Child(canvas, "Operators"));
    Fill(root, Color(0.04f, 0.05f, 0.08f, 0.97f));
    auto* window = root->AddComponent<kx_PlayerSelectorLobby>();
    Ref<kx_PlayerSelectorLobby> self(window);
    Place(Label(root, "Title", "OPERATORS")->gameObject(), Vector2(0.5f, 1), Vector2(0, -30), Vector2(300, 40));

    GameObject* overview = Stretch(Child(root, "Overview"));
    // Team 1 goes in first and team 2 second, so a card's position in TeamsUI is its team number
    // minus one.
    window->TeamsUI.emplace_back(TeamCard(overview, window, 1, -150));
    window->TeamsUI.emplace_back(TeamCard(overview, window, 2, 150));
    Ref<Vantor::kx_LobbyUI> lobby(screens);
    // This Back leaves the whole screen for the lobby's home, while the Back of the list page only
    // returns to the team cards through the selector.
    Place(MakeButton(overview, "Back", "BACK", [lobby] {
              if (lobby) lobby->Home();
          })->gameObject(),
          Vector2(0, 1), Vector2(80, -30), Vector2(120, 36));

    GameObject* list = Stretch(Child(root, "Operator List"));
    window->TeamNameSelectorText = Label(list, "Team Name");
    Place(window->TeamNameSelectorText->gameObject(), Vector2(0.5f, 1), Vector2(0, -80), Vector2(300, 30));
    window->OperatorSelectorImg = Picture(list, "Shown Operator");
    Place(window->OperatorSelectorImg->gameObject(), Vector2(0.5f, 0.5f), Vector2(-260, 40), Vector2(200, 200));
    window->OperatorSelectorText = Label(list, "Operator Name");
    Place(window->OperatorSelectorText->gameObject(), Vector2(0.5f, 0.5f), Vector2(-260, -80), Vector2(240, 30));
    window->operatorsCountText = Label(list, "Count");
    Place(window->operatorsCountText->gameObject(), Vector2(0.5f, 0), Vector2(0, 90), Vector2(200, 30));
    // A row tile is 140 wide and the spacing is 12, so three tiles take 3 * 140 + 2 * 12 = 444 of
    // the 480; a fourth would need 596.
    GameObject* rows = Place(Child(list, "Rows"), Vector2(0.5f, 0.5f), Vector2(120, 20), Vector2(480, 170));
    rows->AddComponent<ui::HorizontalLayoutGroup>()->spacing = 12;
    window->OperatorsListPanel = rows;
    window->OperatorUITemplate = kOperatorRowTemplate;
    Place(MakeButton(list, "Back", "BACK", [self] {
              if (self) self->ShowMain();
          })->gameObject(),
          Vector2(0, 1), Vector2(80, -30), Vector2(120, 36));
    // The overview is entry 0 and stays active, the list is entry 1 and starts hidden, so the
    // layer is set up to begin with the team cards.
    window->Windows = {overview, Hidden(list)};

    GameObject* cover = Stretch(Child(root, "Cover"));
    // The cover is the last child and would swallow each press on the pages below it; with
    // raycastTarget off, presses pass through whatever its alpha is.
    Fill(cover, Color::black())->raycastTarget = false;
    window->FadeAlpha = cover->AddComponent<ui::CanvasGroup>();
    window->FadeAlpha->alpha = 0;

    // The layer is hidden as it is registered, so it stays out of sight until the lobby switches
    // to it by name.
    screens->windows.push_back({kOperatorsWindow, Hidden(root), {}});
    // The home window's button, add-on button 10.
    GameObject* button = Place(MakeButton(home, "Operators", "OPERATORS", [lobby] {
                                   if (lobby) lobby->ChangeWindow(kOperatorsWindow);
                               })->gameObject(),
                               Vector2(1, 0), Vector2(-130, 70), Vector2(200, 48));
    screens->SetAddonButton(Vantor::kx_LobbyUI::kOperatorsAddon, button);
}

}  // namespace content::lobby
