/*
 * Builds the wave survival mode for a scene: its display on the HUD, the template for a team
 * mate's card, and the networked object that runs the mode. BuildZombieMode is the entry: it
 * registers the card, builds the display, hooks the display's take-over event to hide the normal
 * match parts, and hands the display to the mode. BuildCard lays out both the local player's card
 * and the template, so the two look alike. Display and mode object are each kept inactive while
 * their fields are filled, and switched on last.
 */
#include "content/zombies/ZombieModeObjects.h"

#include "accounts/lobby/kx_PlayerSelectorData.h"
#include "content/ui/Widgets.h"
#include "match/flow/kx_CountDownBase.h"
#include "match/hud/kx_PlayerUIBank.h"
#include "match/hud/kx_UIReferences.h"
#include "modes/zombies/kx_ZombieWaveSurvival.h"
#include "modes/zombies/kx_ZWSTeamPlayerList.h"
#include "modes/zombies/kx_ZWSTeamPlayerUI.h"
#include "modes/zombies/kx_ZombieWaveSurvivalUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace content::zombies {

namespace {

using widgets::Child;
using widgets::Fill;
using widgets::Label;
using widgets::Picture;
using widgets::Place;
using widgets::Stretch;

using widgets::Rect;
using widgets::Layer;

// Anchor and pivot are the same point, so `position` is the distance from that point of the parent
// to the same point of the label. With {1, 0.5} and no offset, the label's right edge lies on the
// parent's right edge. As both anchors coincide, the size delta is the label's real size.
ui::Text* PlacedLabel(GameObject* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, int fontSize,
                      ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    ui::Text* text = Label(parent, name, Rect::UI, "");
    auto* rect = ui::RectTransform::Of(text->gameObject());
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    text->alignment = alignment;
    text->fontSize = fontSize;
    // Labels do not catch the pointer, so clicks reach whatever lies behind them.
    text->raycastTarget = false;
    return text;
}

// Measured from the middle of the parent's top edge, so a lower label has a more negative y. The
// notice starts at -226 and is 30 high, ending at -256, which leaves 6 before "Starts In" at -262.
// Keep such gaps when changing a height.
ui::Text* TopLabel(GameObject* parent, const char* name, Vector2 position, Vector2 size, int fontSize) {
    return PlacedLabel(parent, name, {0.5f, 1}, position, size, fontSize);
}

// One player's card: the operator's picture, the name and a health bar over its track.
void BuildCard(GameObject& root, Vantor::kx_ZWSTeamPlayerUI& card) {
    ui::RectTransform::Of(&root)->SetSizeDelta({220, 20});
    ui::Image* picture = Picture(&root, "Operator", Rect::UI);
    Place(picture->gameObject(), {0, 0.5f}, {0, 0}, {18, 18});
    // Off until there is an operator's picture to show, as an image without a sprite would draw a
    // blank square.
    picture->SetEnabled(false);
    card.playerPreviewImage = picture;
    // The columns fit the 220 wide card: picture 0 to 18, name 22 to 132, health track 136 to 216.
    // Widening one means moving those to its right.
    ui::Text* name = PlacedLabel(&root, "Name", {0, 0.5f}, {22, 0}, {110, 18}, 13, ui::TextAnchor::MiddleLeft);
    card.playerNameText = name;
    GameObject* track = Child(&root, "Health Track", Rect::UI);
    Place(track, {0, 0.5f}, {136, 0}, {80, 6});
    Fill(track, Color(0, 0, 0, 0.45f));
    GameObject* bar = Child(track, "Health", Rect::UI);
    Stretch(bar);
    ui::Image* fill = Fill(bar, Color(0.3f, 0.85f, 0.35f, 1));
    // The bar always spans the track and the fill amount cuts it off: at 0.25 it shows 20 of the
    // 80 units.
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    fill->SetFillAmount(1);
    card.healthBar = fill;
    ui::Text* money = PlacedLabel(&root, "Money", {1, 0.5f}, {0, 0}, {1, 18}, 11, ui::TextAnchor::MiddleRight);
    card.moneyText = money;
    ui::Text* knocked = PlacedLabel(&root, "Knocked", {0, 0.5f}, {136, 10}, {80, 12}, 10);
    knocked->SetText("DOWN");
    knocked->gameObject()->SetActive(false);
    // The card holds the label's object, not its text, because it is shown and hidden as a whole.
    card.knockedUI = knocked->gameObject();
}

Vantor::kx_ZombieWaveSurvivalUI* BuildUI(GameObject* hud) {
    // Every level is a screen-sized UI rectangle: a plain object between the canvas and a label would
    // give the label an empty parent rectangle and put it off the screen.
    GameObject* root = Layer(hud, "Zombie Waves");
    GameObject* content = Layer(root, "Content");
    // The wave sits in the round timer's place (the mode switches the timer off).
    ui::Text* wave = TopLabel(content, "Wave", {0, -8}, {200, 24}, 18);
    // Below the compass; the rest below the match's information, which the match start shows.
    GameObject* remaining = Layer(content, "Remaining");
    // Both labels are centred on their x: the number covers -100 to -40 and the caption -40 to
    // 120. They meet at -40, and aligning the number right keeps it beside the caption whatever
    // its digits.
    ui::Text* count = TopLabel(remaining, "Count", {-70, -108}, {60, 20}, 15);
    count->alignment = ui::TextAnchor::MiddleRight;
    TopLabel(remaining, "Label", {40, -108}, {160, 20}, 15)->SetText("ZOMBIES LEFT");
    ui::Text* notice = TopLabel(content, "Notice", {0, -226}, {420, 30}, 24);
    GameObject* preparation = Layer(content, "Preparation");
    ui::Text* info = TopLabel(preparation, "Starts In", {0, -262}, {320, 26}, 20);
    ui::Text* countdown = TopLabel(preparation, "Countdown", {0, -292}, {120, 40}, 32);
    preparation->SetActive(false);
    // The players, under the room's name and the chat buttons: the local card first, then the others'.
    GameObject* players = Child(content, "Team List", Rect::UI);
    // Room for six rows of 22: a card's height of 20 plus the spacing of 2 set below.
    Place(players, {0, 1}, {20, -172}, {220, 6 * 22});
    auto* rows = players->AddComponent<ui::VerticalLayoutGroup>();
    rows->childForceExpandHeight = false;
    // The group only stacks the cards and leaves their heights alone, so the 20 set in BuildCard
    // stays in force.
    rows->childControlHeight = false;
    rows->spacing = 2;
    GameObject* local = Child(players, "Local Card", Rect::UI);
    auto* localCard = local->AddComponent<Vantor::kx_ZWSTeamPlayerUI>();
    BuildCard(*local, *localCard);
    GameObject* waiting = Layer(content, "Waiting For Wave");
    TopLabel(waiting, "Text", {0, -384}, {520, 30}, 22)->SetText("WAITING FOR THE NEXT WAVE");
    GameObject* finish = Layer(content, "Game Finish");
    ui::Text* finishText = TopLabel(finish, "Text", {0, -276}, {520, 90}, 40);
    // Only the content is hidden. The display component sits on the root above it, so it can run
    // while nothing is drawn and show the content later.
    content->SetActive(false);

    // The display and its list, given their parts before they wake.
    root->SetActive(false);
    auto* ui = root->AddComponent<Vantor::kx_ZombieWaveSurvivalUI>();
    ui->Content = content;
    ui->waveText = wave;
    ui->remainingUI = remaining;
    ui->remainingZombiesText = count;
    ui->noticeText = notice;
    ui->preparationUI = preparation;
    ui->waveInfoText = info;
    ui->countdownText = countdown;
    ui->waitingForRoundUI = waiting;
    ui->gameFinishUI = finish;
    ui->gameFinishText = finishText;
    auto* list = players->AddComponent<Vantor::kx_ZWSTeamPlayerList>();
    list->playerUITemplate = kPlayerCardTemplate;
    // Further cards go into the same panel as the local one, which is already its first child and
    // therefore stays on top.
    list->playerListPanel = players->transform();
    list->localPlayerUI = localCard;
    ui->teamPlayersUI = list;
    root->SetActive(true);
    return ui;
}

void RegisterCardTemplate() {
    Templates::Register(kPlayerCardTemplate, [](GameObject& root) {
        ui::RectTransform::Of(&root);
        BuildCard(root, *root.AddComponent<Vantor::kx_ZWSTeamPlayerUI>());
    });
}

// While the mode's display shows, the match's time, kills goal and start countdown do not.
void HideMatchParts(Vantor::kx_ZombieWaveSurvivalUI& ui) {
    Vantor::kx_UIReferences* hub = Vantor::kx_UIReferences::Instance();
    if (!hub) return;
    if (Vantor::kx_PlayerUIBank* bank = hub->PlayerUI()) {
        if (bank->MaxKillsUI) bank->MaxKillsUI->SetActive(false);
        if (bank->TimeUIRoot) bank->TimeUIRoot->SetActive(false);
    }
    // `true` also finds countdowns that are inactive now. The mode's own countdown is spared by
    // two tests: being the display's preparation timer, or lying anywhere below the display.
    for (Vantor::kx_CountDownBase* countdown : hub->GetComponentsInChildren<Vantor::kx_CountDownBase>(true))
        if (countdown != ui.preparationTimerUI.get() && !countdown->transform()->IsChildOf(ui.transform()))
            countdown->gameObject()->SetActive(false);
}

}  // namespace

void BuildZombieMode(GameObject* hud) {
    // Templates outlive a single call, so a later build finds the card already registered.
    if (!Templates::Has(kPlayerCardTemplate)) RegisterCardTemplate();
    // Set before the first card of this build exists. It accepts only indexes into the operator
    // list: with four operators, 0 to 3 pass, while -1, 4 and a missing list all give false.
    Vantor::kx_ZWSTeamPlayerUI::HasOperator = [](int index) {
        const auto* data = Vantor::Addon::PlayerSelector::kx_PlayerSelectorData::Instance();
        return data && index >= 0 && static_cast<std::size_t>(index) < data->AllPlayers.size();
    };
    Vantor::kx_ZombieWaveSurvivalUI* ui = BuildUI(hud);
    Ref<Vantor::kx_ZombieWaveSurvivalUI> display(ui);
    // The callback holds a Ref instead of the bare pointer and asks it again on each call, so it
    // does nothing once the display is gone.
    ui->onTakeOver.Add(ui, [display] {
        if (Vantor::kx_ZombieWaveSurvivalUI* shown = display.get()) HideMatchParts(*shown);
    });
    GameObject* object = GameObject::Create("Zombie Wave Survival");
    // Off while it is put together, so the mode does not wake before its view ID, display and
    // camera are in place.
    object->SetActive(false);
    // A fixed ID rather than one handed out at run time, so every build of the scene gives this
    // view the same number.
    object->AddComponent<net::NetworkView>()->SetViewId(kZombieModeViewId);
    object->AddComponent<AudioSource>();
    auto* mode = object->AddComponent<Vantor::kx_ZombieWaveSurvival>();
    mode->UI = ui;
    mode->ModeContent = Child(object, "Mode Content");
    GameObject* spectator = Child(object, "Spectator Camera");
    spectator->SetActive(false);
    mode->SpectatorCamera = spectator;
    object->SetActive(true);
}

}  // namespace content::zombies
