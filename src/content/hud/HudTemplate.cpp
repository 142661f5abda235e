/*
 * Builds the whole match HUD in code and registers it, with the row and table templates it copies,
 * so that instantiating a template runs its builder. BuildHud sets up the canvas, camera and hub
 * on the root, then calls one builder per group of displays; each hands its texts, bars and
 * buttons to the hub or to a component of its own. The order of those calls matters: later
 * builders look up objects that earlier ones made, and later siblings draw over earlier ones.
 * BuildMatchHud is the way in, and for a simple ending it swaps the full end screen for a smaller
 * one afterwards.
 */
#include "content/hud/HudTemplate.h"
#include "content/hud/OperatorPanel.h"
#include "content/hud/HudCamera.h"

#include "content/hud/AbilityDisplays.h"
#include "content/hud/FeedDisplays.h"
#include "content/hud/MapDisplays.h"
#include "content/hud/RoomFlowDisplays.h"
#include "content/hud/TankHud.h"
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
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/text/TextCase.h"
#include "platform/ui/TypewriterEffect.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"

#include "content/ui/Widgets.h"

using namespace engine;

namespace content::hud {


namespace {

using widgets::Child;
using widgets::Label;

namespace Sprites = ui::BuiltinSprites;

// BuildHubButtons creates the object under this name and MoveMenuButtons finds it again by the
// same name, so both have to use this constant.
constexpr const char* kMenuButtons = "Menu Buttons";
using widgets::Hidden;
using widgets::Place;
using widgets::Stretch;





// A picture in one of the engine's built-in shapes (sliced when rounded).
ui::Image* Shape(GameObject* object, std::string_view sprite, const Color& colour) {
    ui::Image* image = widgets::Shape(object, sprite, colour);
    // Pictures are decoration unless a caller says otherwise: left as a target, a plate would take
    // taps meant for what lies under it. Code that makes a button or a dialog from a shape has to
    // switch this back on.
    image->raycastTarget = false;
    return image;
}

// A label covering its parent, its text placed by `alignment`.
ui::Text* Caption(GameObject* parent, const std::string& name, int fontSize, ui::TextAnchor alignment) {
    ui::Text* text = Label(parent, name);
    // The label takes its size from its parent, so it has no position of its own. To put a text
    // somewhere, callers place an area object first and caption that.
    Stretch(text->gameObject());
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

// A bar that fills from the left over a dark track.
ui::Image* FillBar(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const Color& colour) {
    // The track is made before the bar so that it draws under it, and stands out 2 units on each
    // side: a bar at (40, 16) sized 170 x 14 gets a track at (38, 14) sized 174 x 18.
    ui::Image* track = widgets::Fill(Place(Child(parent, name + " Track"), Vector2(0, 0), pos - Vector2(2, 2), size + Vector2(4, 4)),
                                     Color(0, 0, 0, 0.45f));
    track->raycastTarget = false;
    ui::Image* bar = widgets::Fill(Place(Child(parent, name), Vector2(0, 0), pos, size), colour);
    bar->raycastTarget = false;
    // As a filled image the bar keeps its full rectangle and shows only a part of its width, so an
    // update changes the fill amount and never the size.
    bar->type = ui::Image::Type::Filled;
    bar->fillMethod = ui::Image::FillMethod::Horizontal;
    return bar;
}

// A button object that calls `action` on the HUD hub when clicked.
GameObject* HubButton(GameObject* parent, const std::string& name, Vantor::kx_UIReferences* hub,
                      std::function<void(Vantor::kx_UIReferences&)> action) {
    // The child has to exist before the row is worked out, because the count below includes it:
    // the first button gets row 0 and y 0, the second row 1 and y -40. With a height of 32 that
    // leaves 8 between buttons. Under a parent with a layout group these positions are only
    // provisional, since the group places its children itself.
    GameObject* object = Child(parent, name);
    // One under the other from the top of the parent.
    const float row = static_cast<float>(parent->transform()->childCount() - 1);
    Place(object, Vector2(0.5f, 1), Vector2(0, -40 * row), Vector2(120, 32));
    Shape(object, Sprites::kRoundedRect, Color(0.08f, 0.1f, 0.12f, 0.6f));
    // Shape has just turned this off, and without it the button would get no clicks.
    object->GetComponent<ui::Image>()->raycastTarget = true;
    Caption(object, "Text", 13, ui::TextAnchor::MiddleCenter)->SetText(engine::ToUpper(name));
    // The listener keeps a Ref and looks at it on each click, so a click that comes when the hub
    // is gone does nothing instead of calling through a dead pointer.
    Ref<Vantor::kx_UIReferences> self(hub);
    object->AddComponent<ui::Button>()->onClick.AddListener([self, action] {
        if (Vantor::kx_UIReferences* live = self.get()) action(*live);
    });
    return object;
}

// Makes the stats, time, kill zone and damage displays and stores each in the bank component on
// their common root. It has to run before BuildRoomHeader, which searches the HUD for this bank to
// find where the max kills text goes.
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
    // Only the area is made here. Its text belongs to the hub and is added by BuildRoomHeader.
    bank->MaxKillsUI = Place(Child(root, "Max Kills"), Vector2(0.5f, 1), Vector2(0, -36), Vector2(160, 20));
    // The area is hidden, not the caption in it, so showing the area again brings the text with
    // it.
    bank->KillZoneUI = Hidden(Place(Child(root, "Kill Zone"), Vector2(0.5f, 0.5f), Vector2(0, 80), Vector2(420, 80)));
    Caption(bank->KillZoneUI.get(), "Kill Zone Text", 18, ui::TextAnchor::MiddleCenter);
    bank->SpeakerIcon = Hidden(Place(Child(stats, "Speaker"), Vector2(1, 0), Vector2(26, 6), Vector2(22, 22)));
    Shape(bank->SpeakerIcon.get(), Sprites::kCircle, Color(0.3f, 0.85f, 0.4f, 0.85f));
    // Red toward the screen's edges while hurt.
    GameObject* damage = Stretch(Child(root, "Damage"));
    Shape(damage, Sprites::kVignette, Color(0.85f, 0.05f, 0.05f, 0.8f));
    // The group's alpha multiplies the picture's own 0.8, so a group alpha of 0.5 shows the red at
    // 0.4. Starting at 0 keeps the object active but invisible, and since Shape made it no raycast
    // target, this full-screen picture does not block the controls.
    bank->DamageAlpha = damage->AddComponent<ui::CanvasGroup>();
    bank->DamageAlpha->alpha = 0;
}

// Fills the hub's room texts. The max kills text goes into the bank's area at the top centre when
// there is one, and otherwise becomes a fourth line of this header.
void BuildRoomHeader(GameObject* hud, Vantor::kx_UIReferences* hub) {
    // Three lines at the top left: room, mode, players.
    GameObject* header = Place(Child(hud, "Room Header"), Vector2(0, 1), Vector2(20, -16), Vector2(260, 72));
    // Rows are 24 high and counted from the top: row 0 is at y 0, row 1 at -24, row 2 at -48.
    // Three of them fill the header's 72, which is why the fallback line further down starts at
    // -72.
    auto line = [header](const char* name, int row) {
        return Caption(Place(Child(header, std::string(name) + " Line"), Vector2(0, 1), Vector2(0, -24.0f * static_cast<float>(row)),
                             Vector2(260, 24)),
                       name, 14, ui::TextAnchor::MiddleLeft);
    };
    hub->RoomNameText = line("Room Name", 0);
    hub->GameModeText = line("Game Mode", 1);
    hub->MaxPlayerText = line("Max Players", 2);
    // The true also searches inactive objects, so the bank is found even if its root is hidden.
    auto* bank = hud->GetComponentInChildren<Vantor::kx_PlayerUIBank>(true);
    if (bank && bank->MaxKillsUI)
        hub->MaxKillsText = Caption(bank->MaxKillsUI.get(), "Max Kills Text", 13, ui::TextAnchor::MiddleCenter);
    else
        hub->MaxKillsText = Caption(Place(Child(header, "Max Kills Line"), Vector2(0, 1), Vector2(0, -72), Vector2(260, 24)),
                                    "Max Kills Text", 14, ui::TextAnchor::MiddleLeft);
}

// Makes the leave button, the pause menu's buttons, the auto team cover and the leave dialog. The
// menu buttons are only parked under the HUD here, because the menu they belong to is built later.
void BuildHubButtons(GameObject* hud, Vantor::kx_UIReferences* hub) {
    // Under the kill feed, left of the touch controls' top row.
    GameObject* buttons = Place(Child(hud, "Match Buttons"), Vector2(1, 1), Vector2(-250, -124), Vector2(120, 160));
    widgets::TakesClicks(buttons, kMatchButtonsSortingOrder);
    HubButton(buttons, "Leave", hub, [](auto& h) { h.LeftRoom(false); });
    // The pause menu's own buttons: they move into its footer once it is built (MoveMenuButtons), so
    // they show and hide with the menu.
    GameObject* menuButtons = Child(hud, kMenuButtons, widgets::Rect::UI);
    // The group sets the three buttons side by side in place of HubButton's stacking. With child
    // control and expansion off each keeps its 120 x 32, so all three together take 3 x 120 + 2 x
    // 12 = 384 in width.
    auto* row = menuButtons->AddComponent<ui::HorizontalLayoutGroup>();
    row->spacing = 12;
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = ui::TextAnchor::MiddleCenter;
    // This button and the next two start hidden, and the hub keeps the reference through which
    // they can be shown.
    hub->SuicideButton = Hidden(HubButton(menuButtons, "Suicide", hub, [](auto& h) { h.Suicide(); }));
    // The action leaves the hub aside and asks for the spectator instance at the moment of the
    // click, so nothing has to exist yet while the HUD is being built. With no instance the click
    // does nothing.
    hub->SpectatorButton = Hidden(HubButton(menuButtons, "Spectator", hub, [](auto&) {
        if (Vantor::kx_SpectatorModeBase* spectator = Vantor::kx_SpectatorModeBase::Instance())
            spectator->SetActiveSpectatorMode(true);
    }));
    hub->ChangeTeamButton = Hidden(HubButton(menuButtons, "Change Team", hub, [](auto& h) { h.ActiveChangeTeam(); }));
    GameObject* autoTeam = Hidden(Stretch(Child(hud, "Auto Team")));
    widgets::Fill(autoTeam, Color(0, 0, 0, 0.6f));
    Caption(autoTeam, "Auto Team Text", 26, ui::TextAnchor::MiddleCenter);
    hub->AutoTeamUI = autoTeam;

    GameObject* dialog = Hidden(Place(Child(hud, "Leave Confirmation"), Vector2(0.5f, 0.5f), Vector2(0, 0),
                                      Vector2(360, 160)));
    // The panel itself takes clicks, so a tap beside the two buttons stops at the dialog and does
    // not reach the HUD under it.
    Shape(dialog, Sprites::kRoundedRect, Color(0.05f, 0.06f, 0.08f, 0.92f))->raycastTarget = true;
    // Over the pause menu, from whose leave button it is asked too.
    widgets::TakesClicks(dialog, kLeaveDialogSortingOrder);
    auto* confirm = dialog->AddComponent<Vantor::Runtime::UI::kx_ConfirmationWindow>();
    ui::Text* question = Caption(Place(Child(dialog, "Question Area"), Vector2(0.5f, 1), Vector2(0, -16), Vector2(320, 80)),
                                 "Question", 16, ui::TextAnchor::MiddleCenter);
    // The window does not know the label: it passes its text to the setLabels callback, which
    // writes it into the question. The callback holds a Ref, so a text that arrives after the
    // label is destroyed is dropped.
    Ref<ui::Text> questionRef(question);
    confirm->setLabels = [questionRef](const std::string& text) {
        if (questionRef) questionRef.get()->SetText(text);
    };
    // Both buttons share this Ref and only report the choice, Accept or Cancel. What follows from
    // it is up to the window, so neither listener hides the dialog itself.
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
    // Handed over last, once the label callback and both buttons are wired, so the hub gets a
    // window that is ready to ask.
    hub->leaveRoomConfirmation = confirm;
}

// Puts the pause menu's buttons in its footer.
void MoveMenuButtons(GameObject& hud) {
    // Needs both BuildHubButtons and AddMenuDisplays to have run. If either object is absent the
    // buttons stay where they are. A second call does nothing, because after the move the name is
    // no longer found directly under the HUD.
    Transform* buttons = hud.transform()->Find(kMenuButtons);
    Transform* footer = hud.transform()->Find("Pause Menu/Content/Footer");
    if (!buttons || !footer) return;
    // The false drops the old world position. The row then takes the footer's rectangle through
    // Stretch, and the layout group centres the buttons in it.
    buttons->SetParent(footer, false);
    Stretch(buttons->gameObject());
}

void BuildNotices(GameObject* hud, Vantor::kx_UIReferences* hub) {
    // Here the area is hidden and the label inside stays active, so showing this notice means
    // activating the label's parent. Spawn protection below is the other way round.
    GameObject* waiting = Hidden(Place(Child(hud, "Waiting Players"), Vector2(0.5f, 0.5f), Vector2(0, 110), Vector2(520, 32)));
    hub->WaitingPlayersText = Caption(waiting, "Waiting Players Text", 18, ui::TextAnchor::MiddleCenter);
    GameObject* protection = Place(Child(hud, "Spawn Protection"), Vector2(0.5f, 0.5f), Vector2(0, -70), Vector2(420, 28));
    hub->SpawnProtectionText = Caption(protection, "Spawn Protection Text", 16, ui::TextAnchor::MiddleCenter);
    hub->SpawnProtectionText->SetColor(Color(1, 0.85f, 0.3f, 1));
    // Hides the label's own object while its area stays active, so activating the text object
    // alone is enough to show it.
    Hidden(hub->SpawnProtectionText->gameObject());

    // Short notices ("+25 Health") above the weapon slots.
    GameObject* list = Place(Child(hud, "Notifications"), Vector2(0.5f, 0), Vector2(0, 130), Vector2(300, 90));
    auto* notices = list->AddComponent<Vantor::Runtime::UI::kx_RoomNotificationsUI>();
    GameObject* panel = Stretch(Child(list, "Panel"));
    // Rows collect at the bottom edge of the panel. Height control is off so that each keeps the
    // 24 its template gives it; the list's 90 has room for three of them, 72 in all.
    auto* rows = panel->AddComponent<ui::VerticalLayoutGroup>();
    rows->childForceExpandHeight = false;
    rows->childControlHeight = false;
    rows->childAlignment = ui::TextAnchor::LowerCenter;
    notices->listHandler.PoolList = false;
    // The handler gets the name of a template and not an object, so that name has to be registered
    // by the time the first notice is made.
    notices->listHandler.Prefab = kNotificationRow;
    notices->listHandler.Panel = panel->transform();
}

void BuildRoundFinish(GameObject* hud) {
    GameObject* root = Stretch(Child(hud, "Round Finish"));
    auto* screen = root->AddComponent<Vantor::Runtime::UI::Layout::kx_RoundFinishScreen>();
    // Only the content is hidden. The component sits on the root, which stays active and can show
    // the content when the round ends. The countdown and the map intro are split in the same way.
    GameObject* content = Hidden(Stretch(Child(root, "Content")));
    widgets::Fill(content, Color(0, 0, 0, 0.5f))->raycastTarget = false;
    screen->content = content;
    // A card in the middle: the winner under its heading, then the countdown in a line of its own,
    // its seconds in a ring after the words.
    GameObject* card = Place(Child(content, "Card"), Vector2(0.5f, 0.5f), Vector2(0, 30), Vector2(560, 230));
    ui::RectTransform::Of(card)->SetPivot(Vector2(0.5f, 0.5f));
    Shape(card, Sprites::kRoundedRect, Color(0.05f, 0.06f, 0.08f, 0.9f));
    // Positions count from the middle of the card's top edge, so y goes down from 0 to -230 at the
    // bottom, and x is the offset from the card's centre line.
    auto field = [card](const char* name, Vector2 pos, Vector2 size, int fontSize, ui::TextAnchor alignment) {
        return Caption(Place(Child(card, std::string(name) + " Area"), Vector2(0.5f, 1), pos, size), name, fontSize, alignment);
    };
    ui::Text* heading = field("Winner Heading", Vector2(0, -18), Vector2(500, 24), 16, ui::TextAnchor::MiddleCenter);
    heading->SetText("WINNER");
    heading->SetColor(Color(1, 0.8f, 0.3f, 1));
    screen->FinalWinnerText = field("Final Winner", Vector2(0, -46), Vector2(520, 48), 30, ui::TextAnchor::MiddleCenter);
    Shape(Place(Child(card, "Divider"), Vector2(0.5f, 1), Vector2(0, -110), Vector2(440, 2)), Sprites::kSquare,
          Color(1, 1, 1, 0.25f));
    // The words end right before the ring: centred at -46 and 340 wide, they reach x 124, and the
    // ring, centred at 170 and 64 wide, starts at 138. In height both have their middle at 168
    // below the top (140 + 28 and 136 + 32). Moving one means moving the other.
    screen->FinalUIText = field("Final Text", Vector2(-46, -140), Vector2(340, 56), 20, ui::TextAnchor::MiddleRight);
    screen->FinalUIText->SetText(std::string(Vantor::kx_GameTexts::FinalOneMatch));
    GameObject* count = Place(Child(card, "Final Count Area"), Vector2(0.5f, 1), Vector2(170, -136), Vector2(64, 64));
    Shape(count, Sprites::kRing, Color(1, 0.8f, 0.3f, 0.9f));
    screen->FinalCountText = Caption(count, "Final Count", 30, ui::TextAnchor::MiddleCenter);
}

// Builds the countdown and the map intro, two independent displays that each keep their component
// on an active object and their visible part in a child that starts hidden.
void BuildStartDisplays(GameObject* hud) {
    GameObject* countdown = Place(Child(hud, "Countdown"), Vector2(0.5f, 0.5f), Vector2(0, 70), Vector2(200, 90));
    auto* count = countdown->AddComponent<Vantor::kx_CountDown>();
    GameObject* content = Hidden(Stretch(Child(countdown, "Content")));
    count->Content = content;
    count->CountDownText = Caption(content, "Count", 64, ui::TextAnchor::MiddleCenter);

    GameObject* intro = Place(Child(hud, "Map Intro"), Vector2(0.5f, 0.5f), Vector2(0, 200), Vector2(640, 40));
    auto* mapIntro = intro->AddComponent<Vantor::zt_MapIntro>();
    GameObject* introContent = Stretch(Child(intro, "Content"));
    // Made directly and not through Caption, which would put the text on a child object: the
    // typewriter effect is added to the very object that carries the text.
    auto* introText = introContent->AddComponent<ui::Text>();
    introText->fontSize = 20;
    introText->alignment = ui::TextAnchor::MiddleCenter;
    mapIntro->mainTyper = introContent->AddComponent<ui::TypewriterEffect>();
    mapIntro->content = introContent;
    Hidden(introContent);
}

// A label placed in its parent.
ui::Text* Field(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize,
                ui::TextAnchor alignment, const std::string& text = {}) {
    // The returned label is a child of the placed area. Whoever wants to move, hide or exclude the
    // whole field from a layout has to go to the label's parent.
    ui::Text* label = Caption(Place(Child(parent, name + " Area"), anchor, pos, size), name, fontSize, alignment);
    // With no text given the label is left as Label made it, for values that are filled in later.
    if (!text.empty()) label->SetText(text);
    return label;
}

// A dark rounded panel placed in its parent.
GameObject* Panel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* panel = Place(Child(parent, name), anchor, pos, size);
    // White at 6 % slightly lightens what is behind it, so the panel stands out from the dark view
    // without hiding it.
    Shape(panel, Sprites::kRoundedRect, Color(1, 1, 1, 0.06f));
    return panel;
}

// A button in the end screen's look: a rounded plate with its label in the middle.
ui::Button* PlateButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 anchor, Vector2 pos,
                        Vector2 size, const Color& colour) {
    // No action is attached here. The button is returned so that the caller can add its own
    // listener.
    GameObject* object = Place(Child(parent, name), anchor, pos, size);
    Shape(object, Sprites::kRoundedRect, colour)->raycastTarget = true;
    Caption(object, "Text", 16, ui::TextAnchor::MiddleCenter)->SetText(label);
    return object->AddComponent<ui::Button>();
}

// The level boxes on each side of the bar (badge, its number on a disc, the level's name under it),
// the bar's flash, its sounds and their source.
void AddProgressExtras(GameObject* progressObject, Vantor::Addon::GameResumePro::kx_GameResumeProProgress* progress) {
    namespace End = Vantor::Addon::GameResumePro;
    progress->barAlpha = progressObject->AddComponent<ui::CanvasGroup>();
    progress->audioSource = progressObject->AddComponent<AudioSource>();
    // One dip and back: alpha 1 at the start, 0.2 halfway, 1 at the end. The flat tangents ease it
    // in and out, and at a quarter of the way it is at 0.6. Because it ends on 1, a finished flash
    // leaves the bar fully visible.
    progress->barCompleteAlpha = std::make_shared<AnimationCurve>(std::vector<Keyframe>{
        Keyframe{0, 1, 0, 0}, Keyframe{0.5f, 0.2f, 0, 0}, Keyframe{1, 1, 0, 0}});
    progress->audioBank.AudioBank = {
        Vantor::Audio::AudioInfo{"bar", Vantor::ClipRef("end_bar_fill", 1.0f), 0.8f, false, true},
        Vantor::Audio::AudioInfo{"new-level", Vantor::ClipRef("end_new_level", 1.2f), 1.0f, false, false}};
    // Index 0 is the box left of the bar and index 1 the one on its right, and the array keeps
    // that order. The offset of 112 is the box's width of 96 plus a gap of 16, mirrored for the
    // right side.
    for (int i = 0; i < 2; ++i) {
        GameObject* boxObject = Place(Child(progressObject, i == 0 ? "Level Box" : "Next Level Box"),
                                      Vector2(i == 0 ? 0.0f : 1.0f, 0.5f), Vector2(i == 0 ? -112.0f : 112.0f, 0),
                                      Vector2(96, 100));
        auto* box = boxObject->AddComponent<End::kx_GRLevelBox>();
        box->levelIcon = Shape(Place(Child(boxObject, "Icon"), Vector2(0.5f, 1), Vector2(0, 0), Vector2(60, 60)),
                               Sprites::kCircle, Color::white());
        box->levelIcon->preserveAspect = true;
        // Overlaps the icon's upper right corner: the disc covers x 21 to 47 from the centre while
        // the icon ends at 30. It is made after the icon so that it draws on top.
        GameObject* disc = Place(Child(boxObject, "Number Disc"), Vector2(0.5f, 1), Vector2(34, 6), Vector2(26, 26));
        Shape(disc, Sprites::kCircle, Color(0.1f, 0.11f, 0.14f, 1));
        box->levelNumberText = Caption(disc, "Number", 13, ui::TextAnchor::MiddleCenter);
        box->levelNameText = Field(boxObject, "Name", Vector2(0.5f, 0), Vector2(0, 0), Vector2(110, 24), 13,
                                   ui::TextAnchor::MiddleCenter);
        box->effectUI = Hidden(Child(boxObject, "Effect"));
        progress->levelBoxes[static_cast<std::size_t>(i)] = box;
    }
}

// The bar: a dark track, the score gained as the slider's fill, the score held before on top.
void BuildProgressBar(GameObject* progressObject, Vantor::Addon::GameResumePro::kx_GameResumeProProgress* progress) {
    // The same width as the progress area that BuildEndScreen places. The XP labels and the level
    // boxes hang on that area's edges, so the two widths have to change together.
    const Vector2 barSize(480, 14);
    widgets::Fill(Place(Child(progressObject, "Track"), Vector2(0, 0), Vector2(0, 0), barSize), Color(0, 0, 0, 0.6f));
    // Track, difference and base lie on the same rectangle and are told apart by draw order alone,
    // the later over the earlier. With the base filled to 0.4 and the slider at 0.7, blue covers 0
    // to 192 and the gain shows only from 192 to 336. Made in another order, the gain would cover
    // the score held before.
    GameObject* slider = Place(Child(progressObject, "Difference"), Vector2(0, 0), Vector2(0, 0), barSize);
    GameObject* fill = Stretch(Child(slider, "Fill"));
    widgets::Fill(fill, Color(0.95f, 0.75f, 0.2f, 1))->raycastTarget = false;
    progress->progressBarDifference = slider->AddComponent<ui::Slider>();
    progress->progressBarDifference->SetFillRect(ui::RectTransform::Of(fill));
    // The slider only displays a value. Left interactable, the player could drag it.
    progress->progressBarDifference->SetInteractable(false);
    progress->progressBarBase = widgets::Fill(Place(Child(progressObject, "Base"), Vector2(0, 0), Vector2(0, 0), barSize),
                                              Color(0.3f, 0.6f, 1, 1));
    progress->progressBarBase->type = ui::Image::Type::Filled;
    progress->progressBarBase->fillMethod = ui::Image::FillMethod::Horizontal;
    progress->progressBarBase->raycastTarget = false;
    progress->gainedXpText = Field(progressObject, "Gained XP", Vector2(0, 0), Vector2(0, 20), Vector2(300, 24), 15,
                                   ui::TextAnchor::MiddleLeft);
    progress->relativeXpText = Field(progressObject, "Relative XP", Vector2(1, 0), Vector2(0, 20), Vector2(170, 24), 15,
                                     ui::TextAnchor::MiddleRight);
    progress->levelNameText = Field(progressObject, "Level Name", Vector2(0.5f, 1), Vector2(0, 0), Vector2(260, 26), 18,
                                    ui::TextAnchor::MiddleCenter);
}

// The next items that unlock by level, under their title.
void BuildUnlocksPanel(GameObject* results, Vantor::Addon::GameResumePro::kx_GameResumePro* screen) {
    namespace End = Vantor::Addon::GameResumePro;
    // Makes the panel with its title and an empty list. The rows come from the template named
    // here, and the component gets the end screen as its source.
    GameObject* unlocksObject = Panel(results, "Unlocks", Vector2(1, 0), Vector2(-30, 84), Vector2(250, 270));
    auto* unlocks = unlocksObject->AddComponent<End::kx_GameResumeProUnlocks>();
    unlocks->gameResumePro = screen;
    unlocks->unlockUITemplate = kEndScreenUnlockRow;
    Field(unlocksObject, "Title", Vector2(0.5f, 1), Vector2(0, -6), Vector2(230, 24), 14, ui::TextAnchor::MiddleCenter,
          "NEXT UNLOCKS");
    GameObject* panel = Stretch(Child(unlocksObject, "Items"));
    // The list starts 34 below the panel's top, clear of the title that ends at 30. The 8 on each
    // side leave 250 - 16 = 234, just the width of an unlock row. In height 270 - 34 - 6 = 230
    // remain, enough for five rows of 42 with gaps of 2 (218).
    ui::RectTransform::Of(panel)->SetOffsetMax(Vector2(-8, -34));
    ui::RectTransform::Of(panel)->SetOffsetMin(Vector2(8, 6));
    auto* list = panel->AddComponent<ui::VerticalLayoutGroup>();
    list->spacing = 2;
    list->childControlHeight = false;
    list->childForceExpandHeight = false;
    unlocks->unlocksPanel = panel;
}

// The end screen's scoreboard window: a board of its own whose team tables (side by side) are made
// when first shown.
GameObject* BuildFinalScoreboard(GameObject* viewObject) {
    GameObject* window = Hidden(Stretch(Child(viewObject, "Scoreboard")));
    auto* tables = window->AddComponent<ui::HorizontalLayoutGroup>();
    // The 76 at the top keeps the tables below the view's tabs, which start 16 down and are 38
    // high, so end at 54.
    tables->padding = ui::RectOffset{40, 40, 76, 40};
    tables->spacing = 24;
    auto* final = window->AddComponent<Vantor::Addon::GameResumePro::kx_GMScoreboard>();
    auto* board = window->AddComponent<Vantor::kx_PlayerScoreboard>();
    board->playerscoreboardUIBinding = kScoreboardRow;
    board->autoUpdate = false;
    final->scoreboardManager = board;
    final->tableTemplate = kEndScreenTable;
    // One table is made right away and serves the component as its sample. If its template is not
    // registered there is no table, and the sample stays null instead of failing here.
    GameObject* table = Templates::Instantiate(kEndScreenTable, window->transform(), false);
    final->scoreboardTemplate = table ? table->GetComponent<Vantor::kx_PlayerScoreboardTableBase>() : nullptr;
    return window;
}

// One figure of the summary: its caption on the left, its value on the right.
ui::Text* Figure(GameObject* panel, const std::string& name, const std::string& caption, int row) {
    // Rows are 38 apart from 14 below the top: row 0 is at -14 and row 6 at -242. That last one
    // ends at 272 in a summary panel 280 high, so an eighth figure needs a taller panel.
    const float y = -14.0f - 38.0f * static_cast<float>(row);
    Field(panel, name + " Caption", Vector2(0, 1), Vector2(16, y), Vector2(180, 30), 15, ui::TextAnchor::MiddleLeft, caption);
    // "-" until the match's figures are collected (an offline match collects none).
    return Field(panel, name, Vector2(1, 1), Vector2(-16, y), Vector2(170, 30), 17, ui::TextAnchor::MiddleRight, "-");
}

// Builds the full end screen in two layers: the root with the component that holds the match's
// results, always active, and under it the view that shows them, hidden until it is needed. Each
// of the two components gets a reference to the other.
void BuildEndScreen(GameObject* hud) {
    namespace End = Vantor::Addon::GameResumePro;
    GameObject* root = Child(hud, "End Screen");
    auto* screen = root->AddComponent<End::kx_GameResumePro>();
    Stretch(root);
    // Over every other display, the pause menu and the touch controls included; its buttons take taps.
    widgets::TakesClicks(root, kEndScreenSortingOrder);
    GameObject* viewObject = Stretch(Child(root, "View"));
    widgets::Fill(viewObject, Color(0.04f, 0.05f, 0.08f, 1));
    auto* view = viewObject->AddComponent<End::kx_GameResumeProUI>();
    screen->resumeUI = view;
    view->resumeFetcher = screen;
    GameObject* results = Stretch(Child(viewObject, "Results"));
    // The order of this list is the index that the tabs pass to ChangeWindow: 0 for the results, 1
    // for the scoreboard. A new window needs its place here and a tab at the same index. The
    // results start visible and the scoreboard hidden.
    view->windows.emplace_back(results);
    view->windows.emplace_back(BuildFinalScoreboard(viewObject));
    Ref<End::kx_GameResumeProUI> viewRef(view);
    const char* tabs[] = {"RESULTS", "SCOREBOARD"};
    for (int i = 0; i < 2; ++i)
        PlateButton(viewObject, std::string(i == 0 ? "Results" : "Scoreboard") + " Tab", tabs[i], Vector2(0.5f, 1),
                    Vector2(i == 0 ? -96.0f : 96.0f, -16), Vector2(180, 38), Color(0.2f, 0.24f, 0.3f, 1))
            ->onClick.AddListener([viewRef, i] {
                // The index is captured by value, so each tab keeps its own number after the loop
                // has ended.
                if (viewRef) viewRef.get()->ChangeWindow(i);
            });
    view->matchInfoText = Field(results, "Match Info", Vector2(0.5f, 1), Vector2(0, -66), Vector2(760, 34), 24,
                                ui::TextAnchor::MiddleCenter);
    view->nextRoundCountText = Field(results, "Return Count", Vector2(1, 1), Vector2(-24, -22), Vector2(330, 30), 14,
                                     ui::TextAnchor::MiddleRight);

    GameObject* stats = Stretch(Child(results, "Stats"));
    view->statsUI = stats;
    GameObject* summary = Panel(stats, "Summary", Vector2(0, 1), Vector2(40, -112), Vector2(380, 280));
    view->kdrText = Figure(summary, "KD", "K/D", 0);
    view->xpText = Figure(summary, "XP", "XP", 1);
    view->coinsText = Figure(summary, "Coins", "COINS", 2);
    view->accuracyText = Figure(summary, "Accuracy", "ACCURACY", 3);
    view->headShotPercentageText = Figure(summary, "Headshots", "HEADSHOTS", 4);
    view->adoptedPlayerText = Figure(summary, "Most Killed", "MOST KILLED", 5);
    view->mvpPlayerText = Figure(summary, "MVP", "MVP", 6);
    // The best weapon's picture under its title; both show once there is a picture.
    GameObject* best = Hidden(Place(Child(stats, "Best Weapon"), Vector2(1, 1), Vector2(-40, -146), Vector2(240, 90)));
    Field(best, "Title", Vector2(0.5f, 1), Vector2(0, 32), Vector2(230, 24), 14, ui::TextAnchor::MiddleCenter, "BEST WEAPON");
    // The picture sits on the same object that carries the title as a child, so one switch of that
    // object shows or hides both. The title stands above the picture, outside its rectangle.
    view->bestWeaponIcon = best->AddComponent<ui::Image>();
    view->bestWeaponIcon->preserveAspect = true;
    view->bestWeaponIcon->raycastTarget = false;
    GameObject* note = Hidden(Place(Child(stats, "Bot Kills Note"), Vector2(0.5f, 0), Vector2(0, 204), Vector2(700, 24)));
    view->botKillInfo = note;
    Caption(note, "Text", 13, ui::TextAnchor::MiddleCenter)->SetText("Kills on bots do not count like kills on players.");
    GameObject* panel = Panel(stats, "Rows", Vector2(0.5f, 1), Vector2(0, -112), Vector2(380, 256));
    auto* rows = panel->AddComponent<ui::VerticalLayoutGroup>();
    // The 40 at the top leaves room for the title, which ends at 32. The 12 on each side leave 380
    // - 24 = 356, the width set in the row template.
    rows->padding = ui::RectOffset{12, 12, 40, 8};
    ui::Text* title =
        Field(panel, "Title", Vector2(0.5f, 1), Vector2(0, -6), Vector2(356, 26), 14, ui::TextAnchor::MiddleCenter, "STATISTICS");
    // The layout group arranges its direct children, and for the title that is the area around the
    // label, hence the step up to the parent. Set on the label itself it would have no effect, and
    // the title would be stacked as the first statistic.
    title->transform()->parent()->gameObject()->AddComponent<ui::LayoutElement>()->ignoreLayout = true;  // not a row
    rows->childControlHeight = false;
    rows->childForceExpandHeight = false;
    view->statPanel = panel->transform();
    view->statTemplate = kEndScreenStatRow;
    // Besides the template's name the view gets a ready row as its sample. It is a child of the
    // list, so it is switched off to keep an empty line from showing.
    GameObject* prefab = Templates::Instantiate(kEndScreenStatRow, panel->transform(), false);
    if (prefab) {
        prefab->SetActive(false);
        view->statPrefab = prefab->GetComponent<End::kx_GameResumeProStat>();
    }

    GameObject* progressObject = Child(results, "Level Progress");
    view->levelProgressUI = progressObject;
    auto* progress = progressObject->AddComponent<End::kx_GameResumeProProgress>();
    progress->resumeFetcher = screen;
    Place(progressObject, Vector2(0.5f, 0), Vector2(0, 84), Vector2(480, 76));
    BuildProgressBar(progressObject, progress);
    AddProgressExtras(progressObject, progress);
    view->resumeProProgress = progress;
    BuildUnlocksPanel(results, screen);
    view->continueButton = PlateButton(results, "Continue", "CONTINUE", Vector2(1, 0), Vector2(-30, 20), Vector2(180, 44),
                                       Color(0.2f, 0.5f, 0.9f, 1));
    view->continueButton->onClick.AddListener([viewRef] {
        if (viewRef) viewRef.get()->LoadAdLobby();
    });
    view->shareButton = Child(results, "Share")->AddComponent<ui::Button>();
    // Made after the windows, the tabs and the continue button, so that it covers them all while
    // it is shown.
    GameObject* loading = Hidden(Stretch(Child(viewObject, "Loading")));
    widgets::Fill(loading, Color(0.04f, 0.05f, 0.08f, 0.97f));
    Caption(loading, "Text", 22, ui::TextAnchor::MiddleCenter)->SetText("LOADING...");
    view->loading = loading;
    // Done last, after everything under the view is in place. The root stays active, so its
    // component can still show the view.
    Hidden(viewObject);
}

// Last and over every other canvas, so it covers everything while it fades in.
void BuildBlackScreen(GameObject* hud, Vantor::kx_UIReferences* hub) {
    GameObject* black = Stretch(Child(hud, "Black Screen"));
    auto* canvas = black->AddComponent<ui::Canvas>();
    // A nested canvas takes part in its parent's sorting unless it overrides it. Without this line
    // the order set next would not count.
    canvas->overrideSorting = true;
    canvas->sortingOrder = kBlackScreenSortingOrder;
    ui::Image* image = widgets::Fill(black, Color::black());
    image->raycastTarget = false;  // even transparent it would take every click of the HUD below it
    // Starts fully transparent but active, so a fade only has to raise the alpha.
    black->AddComponent<ui::CanvasGroup>()->alpha = 0;
    hub->blackScreen = black->AddComponent<Vantor::kx_CanvasGroupFader>();
}

// The builder behind the match HUD template. The canvas comes first because AddHudCamera looks for
// it and does nothing without one, and the hub comes before the displays that store their parts in
// it.
void BuildHud(GameObject& hud) {
    hud.AddComponent<ui::Canvas>();
    widgets::ScaleAsTheHud(&hud);
    content::hud::AddHudCamera(hud);
    auto* hub = hud.AddComponent<Vantor::kx_UIReferences>();
    // The first add-on reference holds the HUD's canvas (the layout customizer hides it while open).
    hub->addonReferences.insert(hub->addonReferences.begin(), Ref<GameObject>(&hud));
    // Before the room header, which puts the max kills text into this bank's area.
    BuildPlayerBank(&hud);
    BuildRoomHeader(&hud, hub);
    BuildHubButtons(&hud, hub);
    BuildNotices(&hud, hub);
    BuildRoundFinish(&hud);
    BuildStartDisplays(&hud);
    content::hud::AddWeaponDisplays(&hud);
    content::hud::AddMenuDisplays(&hud);
    // Only now do both ends exist: the buttons from BuildHubButtons and the footer from the menu
    // displays.
    MoveMenuButtons(hud);
    // Before the ability displays, which add their icons to the kill feed.
    content::hud::BuildFeedDisplays(hud);
    content::hud::BuildAbilityDisplays(hud);
    content::hud::BuildMapDisplays(hud);
    content::hud::AddRoomFlowDisplays(&hud);
    content::hud::AddTankHud(&hud);
    // The pause menu over every display built before it (drawn in the HUD's order), under the end screen.
    if (Transform* menu = hud.transform()->Find("Pause Menu")) menu->SetAsLastSibling();
    // Built after the pause menu has been moved to the end, so the end screen follows it among the
    // siblings. The black screen comes after both.
    BuildEndScreen(&hud);
    BuildBlackScreen(&hud, hub);
}

}  // namespace

// Registers the builders by name; each runs when its template is instantiated. The HUD's builder
// itself instantiates the end screen's table and statistic row, so those two have to be registered
// before a HUD is made.
void RegisterTemplates() {
    Templates::Register(kNotificationRow, [](GameObject& row) {
        ui::RectTransform::Of(&row)->SetSizeDelta(Vector2(300, 24));
        auto* notice = row.AddComponent<Vantor::Runtime::UI::Bindings::kx_UILeftNotifier>();
        notice->m_Text = Caption(&row, "Text", 15, ui::TextAnchor::MiddleCenter);
    });
    Templates::Register(kEndScreenStatRow, [](GameObject& row) {
        // A line of the statistics: the name on the left, the value on the right, a tag between.
        ui::RectTransform::Of(&row)->SetSizeDelta(Vector2(356, 30));
        auto* stat = row.AddComponent<Vantor::Addon::GameResumePro::kx_GameResumeProStat>();
        stat->nameText = Field(&row, "Name", Vector2(0, 0.5f), Vector2(4, 0), Vector2(200, 28), 15, ui::TextAnchor::MiddleLeft);
        stat->valueText = Field(&row, "Value", Vector2(1, 0.5f), Vector2(-4, 0), Vector2(100, 28), 15, ui::TextAnchor::MiddleRight);
        // Of the row's 356 the value takes 252 to 352 and the tag 196 to 246, so the two stay
        // apart when the tag is shown.
        GameObject* tag = Hidden(Place(Child(&row, "Tag"), Vector2(1, 0.5f), Vector2(-110, 0), Vector2(50, 20)));
        stat->tagUI = tag;
        Shape(tag, Sprites::kRoundedRect, Color(0.95f, 0.75f, 0.2f, 0.9f));
        stat->tagText = Caption(tag, "Text", 11, ui::TextAnchor::MiddleCenter);
    });
    Templates::Register(kEndScreenUnlockRow, [](GameObject& row) {
        // The item's picture on the left and the level it unlocks at; a shade over it while locked.
        ui::RectTransform::Of(&row)->SetSizeDelta(Vector2(234, 42));
        auto* item = row.AddComponent<Vantor::Addon::GameResumePro::kx_GMUnlockItem>();
        item->iconImg = Place(Child(&row, "Icon"), Vector2(0, 0.5f), Vector2(4, 0), Vector2(96, 36))->AddComponent<ui::Image>();
        item->iconImg->preserveAspect = true;
        item->unlockLevelText = Field(&row, "Level", Vector2(1, 0.5f), Vector2(-6, 0), Vector2(120, 30), 14,
                                      ui::TextAnchor::MiddleRight);
        // Made after the icon and the level so that the shade falls over both. Hiding this one
        // object shows the item as unlocked.
        item->blockUI = Stretch(Child(&row, "Lock"));
        widgets::Fill(item->blockUI.get(), Color(0, 0, 0, 0.45f))->raycastTarget = false;
    });
    Templates::Register(kEndScreenTable, [](GameObject& root) {
        // A team's column: its header in the team's colour, the rows under it.
        ui::RectTransform::Of(&root);
        auto* table = root.AddComponent<Vantor::kx_PlayerScoreboardTable>();
        // The team's name and a bar under it take the team's colour, on a dark plate that keeps the name readable.
        GameObject* header = Child(&root, "Team");
        auto* headerRect = ui::RectTransform::Of(header);
        // Anchored to both ends of the column's top edge: the width follows the column, whatever
        // share of the window it gets, and only the height of 32 is fixed.
        headerRect->SetAnchors({0, 1}, {1, 1});
        headerRect->SetPivot({0.5f, 1});
        headerRect->SetSizeDelta({0, 32});
        Shape(header, Sprites::kRoundedRect, Color(0.1f, 0.11f, 0.14f, 1));
        GameObject* bar = Child(header, "Team Bar");
        auto* barRect = ui::RectTransform::Of(bar);
        barRect->SetAnchors({0, 0}, {1, 0});
        barRect->SetPivot({0.5f, 0});
        // A negative width on stretched anchors is an inset: 24 less than the header, so 12 free
        // at each end, and 3 high.
        barRect->SetSizeDelta({-24, 3});
        auto* colour = header->AddComponent<Vantor::kx_GraphicTeamColor>();
        colour->applyTeamName = true;
        // The component gets the thin bar as its graphic and not the plate, so the plate stays
        // dark. The bar is white, so a tint shows as the pure team colour.
        colour->graphic = Shape(bar, Sprites::kSquare, Color::white());
        colour->text = Caption(header, "Team Name", 17, ui::TextAnchor::MiddleCenter);
        table->panel = Stretch(Child(&root, "Rows"));
        // Starts the rows 40 below the top: 32 for the header and a gap of 8.
        ui::RectTransform::Of(table->panel.get())->SetOffsetMax({0, -40});
        auto* list = table->panel->AddComponent<ui::VerticalLayoutGroup>();
        list->spacing = 4;
        list->childControlHeight = false;
        list->childForceExpandHeight = false;
        GameObject* join = Hidden(Child(&root, "Join"));
        table->joinButton = join->AddComponent<ui::Button>();
    });
    RegisterMapDisplayTemplates();
    RegisterOperatorPanel();
    // BuildMatchHud takes the presence of this one name as the sign that the whole set is
    // registered, so the other templates belong in the same function.
    Templates::Register(kMatchHud, BuildHud);
}

// Registers the templates on first use and makes one HUD. The full end screen is part of the
// template, so a simple ending replaces it after the HUD is built. Returns null when the
// instantiation gives nothing, and callers have to expect that.
GameObject* BuildMatchHud(EndScreenKind endScreen) {
    if (!Templates::Has(kMatchHud)) RegisterTemplates();
    GameObject* hud = Templates::Instantiate(kMatchHud);
    if (hud && endScreen == EndScreenKind::Simple) UseSimpleEndScreen(hud);
    return hud;
}

// Works on a finished HUD and needs a non-null one. The old screen is recognised by the name
// BuildEndScreen gave it, so renaming it there means changing it here too.
void UseSimpleEndScreen(GameObject* hud) {
    // The full screen goes; the simple one registers itself with the hub when it is enabled.
    for (int i = 0; i < hud->transform()->childCount(); ++i)
        if (GameObject* child = hud->transform()->GetChild(i)->gameObject(); child->name() == "End Screen")
            Destroy(child);
    GameObject* root = Stretch(Child(hud, "Game Finish"));
    auto* finish = root->AddComponent<Vantor::kx_GameFinish>();
    widgets::TakesClicks(root, kEndScreenSortingOrder);
    GameObject* content = Stretch(Child(root, "Content"));
    widgets::Fill(content, Color(0.04f, 0.05f, 0.08f, 0.97f));
    auto* lines = content->AddComponent<ui::VerticalLayoutGroup>();
    // Wide side margins keep the lines in a column in the middle. They appear from top to bottom
    // in the order in which they are created below.
    lines->padding = ui::RectOffset{400, 400, 80, 80};
    lines->childAlignment = ui::TextAnchor::MiddleCenter;
    finish->Content = content;
    // These use Label directly and not Caption, because stretching each text over the whole
    // content would go against the layout group that stacks them.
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
    // Gives all the lines the look that Caption would have set one by one. It runs after the last
    // line is made, so a line added later has to go above this loop.
    for (ui::Text* line : content->GetComponentsInChildren<ui::Text>(true)) {
        line->alignment = ui::TextAnchor::MiddleCenter;
        line->fontSize = 18;
        line->raycastTarget = false;
    }
    // The component on the root stays active and holds the content, through which it can show the
    // result.
    Hidden(content);
    // Last but the black screen, so it covers the HUD under it.
    if (Transform* black = hud->transform()->Find("Black Screen")) black->SetAsLastSibling();
}

}  // namespace content::hud
