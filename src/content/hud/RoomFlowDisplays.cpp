/*
 * Adds the chat, radio wheel, kick vote, idle warning and spectator overlay to an existing HUD.
 * AddRoomFlowDisplays runs one builder for each; a builder creates child objects, adds the
 * component that drives them and points its fields at the new widgets. Parts shown on demand start
 * hidden while the component's own object is left active. Two builders also read the HUD they are
 * given: the radio takes the camera of its canvas, and the kick vote looks for the scoreboard
 * pop-up, so both should be in place beforehand.
 */
#include "content/hud/RoomFlowDisplays.h"
#include "content/hud/HudTemplate.h"

#include <cmath>
#include <string>

#include "match/chat/kx_RoomChat.h"
#include "match/hud/radio/RadioCommandsManager.h"
#include "match/hud/radio/RadioMobile.h"
#include "match/hud/scoreboard/kx_ScoreboardPopUpMenu.h"
#include "match/room/kx_AFK.h"
#include "match/room/kx_KickVotation.h"
#include "match/room/kx_KickVotationUI.h"
#include "match/spectator/kx_SpectatorMode.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include "content/ui/Widgets.h"

using namespace engine;

namespace content::hud {

namespace {

using widgets::Child;
using widgets::Label;
using widgets::Rect;

using widgets::Hidden;
using widgets::Place;

// Over the touch controls (0), under the pause menu (10).

void BuildChat(GameObject* hud) {
    // Right of the left-hand fire and sprint buttons, under the chat buttons.
    GameObject* root = Place(Child(hud, "Room Chat", Rect::UI), Vector2(0, 0.5f), Vector2(150, 20), Vector2(420, 180));
    auto* chat = root->AddComponent<Vantor::kx_RoomChat>();
    chat->chatUIRoot = root;
    chat->chatText = Label(root, "Chat Text", Rect::UI);
    widgets::Stretch(chat->chatText->gameObject());
    // Text is held to the bottom left, so the last line stays at the lower edge and longer text
    // grows upward.
    chat->chatText->alignment = ui::TextAnchor::LowerLeft;
    // The text is stretched over the whole chat area, so it must ignore raycasts or it would catch
    // touches meant for what lies beneath.
    chat->chatText->raycastTarget = false;
    // Hung from the chat root's lower left corner and shifted 36 down, which keeps the 32 high
    // field out of the message area.
    GameObject* input = Hidden(Place(Child(root, "Chat Input", Rect::UI), Vector2(0, 0), Vector2(0, -36), Vector2(420, 32)));
    widgets::Fill(input, Color(0, 0, 0, 0.5f));
    auto* field = input->AddComponent<ui::InputField>();
    field->SetTextComponent(Label(input, "Text", Rect::UI));
    chat->chatInputField = field;
    // The listener holds a Ref and tests it, so a submit after the chat is gone does nothing. The
    // submitted string is ignored; SubmitInputField is called without it.
    Ref<Vantor::kx_RoomChat> self(chat);
    field->onSubmit.AddListener([self](const std::string&) {
        if (self) self->SubmitInputField();
    });
}

void BuildRadio(GameObject* hud) {
    GameObject* root = Child(hud, "Radio Commands", Rect::UI);
    auto* radio = root->AddComponent<Vantor::RadioCommandsManager>();
    // The wheel's points turn into screen positions through the HUD canvas' camera.
    if (auto* canvas = hud->GetComponent<ui::Canvas>()) radio->playerCamera = canvas->worldCamera;
    radio->audioSource = root->AddComponent<AudioSource>();
    radio->Delay = 3;
    // No blurring takes place here: it is a black sheet at 40 percent opacity, stretched over its
    // parent and hidden at first.
    radio->blur = Hidden(widgets::Stretch(Child(root, "Blur", Rect::UI)));
    widgets::Fill(radio->blur.get(), Color(0, 0, 0, 0.4f));
    GameObject* wheel = Hidden(Place(Child(root, "Wheel", Rect::UI), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(320, 320)));
    radio->wheelParent = wheel;
    // The centre, then eight rim points a sector's width apart.
    GameObject* centre = Child(wheel, "Dot 0", Rect::UI);
    // Index 0 is the centre, so sector i has its rim point at dots[i + 1] but its data at
    // wheels[i]. The dots array therefore needs kSectors + 1 entries.
    radio->dots[0] = centre->transform();
    for (int i = 0; i < Vantor::RadioCommandsManager::kSectors; ++i) {
        // Sectors run counter-clockwise from the right: i = 0 puts the dot at (160, 0), i = 1 at
        // about (113, 113) and i = 2 at (0, 160). The radius is half the wheel's 320. The step is
        // fixed for eight sectors, so another kSectors needs another step, and kRadioCommands
        // needs an entry for each sector.
        const float angle = static_cast<float>(i) * 0.785398f;  // 45 degrees
        GameObject* dot = Place(Child(wheel, "Dot " + std::to_string(i + 1), Rect::UI), Vector2(0.5f, 0.5f),
                                Vector2(160 * std::cos(angle), 160 * std::sin(angle)), Vector2(4, 4));
        radio->dots[static_cast<std::size_t>(i + 1)] = dot->transform();
        Vantor::Wheel& sector = radio->wheels[static_cast<std::size_t>(i)];
        sector.Command = kRadioCommands[i].command;
        sector.CommandAudio = AudioClip::Create(kRadioCommands[i].clip, 1.2f);
        // Each command's plate halfway out toward its rim point.
        GameObject* image = Place(Child(wheel, "Sector " + std::to_string(i), Rect::UI), Vector2(0.5f, 0.5f),
                                  Vector2(110 * std::cos(angle), 110 * std::sin(angle)), Vector2(110, 40));
        // The centre pivot puts the plate's middle, not a corner or edge, on the computed point.
        // For sector 0 that is (110, 0), so the 110 wide plate spans x from 55 to 165.
        ui::RectTransform::Of(image)->SetPivot(Vector2(0.5f, 0.5f));
        sector.wheel = image->AddComponent<ui::Image>();
        sector.wheel->SetSprite(ui::BuiltinSprites::Get(ui::BuiltinSprites::kRoundedRect));
        // Sliced drawing keeps the rounded corners in shape when the sprite is stretched to 110 by
        // 40.
        sector.wheel->type = ui::Image::Type::Sliced;
        sector.wheel->SetColor(Color(0.05f, 0.06f, 0.08f, 0.8f));
        sector.highlightSprite = ui::BuiltinSprites::Get(ui::BuiltinSprites::kRoundedFrame);
        // Only the look of the text is set here; the command itself is in sector.Command.
        sector.CommandText = Label(image, "Command", Rect::UI);
        widgets::Stretch(sector.CommandText->gameObject());
        sector.CommandText->alignment = ui::TextAnchor::MiddleCenter;
        sector.CommandText->fontSize = 12;
    }
    // A touch button among the weapon buttons, clear of them.
    GameObject* button = Place(Child(hud, "Radio Button", Rect::UI), Vector2(1, 0), Vector2(-420, 165), Vector2(64, 64));
    // With a centre pivot the button's middle is 420 left of and 165 above the bottom right
    // corner, so it covers 388 to 452 from the right edge and 133 to 197 from the bottom. Check
    // those ranges when moving a neighbouring button.
    ui::RectTransform::Of(button)->SetPivot(Vector2(0.5f, 0.5f));
    auto* disc = button->AddComponent<ui::Image>();
    disc->SetSprite(ui::BuiltinSprites::Get(ui::BuiltinSprites::kCircle));
    disc->SetColor(Color(0.08f, 0.1f, 0.12f, 0.45f));
    ui::Text* caption = Label(button, "Label", Rect::UI);
    widgets::Stretch(caption->gameObject());
    caption->SetText("RADIO");
    caption->fontSize = 11;
    caption->alignment = ui::TextAnchor::MiddleCenter;
    // The caption covers the whole disc, so it has to let raycasts through for the disc to receive
    // them.
    caption->raycastTarget = false;
    button->AddComponent<Vantor::RadioMobile>();
    // The HUD's own canvas takes no touches: the radio area and the wheel have a canvas over the touch controls.
    auto* wheelCanvas = wheel->AddComponent<ui::Canvas>();
    // A nested canvas follows its parent's order unless overrideSorting is set, so the sorting
    // order on the next line depends on this one.
    wheelCanvas->overrideSorting = true;
    wheelCanvas->sortingOrder = kRadioSortingOrder;
    widgets::TakesClicks(button, kRadioSortingOrder);
}

// The vote option is added only if a scoreboard pop-up already exists under the HUD, hidden ones
// included, and has no options yet. That keeps it the first option and avoids a duplicate; without
// a pop-up the vote window is still built.
void BuildKickVote(GameObject* hud) {
    GameObject* root = Child(hud, "Kick Vote", Rect::UI);
    root->AddComponent<Vantor::kx_KickVotation>();
    auto* ui = root->AddComponent<Vantor::kx_KickVotationUI>();
    // Only the window is hidden. Both vote components sit on the root, which stays active, so they
    // can run while no vote is on screen.
    GameObject* window = Hidden(Place(Child(root, "Window", Rect::UI), Vector2(0, 1), Vector2(20, -120), Vector2(300, 130)));
    widgets::Fill(window, Color(0, 0, 0, 0.6f));
    ui->Window = window;
    ui->TitleText = Label(window, "Title", Rect::UI);
    ui->VotingText = Label(window, "Voting", Rect::UI);
    ui->YesText = Label(window, "Yes Count", Rect::UI);
    ui->NoText = Label(window, "No Count", Rect::UI);
    ui->VoteConfirmation = Label(window, "Confirmation", Rect::UI);
    ui->KeyInfoUI = Child(window, "Key Hint", Rect::UI);
    // This is fixed text, so a change of the voting keys has to be repeated here.
    Label(ui->KeyInfoUI.get(), "Text", Rect::UI)->SetText("F1 YES    F2 NO");
    // The scoreboard pop-up's first option asks for the vote (not on the own row, not on bots).
    if (auto* popUp = hud->GetComponentInChildren<Vantor::kx_ScoreboardPopUpMenu>(true))
        if (popUp->options.empty()) popUp->AddButton("VOTE KICK", false, false);
}

void BuildIdleWarning(GameObject* hud) {
    GameObject* root = Child(hud, "Idle Watch", Rect::UI);
    auto* afk = root->AddComponent<Vantor::kx_AFK>();
    afk->afkText = Label(Place(Child(root, "Idle Warning", Rect::UI), Vector2(0.5f, 0.7f), Vector2(0, 0), Vector2(500, 40)), "Text", Rect::UI);
    // Just the text's object is switched off; its parent and the object with kx_AFK stay active,
    // so turning this one object on is enough to show the warning.
    afk->afkText->gameObject()->SetActive(false);
}

void BuildSpectatorOverlay(GameObject* hud) {
    GameObject* root = Child(hud, "Spectator", Rect::UI);
    auto* spectator = root->AddComponent<Vantor::kx_SpectatorMode>();
    spectator->leaveSpectatorWithEscape = true;
    // The component sits on the root rather than on this hidden overlay, so hiding the overlay
    // does not switch the component off.
    GameObject* content = Hidden(Child(root, "Overlay", Rect::UI));
    Label(Place(Child(content, "Title", Rect::UI), Vector2(0.5f, 1), Vector2(0, -60), Vector2(300, 30)), "Text", Rect::UI)->SetText("SPECTATING");
    spectator->content = content;
}

}  // namespace

// hud must not be null, as the radio and kick vote builders call through it unchecked. Call this
// once per HUD: apart from the pop-up option, nothing checks for an earlier build, and a second
// call would add a second set of displays.
void AddRoomFlowDisplays(GameObject* hud) {
    BuildChat(hud);
    BuildRadio(hud);
    BuildKickVote(hud);
    BuildIdleWarning(hud);
    BuildSpectatorOverlay(hud);
}

}  // namespace content::hud
