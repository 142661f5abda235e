/*
 * Builds the on-screen touch controls as one template: a canvas with a group for playing on foot,
 * a group for driving, and a few buttons that belong to neither. Control makes the shared look and
 * behaviour of a control, and TapButton and HoldButton add the input, which they pass to a single
 * touch hub through a weak handle. The hub therefore has to exist before any button, and the
 * layout customizer before any control. Once everything is made, the button layers component
 * receives the groups and individual controls, and the customizer is moved to the front.
 */
#include "content/controls/ControlsCanvas.h"
#include "content/ui/Widgets.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "content/settings/LayoutCustomizerContent.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "vehicles/seats/kx_VehicleUI.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/input/KorvaneJoystick.h"
#include "player/input/kx_MobileButtonLayers.h"
#include "player/input/kx_TouchBloquer.h"
#include "player/input/kx_TouchHelper.h"
#include "player/thirdperson/zt_CameraViewSwitch.h"
#include "player/input/kx_TouchPad.h"
#include "player/input/layout/kx_ModifiableLayout.h"

namespace content::controls {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::EventTriggerType;
using engine::ui::RectTransform;
using Vantor::kx_TouchHelper;

namespace {

namespace Sprites = engine::ui::BuiltinSprites;

// How a control looks: a built-in sprite tinted by a translucent colour, a
// white rim on round buttons, and a short label.
struct Look {
    // A view, not a copy: it must refer to text that outlives the Look, as the built-in sprite
    // names do. Unchanged, these defaults give a dark, translucent disc with a rim and no label.
    std::string_view sprite = Sprites::kCircle;
    Color colour{0.08f, 0.1f, 0.12f, 0.45f};
    std::string label;
    int fontSize = 14;
    bool rim = true;
};

// The same value as Look's default colour, written a second time. Round takes it from here while
// Pill keeps the default, so a change of the common shade has to be made in both places.
const Color kDark{0.08f, 0.1f, 0.12f, 0.45f};
const Color kFire{0.85f, 0.18f, 0.12f, 0.55f};
const Color kLabel{1, 1, 1, 0.92f};

// A picture that takes no touches (rims, hints, labels' backgrounds).
engine::ui::Image* Decor(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 centre, Vector2 size,
                         std::string_view sprite, Color colour) {
    GameObject* go = engine::ui::CreateUIObject(name, parent);
    auto* rt = RectTransform::Of(go);
    // With both anchors on one point the size delta is the actual size, and the position is
    // measured from that point of the parent.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    engine::ui::Image* image = content::widgets::Shape(go, sprite, colour);
    image->raycastTarget = false;
    return image;
}

// Fills the parent whatever its size: anchors at opposite corners with a zero size delta follow
// the parent's edges.
engine::ui::Text* Caption(GameObject* parent, const std::string& text, int fontSize) {
    GameObject* go = engine::ui::CreateUIObject("Label", parent);
    RectTransform::Of(go)->SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(go)->SetSizeDelta({0, 0});
    auto* label = go->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    // A label wider than its button runs past the edge on one line instead of wrapping.
    label->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    label->SetColor(kLabel);
    // The label covers the whole button, so it must let touches through to the button's own
    // picture.
    label->raycastTarget = false;
    return label;
}

// A claimed control under which the look never sees the finger, centred
// `centre` units from its anchor (a corner or edge of the screen).
GameObject* Control(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 centre, Vector2 size,
                    const Look& look) {
    // The shared base of the controls, without any input of its own: callers add a button, a
    // trigger or a stick to the object returned.
    GameObject* go = engine::ui::CreateUIObject(name, parent);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    content::widgets::Shape(go, look.sprite, look.colour);
    if (look.rim) {
        // The rim follows the sprite: a circle gets a ring, anything else a rounded frame. A pill,
        // being a rounded rectangle, so gets the frame, at the control's full size.
        const bool round = look.sprite == Sprites::kCircle;
        Decor(go, "Rim", {0.5f, 0.5f}, {0, 0}, size, round ? Sprites::kRing : Sprites::kRoundedFrame, {1, 1, 1, 0.45f});
    }
    // An empty label creates no text object, which lets Sprint Lock and View add a caption of
    // their own without ending up with two.
    if (!look.label.empty()) Caption(go, look.label, look.fontSize);
    go->AddComponent<Vantor::kx_TouchBloquer>();
    // The player may move, resize and fade it; its name is its key in the stored layout.
    go->AddComponent<Vantor::Addon::LayoutCustomizer::kx_ModifiableLayout>(name);
    return go;
}

// Keeps Look's circle and rim and changes the colour, label and font size.
Look Round(std::string label, Color colour = kDark, int fontSize = 13) {
    Look look;
    look.colour = colour;
    look.label = std::move(label);
    look.fontSize = fontSize;
    return look;
}

// For the small oblong buttons: rounded rectangle, smaller type, and Look's default colour and
// rim.
Look Pill(std::string label) {
    Look look;
    look.sprite = Sprites::kRoundedRect;
    look.label = std::move(label);
    look.fontSize = 12;
    return look;
}

// `anchor` is a corner as a fraction of the parent, `centre` the offset from it to the control's
// middle. Offsets from the right or top edge are therefore negative to stay on the screen.
struct Where {
    Vector2 anchor, centre, size;
};

// A button that calls `click` when tapped.
GameObject* TapButton(GameObject* parent, const std::string& name, const Where& at, const Look& look,
                      std::function<void(kx_TouchHelper&)> click, kx_TouchHelper* hub) {
    GameObject* go = Control(parent, name, at.anchor, at.centre, at.size, look);
    // The listener goes through the hub's handle even when `click` ignores its argument, as Chat
    // and Exit Vehicle do: without the hub no tap button does anything.
    engine::Ref<kx_TouchHelper> ref(hub);
    go->AddComponent<engine::ui::Button>()->onClick.AddListener([ref, click] {
        if (kx_TouchHelper* h = ref.get()) click(*h);
    });
    return go;
}

// A button that reports its press and its release.
GameObject* HoldButton(GameObject* parent, const std::string& name, const Where& at, const Look& look,
                       std::function<void(kx_TouchHelper&, bool)> press, kx_TouchHelper* hub) {
    GameObject* go = Control(parent, name, at.anchor, at.centre, at.size, look);
    engine::Ref<kx_TouchHelper> ref(hub);
    auto* trigger = go->AddComponent<engine::ui::EventTrigger>();
    // Press and release call the same function with true and false, so a caller that sets a state
    // on the press must undo it on the release.
    trigger->Add(EventTriggerType::PointerDown, [ref, press](engine::ui::BaseEventData&) {
        if (kx_TouchHelper* h = ref.get()) press(*h, true);
    });
    trigger->Add(EventTriggerType::PointerUp, [ref, press](engine::ui::BaseEventData&) {
        if (kx_TouchHelper* h = ref.get()) press(*h, false);
    });
    return go;
}

// A strip that shows the filled part of its width. The caller sets the starting amount, 0 for
// empty and 1 for full.
engine::ui::Image* Bar(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 centre, Vector2 size,
                       Color colour) {
    engine::ui::Image* image = Decor(parent, name, anchor, centre, size, Sprites::kRoundedRect, colour);
    image->type = engine::ui::Image::Type::Filled;
    image->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    return image;
}

// Places in reference units (the canvas is 720 units high on every screen):
// thumb-sized buttons, at least 24 units from the screen's edges.
const Vector2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1};
// The short form makes a square, the long one a rectangle. At(kBottomRight, -100, 200, 140) covers
// 30 to 170 units from the right edge and 130 to 270 from the bottom.
Where At(Vector2 anchor, float x, float y, float size) { return {anchor, {x, y}, {size, size}}; }
Where At(Vector2 anchor, float x, float y, float width, float height) { return {anchor, {x, y}, {width, height}}; }

void Build(GameObject& root) {
    auto* rootRect = RectTransform::Of(&root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    root.AddComponent<engine::ui::Canvas>();
    content::widgets::ScaleAsTheHud(&root);
    root.AddComponent<engine::ui::GraphicRaycaster>();
    root.AddComponent<Vantor::kx_TouchPad>();
    // Made before the buttons, since each one takes a handle to it when it is created.
    auto* hub = engine::ui::CreateUIObject("Touch Helper", &root)->AddComponent<kx_TouchHelper>();
    // Added empty here; its fields are filled at the end of Build, when the controls exist.
    auto* layers = root.AddComponent<Vantor::Mobile::kx_MobileButtonLayers>();
    // First, so the controls find it when they are enabled; drawn last (over them).
    content::settings::AddLayoutCustomizer(&root);
    // The customizer is picked up as the root's last child, so nothing may be added to the root
    // between the call above and this line.
    GameObject* customizer = root.transform()->GetChild(root.transform()->childCount() - 1)->gameObject();

    GameObject* onFoot = engine::ui::CreateUIObject("On Foot", &root);
    GameObject* vehicle = engine::ui::CreateUIObject("In Vehicle", &root);
    // Both groups cover the whole canvas, so an anchor given to a control inside them still means
    // a corner of the screen.
    for (GameObject* g : {onFoot, vehicle}) {
        RectTransform::Of(g)->SetAnchors({0, 0}, {1, 1});
        RectTransform::Of(g)->SetSizeDelta({0, 0});
    }
    vehicle->SetActive(false);

    // Movement: an invisible floating stick over the lower left of the screen; a
    // faint ring shows where the thumb goes.
    Look area;
    // Fully transparent, yet still a picture that can receive touches; without a rim nothing of
    // the area itself is visible.
    area.colour = {1, 1, 1, 0};
    area.rim = false;
    GameObject* move = Control(onFoot, "Movement Area", kBottomLeft, {290, 200}, {540, 360}, area);
    // Placed from the area's lower left corner, not the screen's. The area spans x 20 to 560 and y
    // 20 to 380, so the ring's middle lies at (210, 190) on the screen.
    Decor(move, "Hint", {0, 0}, {190, 170}, {170, 170}, Sprites::kRing, {1, 1, 1, 0.22f});
    Decor(move, "Hint Knob", {0, 0}, {190, 170}, {64, 64}, Sprites::kKnob, {1, 1, 1, 0.25f});
    auto* stick = move->AddComponent<Vantor::KorvaneJoystick>();
    GameObject* background = engine::ui::CreateUIObject("Background", move);
    RectTransform::Of(background)->SetSizeDelta({180, 180});
    auto* base = background->AddComponent<engine::ui::Image>();
    base->SetSprite(Sprites::Get(Sprites::kRing));
    base->SetColor({1, 1, 1, 0.4f});
    // The stick's pictures let touches through, so the finger keeps reaching the movement area on
    // which the joystick sits.
    base->raycastTarget = false;
    // A child of the background, so wherever the background goes the knob goes with it.
    GameObject* handle = engine::ui::CreateUIObject("Handle", background);
    RectTransform::Of(handle)->SetSizeDelta({76, 76});
    auto* knob = handle->AddComponent<engine::ui::Image>();
    knob->SetSprite(Sprites::Get(Sprites::kKnob));
    knob->SetColor({1, 1, 1, 0.6f});
    knob->raycastTarget = false;
    stick->SetBackground(RectTransform::Of(background));
    stick->SetHandle(RectTransform::Of(handle));
    stick->SetDeadZone(0.05f);

    // Weapon buttons, around the fire button under the right thumb.
    auto fireDown = [](kx_TouchHelper& h, bool down) {
        // The flag follows the finger in both directions, while the click is reported on the press
        // alone. Both on-foot fire buttons share this.
        h.FireDown = down;
        if (down) h.OnFireClicked();
    };
    GameObject* fire = HoldButton(onFoot, "Fire", At(kBottomRight, -100, 200, 140), Round("FIRE", kFire, 18), fireDown, hub);
    // It lies inside the movement area, from x 32 to 128 and y 282 to 378. Being created later it
    // is drawn on top, so a touch there fires instead of steering. Its name must differ from the
    // right button's, as stored layouts are keyed by name.
    GameObject* fireLeft = HoldButton(onFoot, "Fire Left", At(kBottomLeft, 80, 330, 96), Round("FIRE", kFire, 15), fireDown, hub);
    GameObject* aim = TapButton(onFoot, "Aim", At(kBottomRight, -76, 330, 88), Round("AIM", kDark, 15),
                                [](kx_TouchHelper& h) { h.SetAim(); }, hub);
    GameObject* reload = TapButton(onFoot, "Reload", At(kBottomRight, -230, 175, 76), Round("RELOAD", kDark, 12),
                                   [](kx_TouchHelper& h) { h.OnReloadClicked(); }, hub);
    GameObject* grenade = TapButton(onFoot, "Grenade", At(kBottomRight, -230, 270, 68), Round("GRENADE", kDark, 10),
                                    [](kx_TouchHelper& h) { h.OnQuickGrenade(); }, hub);
    GameObject* melee = TapButton(onFoot, "Melee", At(kBottomRight, -320, 230, 68), Round("MELEE", kDark, 11),
                                  [](kx_TouchHelper& h) { h.OnQuickMelee(); }, hub);

    // Movement buttons along the bottom right.
    GameObject* jump = HoldButton(onFoot, "Jump", At(kBottomRight, -70, 70, 92), Round("JUMP", kDark, 15),
                                  [](kx_TouchHelper& h, bool down) {
                                      // A hold button that ignores the release: the jump comes as
                                      // the finger lands, not when it lifts.
                                      if (down) h.OnJumpClicked();
                                  }, hub);
    GameObject* crouch = TapButton(onFoot, "Crouch", At(kBottomRight, -170, 70, 76), Round("CROUCH", kDark, 11),
                                   [](kx_TouchHelper& h) { h.OnCrouchClicked(); }, hub);
    GameObject* prone = TapButton(onFoot, "Prone", At(kBottomRight, -260, 70, 68), Round("PRONE", kDark, 11),
                                  [](kx_TouchHelper& h) { h.OnProneClicked(); }, hub);
    // Tinted yellow while on and white while off by the hub: a ring over a dark disc.
    Look sprintLook = Round("", {1, 1, 1, 0.85f});
    // The ring is the control's own picture here, which is what the hub tints. A separate rim
    // would lie over it and keep its own colour.
    sprintLook.sprite = Sprites::kRing;
    sprintLook.rim = false;
    GameObject* sprint = TapButton(onFoot, "Sprint Lock", At(kBottomLeft, 80, 440, 64), sprintLook,
                                   [](kx_TouchHelper& h) { h.OnSprintLockClick(); }, hub);
    // Children are drawn over their parent, so the disc is kept smaller, 56 units in a control of
    // 64, and leaves 4 units of the ring clear on each side. It goes first among the children so
    // the caption lies over it.
    Decor(sprint, "Disc", {0.5f, 0.5f}, {0, 0}, {56, 56}, Sprites::kCircle, kDark)->transform()->SetAsFirstSibling();
    Caption(sprint, "SPRINT", 10);
    GameObject* jetpack = HoldButton(onFoot, "Jetpack", At(kBottomRight, -170, 380, 76), Round("JET", {0.95f, 0.55f, 0.1f, 0.5f}, 14),
                                     [](kx_TouchHelper& h, bool down) { h.OnJetPackPress(down); }, hub);
    // Starts hidden; the layers component receives it below as `jetpackIcon`. The fuel track and
    // bar are its children and so are hidden with it.
    jetpack->SetActive(false);
    Decor(jetpack, "Fuel Track", {0.5f, 0}, {0, -10}, {84, 8}, Sprites::kRoundedRect, {0, 0, 0, 0.4f});
    // Same place and size as the track but added after it, so the dark track shows where the bar
    // is not filled. The offset of -10 puts both just under the button's lower edge.
    hub->jetFillBar = Bar(jetpack, "Fuel", {0.5f, 0}, {0, -10}, {84, 8}, {1, 0.62f, 0.12f, 0.9f});
    hub->jetFillBar->SetFillAmount(1);
    // Belongs to the on-foot group, so it disappears with that group. It starts empty, unlike the
    // fuel bar.
    hub->reloadFillBar = Bar(onFoot, "Reload Bar", {0.5f, 0}, {0, 76}, {240, 6}, {1, 1, 1, 0.85f});
    hub->reloadFillBar->SetFillAmount(0);

    // Kits, chat, voice, pause, scoreboard, ping, inspection.
    GameObject* kit = TapButton(onFoot, "Kit", At(kBottomRight, -350, 70, 68), Round("KIT", {0.2f, 0.6f, 0.3f, 0.5f}, 13),
                                [](kx_TouchHelper& h) { h.OnKitClicked(); }, hub);
    // A child of the root and not of the on-foot group, so hiding that group leaves it in place.
    // The layers component is looked up at each tap and a missing one is ignored.
    GameObject* chat = TapButton(&root, "Chat", At(kTopLeft, 52, -135, 56), Round("CHAT", kDark, 11), [](kx_TouchHelper&) {
        if (auto* l = Vantor::Mobile::kx_MobileButtonLayers::Instance()) l->ChatController();
    }, hub);
    // One parent for both choices, so they can be shown or hidden together. It is stretched over
    // the canvas to keep the top left anchors on the screen's corner.
    GameObject* chatOptions = engine::ui::CreateUIObject("Chat Options", &root);
    RectTransform::Of(chatOptions)->SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(chatOptions)->SetSizeDelta({0, 0});
    TapButton(chatOptions, "Global Chat", At(kTopLeft, 125, -135, 64, 36), Pill("ALL"), [](kx_TouchHelper& h) { h.OnGlobalChat(); }, hub);
    TapButton(chatOptions, "Team Chat", At(kTopLeft, 200, -135, 64, 36), Pill("TEAM"), [](kx_TouchHelper& h) { h.OnTeamChat(); }, hub);
    chatOptions->SetActive(false);
    GameObject* talk = HoldButton(&root, "Push To Talk", At(kTopLeft, 276, -135, 56), Round("TALK", kDark, 11),
                                  [](kx_TouchHelper& h, bool down) { h.EnableMicro(down); }, hub);
    // The button goes to the hub here and to the layers component below, so both refer to the same
    // object.
    hub->PushToTalkButton = talk;
    TapButton(&root, "Pause", At(kTopRight, -52, -262, 56), Round("II", kDark, 18), [](kx_TouchHelper& h) { h.OnPauseClick(); }, hub);
    // The flag is true for as long as the finger stays down; nothing has to be tapped again to
    // clear it.
    HoldButton(&root, "Scoreboard", At(kTopRight, -130, -262, 68, 40), Pill("SCORE"),
               [](kx_TouchHelper& h, bool down) { h.OnScoreboard = down; }, hub);
    GameObject* ping = TapButton(onFoot, "Ping", At(kBottomRight, -410, 300, 60), Round("PING", kDark, 11),
                                 [](kx_TouchHelper& h) { h.OnMapPointClicked(); }, hub);
    GameObject* inspect = TapButton(onFoot, "Inspect", At(kBottomRight, -320, 320, 60), Round("CHECK", kDark, 10),
                                    [](kx_TouchHelper& h) { h.OnInspectionClick(); }, hub);
    // The camera view button, labelled with the view its press gives.
    Look viewLook = Pill("");
    // Made with Control directly, because its click goes to the switch on the same object and not
    // to the hub.
    GameObject* view = Control(&root, "View", kTopRight, {-215, -262}, {76, 40}, viewLook);
    auto* viewSwitch = view->AddComponent<Vantor::zt_CameraViewSwitch>();
    // The text starts empty and is left for the switch to write. The look's label is empty too, so
    // this is the button's one caption.
    viewSwitch->label = Caption(view, "", 12);
    engine::Ref<Vantor::zt_CameraViewSwitch> viewRef(viewSwitch);
    view->AddComponent<engine::ui::Button>()->onClick.AddListener([viewRef] {
        if (Vantor::zt_CameraViewSwitch* v = viewRef.get()) v->OnClick();
    });

    // In a vehicle: steer on the left, throttle and brake on the right, and the way out.
    HoldButton(vehicle, "Steer Left", At(kBottomLeft, 110, 130, 110), Round("LEFT", kDark, 14),
               [](kx_TouchHelper& h, bool down) { h.OnVehicleHorizontal(down ? -1.0f : 0.0f); }, hub);
    // Left and right drive one axis with -1 and 1, and letting go of either returns it to 0.
    HoldButton(vehicle, "Steer Right", At(kBottomLeft, 250, 130, 110), Round("RIGHT", kDark, 14),
               [](kx_TouchHelper& h, bool down) { h.OnVehicleHorizontal(down ? 1.0f : 0.0f); }, hub);
    HoldButton(vehicle, "Throttle", At(kBottomRight, -110, 190, 120), Round("GAS", kDark, 15),
               [](kx_TouchHelper& h, bool down) { h.OnVehicleVertical(down ? 1.0f : 0.0f); }, hub);
    // The brake is the negative side of the throttle's axis, not a separate input: 1 for gas, -1
    // for brake, 0 on release.
    HoldButton(vehicle, "Brake", At(kBottomRight, -250, 110, 100), Round("BRAKE", kDark, 13),
               [](kx_TouchHelper& h, bool down) { h.OnVehicleVertical(down ? -1.0f : 0.0f); }, hub);
    // The tank's cannon and its aim zoom.
    TapButton(vehicle, "Vehicle Fire", At(kBottomRight, -260, 265, 100), Round("FIRE", kFire, 15),
              [](kx_TouchHelper& h) { h.OnFireClicked(); }, hub);
    // Cannon and zoom use the same hub calls as the on-foot buttons. The cannon's is a tap, so it
    // reports a click without touching FireDown.
    TapButton(vehicle, "Vehicle Aim", At(kBottomRight, -380, 200, 76), Round("AIM", kDark, 13),
              [](kx_TouchHelper& h) { h.SetAim(); }, hub);
    TapButton(vehicle, "Exit Vehicle", At(kBottomRight, -110, 360, 84), Round("EXIT", kDark, 13), [](kx_TouchHelper&) {
        if (auto* ui = Vantor::Runtime::Vehicles::kx_VehicleUI::Instance()) ui->OnExitVehicleClick();
    }, hub);

    // Everything from here on hands over objects made above, so a new control has to be created
    // before this block and added to the fields that should govern it.
    layers->movementJoystick = move;
    layers->weaponButtons = {fire, fireLeft, aim, reload, grenade, melee};
    // Prone and Sprint Lock appear both in this list and in fields of their own further down, so
    // replacing either means changing both entries.
    layers->movementButtons = {jump, crouch, prone, sprint};
    // On foot comes first and vehicle second. The spectator group below holds the on-foot group
    // alone.
    layers->buttonGroups = {onFoot, vehicle};
    layers->spectatorGroup = {onFoot};
    layers->kitsButton = kit;
    layers->chatButton = chat;
    layers->chatOptions = chatOptions;
    layers->voiceButton = talk;
    layers->sprintLockButton = sprint;
    layers->jetpackIcon = jetpack;
    layers->weaponInspectionIcon = inspect;
    layers->proneIcon = prone;
    layers->pingIcon = ping;
    // The customizer was created before the controls, which would now be drawn over it; moving it
    // to the end puts it back on top.
    customizer->transform()->SetAsLastSibling();
}

}  // namespace

void RegisterTemplates() {
    // Stores the builder under the canvas's name. The root object is supplied to the builder, and
    // Build adds everything else to it.
    engine::Templates::Register(kControlsCanvas, [](GameObject& root) {
        RectTransform::Of(&root);
        Build(root);
    });
}

}  // namespace content::controls
