/*
 * Builds the matchmaking window with its two pages, the buttons on the home window that belong to
 * it, and the template for its mode cards. The window component sits on the content object, while
 * the matchmaking component lives on a separate object that holds the content and the PLAY button.
 * The buttons inside the pages look that component up through Instance() at the click, so they can
 * be built before it exists. The card template has to be registered before the window is first
 * shown.
 */
#include "content/lobby/MatchmakingWindow.h"

#include "accounts/lobby/kx_LobbyUI.h"
#include "accounts/lobby/matchmaking/kx_MatchmakingPro.h"
#include "accounts/lobby/matchmaking/kx_MatchmakingProUI.h"
#include "accounts/lobby/matchmaking/kx_ModeCardOptionUI.h"
#include "content/ui/Widgets.h"
#include "platform/core/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;
using namespace Vantor::Addon::MatchMakingPro;

namespace content::lobby {

namespace {

// Fills an object made from the mode card template. The Button and the EventTrigger are on the
// card itself and not on a child, so the whole card reacts: a click calls OnClick and the
// pointer's entry calls OnHover, both on the same option component through one Ref.
void BuildModeCard(GameObject& card) {
    ui::RectTransform::Of(&card)->SetSizeDelta(Vector2(150, 200));
    auto* option = card.AddComponent<kx_ModeCardOptionUI>();
    option->backgroundImg = Shape(&card, ui::BuiltinSprites::kRoundedRect, Color(0.12f, 0.14f, 0.2f, 1));
    option->modeNameText = Label(&card, "Name");
    Place(option->modeNameText.get()->gameObject(), Vector2(0.5f, 0), Vector2(0, 24), Vector2(140, 30));
    GameObject* team = Place(Child(&card, "Team"), Vector2(0.5f, 1), Vector2(0, -30), Vector2(40, 40));
    option->teamModeImg = team->AddComponent<ui::Image>();
    // Two sprite names, the circle at index 0 and the ring at index 1; a choice by index depends
    // on this order.
    option->teamModeSprites = {std::string(ui::BuiltinSprites::kCircle), std::string(ui::BuiltinSprites::kRing)};
    Ref<kx_ModeCardOptionUI> self(option);
    auto* button = card.AddComponent<ui::Button>();
    button->onClick.AddListener([self] {
        if (self) self.get()->OnClick();
    });
    auto* hover = card.AddComponent<ui::EventTrigger>();
    hover->Add(ui::EventTriggerType::PointerEnter, [self](ui::BaseEventData&) {
        if (self) self.get()->OnHover();
    });
}

}  // namespace

void RegisterMatchmakingTemplates() { Templates::Register(kModeCard, BuildModeCard); }

void BuildMatchmakingWindow(GameObject* canvas, GameObject* home, Vantor::kx_LobbyUI* screens) {
    // Hidden while it is put together: the window builds its cards when first shown, from the list set below.
    GameObject* content = Hidden(Stretch(Child(canvas, "Matchmaking")));
    Fill(content, Color(0.04f, 0.05f, 0.08f, 0.96f));
    auto* window = content->AddComponent<kx_MatchmakingProUI>();

    GameObject* modes = Stretch(Child(content, "Modes"));
    Place(Label(modes, "Title", "PLAY")->gameObject(), Vector2(0.5f, 1), Vector2(0, -30), Vector2(300, 40));
    GameObject* row = Place(Child(modes, "Cards"), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1200, 210));
    row->AddComponent<ui::HorizontalLayoutGroup>();
    // The list is set up while the content is still hidden, because the first showing builds the
    // cards from these values. The template is stored by name and the cards' parent is the row
    // just made.
    window->gameModesList.PoolList = false;
    window->gameModesList.Prefab = kModeCard;
    window->gameModesList.Panel = row->transform();
    // This spacer is a child of the same row before any card is, so code that counts or walks the
    // row's children has to allow for it.
    window->rightSpaceRect = Child(row, "Right Space", widgets::Rect::UI)->transform();
    window->descriptionText = Label(modes, "Description");
    Place(window->descriptionText.get()->gameObject(), Vector2(0.5f, 0), Vector2(0, 120), Vector2(900, 40));
    // The matchmaking component is created further down, so it cannot be captured here. If
    // Instance() gives null at the click, nothing happens.
    Place(MakeButton(modes, "Random", "RANDOM", [] {
              if (kx_MatchmakingPro* pro = kx_MatchmakingPro::Instance()) pro->PlayRandomMode();
          })->gameObject(),
          Vector2(0.5f, 0), Vector2(-90, 60), Vector2(160, 44));
    Place(MakeButton(modes, "Close", "CLOSE", [] {
              if (kx_MatchmakingPro* pro = kx_MatchmakingPro::Instance()) pro->SetActive(false);
          })->gameObject(),
          Vector2(0.5f, 0), Vector2(90, 60), Vector2(160, 44));
    // The place in `windows` is the page number: the mode page is 0 and stays switched on, the
    // search page below is 1 and is added hidden.
    window->windows.emplace_back(modes);

    GameObject* search = Stretch(Child(content, "Search"));
    window->stateText = Label(search, "State");
    Place(window->stateText.get()->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 40), Vector2(600, 40));
    window->timeLapseText = Label(search, "Time");
    Place(window->timeLapseText.get()->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, -10), Vector2(200, 40));
    window->cancelMatchmakingBtn = Place(MakeButton(search, "Cancel", "CANCEL", [] {
                                             if (kx_MatchmakingPro* pro = kx_MatchmakingPro::Instance())
                                                 pro->CancelMatchmaking();
                                         })->gameObject(),
                                         Vector2(0.5f, 0.5f), Vector2(0, -70), Vector2(160, 44));
    window->windows.emplace_back(Hidden(search));

    // On an object of its own: the window it shows and hides is not its own object.
    auto* pro = GameObject::Create("Matchmaking Pro")->AddComponent<kx_MatchmakingPro>();
    pro->content = Hidden(content);
    // No callback is passed, unlike for the buttons inside the pages; the button is handed to the
    // matchmaking component instead.
    pro->playButton = MakeButton(home, "Play", "PLAY");
    Place(pro->playButton.get()->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(220, 56));
    // The second play button is left to be found as the matchmaking add-on entry's group's first child.
    GameObject* quick = Place(Child(home, "Quick Match"), Vector2(0.5f, 0.5f), Vector2(0, -60), Vector2(220, 44));
    // The button is the sole child of the "Quick Match" group and stretched over it, so the
    // group's 220 by 44 is also the button's size. Another child put in before it would break the
    // search for the first child.
    GameObject* second = Stretch(MakeButton(quick, "Quick Match", "QUICK MATCH")->gameObject());
    screens->SetAddonButton(Vantor::kx_LobbyUI::kMatchmakingAddon, second);
}

}  // namespace content::lobby
