#include "content/controls/ControlsCanvas.h"

#include <functional>
#include <string>

#include "content/settings/LayoutCustomizerContent.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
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

using engine::GameObject;
using engine::Vector2;
using engine::ui::EventTriggerType;
using engine::ui::RectTransform;
using Vantor::kx_TouchHelper;

namespace {

// A claimed control: an image (invisible when `alpha` is 0) under which the
// look never sees the finger. Positions are pixels from the canvas centre.
GameObject* Control(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, float alpha = 1) {
    GameObject* go = engine::ui::CreateUIObject(name, parent);
    auto* rt = RectTransform::Of(go);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    auto* image = go->AddComponent<engine::ui::Image>();
    image->SetColor({1, 1, 1, alpha});
    go->AddComponent<Vantor::kx_TouchBloquer>();
    // The player may move, resize and fade it; its name is its key in the stored layout.
    go->AddComponent<Vantor::Addon::LayoutCustomizer::kx_ModifiableLayout>(name);
    return go;
}

// A button that calls `click` when tapped.
GameObject* TapButton(GameObject* parent, const std::string& name, Vector2 pos, std::function<void(kx_TouchHelper&)> click,
                      kx_TouchHelper* hub) {
    GameObject* go = Control(parent, name, pos, {140, 140});
    engine::Ref<kx_TouchHelper> ref(hub);
    go->AddComponent<engine::ui::Button>()->onClick.AddListener([ref, click] {
        if (kx_TouchHelper* h = ref.get()) click(*h);
    });
    return go;
}

// A button that reports its press and its release.
GameObject* HoldButton(GameObject* parent, const std::string& name, Vector2 pos,
                       std::function<void(kx_TouchHelper&, bool)> press, kx_TouchHelper* hub) {
    GameObject* go = Control(parent, name, pos, {140, 140});
    engine::Ref<kx_TouchHelper> ref(hub);
    auto* trigger = go->AddComponent<engine::ui::EventTrigger>();
    trigger->Add(EventTriggerType::PointerDown, [ref, press](engine::ui::BaseEventData&) {
        if (kx_TouchHelper* h = ref.get()) press(*h, true);
    });
    trigger->Add(EventTriggerType::PointerUp, [ref, press](engine::ui::BaseEventData&) {
        if (kx_TouchHelper* h = ref.get()) press(*h, false);
    });
    return go;
}

engine::ui::Image* Bar(GameObject* parent, const std::string& name, Vector2 pos) {
    GameObject* go = engine::ui::CreateUIObject(name, parent);
    RectTransform::Of(go)->SetSizeDelta({160, 16});
    RectTransform::Of(go)->SetAnchoredPosition(pos);
    auto* image = go->AddComponent<engine::ui::Image>();
    image->type = engine::ui::Image::Type::Filled;
    image->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    image->raycastTarget = false;
    return image;
}

void Build(GameObject& root) {
    auto* rootRect = RectTransform::Of(&root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    root.AddComponent<engine::ui::Canvas>();
    root.AddComponent<engine::ui::GraphicRaycaster>();
    root.AddComponent<Vantor::kx_TouchPad>();
    auto* hub = engine::ui::CreateUIObject("Touch Helper", &root)->AddComponent<kx_TouchHelper>();
    auto* layers = root.AddComponent<Vantor::Mobile::kx_MobileButtonLayers>();
    // First, so the controls find it when they are enabled; drawn last (over them).
    content::settings::AddLayoutCustomizer(&root);
    GameObject* customizer = root.transform()->GetChild(root.transform()->childCount() - 1)->gameObject();

    GameObject* onFoot = engine::ui::CreateUIObject("On Foot", &root);
    GameObject* vehicle = engine::ui::CreateUIObject("In Vehicle", &root);
    for (GameObject* g : {onFoot, vehicle}) {
        RectTransform::Of(g)->SetAnchors({0, 0}, {1, 1});
        RectTransform::Of(g)->SetSizeDelta({0, 0});
    }
    vehicle->SetActive(false);

    // Movement: an invisible floating stick over the left part of the screen.
    GameObject* move = Control(onFoot, "Movement Area", {-560, -190}, {800, 700}, 0);
    auto* stick = move->AddComponent<Vantor::KorvaneJoystick>();
    GameObject* background = engine::ui::CreateUIObject("Background", move);
    RectTransform::Of(background)->SetSizeDelta({260, 260});
    background->AddComponent<engine::ui::Image>()->raycastTarget = false;
    GameObject* handle = engine::ui::CreateUIObject("Handle", background);
    RectTransform::Of(handle)->SetSizeDelta({110, 110});
    handle->AddComponent<engine::ui::Image>()->raycastTarget = false;
    stick->SetBackground(RectTransform::Of(background));
    stick->SetHandle(RectTransform::Of(handle));
    stick->SetDeadZone(0.05f);

    // Weapon buttons.
    GameObject* fire = HoldButton(onFoot, "Fire", {780, -160}, [](kx_TouchHelper& h, bool down) {
        h.FireDown = down;
        if (down) h.OnFireClicked();
    }, hub);
    GameObject* fireLeft = HoldButton(onFoot, "Fire Left", {-780, 160}, [](kx_TouchHelper& h, bool down) {
        h.FireDown = down;
        if (down) h.OnFireClicked();
    }, hub);
    GameObject* aim = TapButton(onFoot, "Aim", {820, 40}, [](kx_TouchHelper& h) { h.SetAim(); }, hub);
    GameObject* reload = TapButton(onFoot, "Reload", {620, -60}, [](kx_TouchHelper& h) { h.OnReloadClicked(); }, hub);
    GameObject* grenade = TapButton(onFoot, "Grenade", {620, 120}, [](kx_TouchHelper& h) { h.OnQuickGrenade(); }, hub);
    GameObject* melee = TapButton(onFoot, "Melee", {460, 120}, [](kx_TouchHelper& h) { h.OnQuickMelee(); }, hub);

    // Movement buttons.
    GameObject* jump = HoldButton(onFoot, "Jump", {820, -360}, [](kx_TouchHelper& h, bool down) {
        if (down) h.OnJumpClicked();
    }, hub);
    GameObject* crouch = TapButton(onFoot, "Crouch", {640, -400}, [](kx_TouchHelper& h) { h.OnCrouchClicked(); }, hub);
    GameObject* prone = TapButton(onFoot, "Prone", {480, -420}, [](kx_TouchHelper& h) { h.OnProneClicked(); }, hub);
    GameObject* sprint = TapButton(onFoot, "Sprint Lock", {-560, 200}, [](kx_TouchHelper& h) { h.OnSprintLockClick(); }, hub);
    GameObject* jetpack = HoldButton(onFoot, "Jetpack", {820, -200 + 420}, [](kx_TouchHelper& h, bool down) {
        h.OnJetPackPress(down);
    }, hub);
    jetpack->SetActive(false);
    hub->jetFillBar = Bar(jetpack, "Fuel", {0, -90});
    hub->jetFillBar->SetFillAmount(1);
    hub->reloadFillBar = Bar(onFoot, "Reload Bar", {0, -120});
    hub->reloadFillBar->SetFillAmount(0);

    // Kits, chat, voice, pause, scoreboard, ping, inspection.
    GameObject* kit = TapButton(onFoot, "Kit", {300, -420}, [](kx_TouchHelper& h) { h.OnKitClicked(); }, hub);
    GameObject* chat = TapButton(&root, "Chat", {-860, 470}, [](kx_TouchHelper&) {
        if (auto* l = Vantor::Mobile::kx_MobileButtonLayers::Instance()) l->ChatController();
    }, hub);
    GameObject* chatOptions = engine::ui::CreateUIObject("Chat Options", &root);
    TapButton(chatOptions, "Global Chat", {-700, 470}, [](kx_TouchHelper& h) { h.OnGlobalChat(); }, hub);
    TapButton(chatOptions, "Team Chat", {-540, 470}, [](kx_TouchHelper& h) { h.OnTeamChat(); }, hub);
    chatOptions->SetActive(false);
    GameObject* talk = HoldButton(&root, "Push To Talk", {-380, 470}, [](kx_TouchHelper& h, bool down) {
        h.EnableMicro(down);
    }, hub);
    hub->PushToTalkButton = talk;
    TapButton(&root, "Pause", {880, 480}, [](kx_TouchHelper& h) { h.OnPauseClick(); }, hub);
    HoldButton(&root, "Scoreboard", {720, 480}, [](kx_TouchHelper& h, bool down) { h.OnScoreboard = down; }, hub);
    GameObject* ping = TapButton(onFoot, "Ping", {300, 300}, [](kx_TouchHelper& h) { h.OnMapPointClicked(); }, hub);
    GameObject* inspect = TapButton(onFoot, "Inspect", {460, 300}, [](kx_TouchHelper& h) { h.OnInspectionClick(); }, hub);
    // The camera view button, labelled with the view its press gives.
    GameObject* view = Control(&root, "View", {560, 480}, {140, 100});
    auto* viewSwitch = view->AddComponent<Vantor::zt_CameraViewSwitch>();
    GameObject* viewLabel = engine::ui::CreateUIObject("Text", view);
    RectTransform::Of(viewLabel)->SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(viewLabel)->SetSizeDelta({0, 0});
    viewSwitch->label = viewLabel->AddComponent<engine::ui::Text>();
    engine::Ref<Vantor::zt_CameraViewSwitch> viewRef(viewSwitch);
    view->AddComponent<engine::ui::Button>()->onClick.AddListener([viewRef] {
        if (Vantor::zt_CameraViewSwitch* v = viewRef.get()) v->OnClick();
    });

    layers->movementJoystick = move;
    layers->weaponButtons = {fire, fireLeft, aim, reload, grenade, melee};
    layers->movementButtons = {jump, crouch, prone, sprint};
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
    customizer->transform()->SetAsLastSibling();
}

}  // namespace

void RegisterTemplates() {
    engine::Templates::Register(kControlsCanvas, [](GameObject& root) {
        RectTransform::Of(&root);
        Build(root);
    });
}

}  // namespace content::controls
