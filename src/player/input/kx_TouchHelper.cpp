/*
 * Turns taps on the on-screen controls into events and picks the finger that steers the look. The
 * button handlers raise a static event for the action, and many also raise onMobileButton with a
 * code, so listeners can follow one control or the whole set. Awake subscribes to spawn, death,
 * pause and round end, and those callbacks show or hide the canvas and reset held state such as
 * aim, sprint lock and vehicle input. GetUsableTouch works by polling instead: it reads the
 * current touches, drops the fingers listed in ActiveIgnoreTouches and remembers its choice in
 * m_Touch between calls.
 */
#include "player/input/kx_TouchHelper.h"

#include "foundation/net/kx_UtilityHelper.h"

#include <algorithm>

#include "foundation/config/ModeRules.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/SceneSingleton.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "match/chat/kx_RoomChatBase.h"
#include "match/flow/kx_GameManager.h"
#include "player/kx_PlayerReferences.h"
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/net/NetworkService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "player/input/kx_MobileButtonLayers.h"

namespace Vantor {

using Mobile::FPSMobileButton;

// Finger id chosen by the last GetUsableTouch call, kept so that the look stays with one finger;
// -1 means none.
thread_local int kx_TouchHelper::m_Touch = -1;
thread_local std::vector<int> kx_TouchHelper::m_Touches;

// The events are static but thread_local, so a subscription made on one thread is not reached by a
// Raise on another. Subscribe on the thread that runs the controls.
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnFireClick{"OnFireClick"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnReload{"OnReload"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnInspection{"OnInspection"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnCrouch{"OnCrouch"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnProne{"OnProne"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnJump{"OnJump"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnKit{"OnKit"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnPause{"OnPause"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnGrenade{"OnGrenade"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnMelee{"OnMelee"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnSprintLock{"OnSprintLock"};
thread_local kx_TouchHelper::ButtonEvent kx_TouchHelper::OnMapPoint{"OnMapPoint"};
thread_local kx_Event<engine::Vector2> kx_TouchHelper::OnVehicleDirection{"OnVehicleDirection"};
thread_local kx_Event<bool> kx_TouchHelper::JetPackController{"JetPackController"};
thread_local kx_TouchHelper::BoolEvent kx_TouchHelper::OnTransmit{"OnTransmit"};
thread_local kx_Event<FPSMobileButton> kx_TouchHelper::onMobileButton{"onMobileButton"};

namespace {
thread_local engine::Ref<kx_TouchHelper> t_instance;

// The action's own event goes first, so its listeners have already run when onMobileButton
// announces the code.
void Raise(kx_TouchHelper::ButtonEvent& event, FPSMobileButton code) {
    event.Raise();
    kx_TouchHelper::onMobileButton.Raise(code);
}
}  // namespace

kx_TouchHelper* kx_TouchHelper::Instance() { return FindCachedInScene(t_instance); }

// The returned reference is to the shared m_Touches list, which the next call overwrites. Copy it
// to keep or change the ids, as GetUsableTouch does.
const std::vector<int>& kx_TouchHelper::GetValuesFromTouches(const std::vector<engine::Touch>& touches) {
    m_Touches.clear();
    for (const engine::Touch& t : touches) m_Touches.push_back(t.fingerId);
    return m_Touches;
}

// Example: fingers 3 and 5 are down and 3 is in ActiveIgnoreTouches, so 5 is returned and stored.
// If 3 is then released by its control, 5 is still returned, because the remembered finger wins
// over list order. Once 5 lifts, the choice falls to 3.
int kx_TouchHelper::GetUsableTouch() {
    if (engine::Input::touchCount() == 0) {
        // Nothing on the screen (every frame of a desktop or headless run): no finger
        // claims anything, without copying the empty lists.
        m_Touches.clear();
        if (kx_TouchHelper* helper = Instance()) helper->ActiveIgnoreTouches.clear();
        m_Touch = -1;
        return -1;
    }
    const std::vector<engine::Touch> touches = engine::Input::touches();
    // A copy, because ids is narrowed to the free fingers below while m_Touches keeps the full
    // list.
    std::vector<int> ids = GetValuesFromTouches(touches);
    kx_TouchHelper* helper = Instance();
    // A finger that is no longer on the screen claims nothing, even when its
    // control never heard it lift.
    if (helper)
        std::erase_if(helper->ActiveIgnoreTouches,
                      [&](int id) { return std::find(ids.begin(), ids.end(), id) == ids.end(); });
    if (touches.empty()) {
        m_Touch = -1;
        return -1;
    }
    if (helper) {
        std::vector<int> free;
        // Keeps the order of the touches and drops repeated ids, so front() below is the earliest
        // unclaimed finger in the list. Without a helper this filter is skipped and every finger
        // counts as free.
        for (int id : ids)
            if (std::find(helper->ActiveIgnoreTouches.begin(), helper->ActiveIgnoreTouches.end(), id) ==
                    helper->ActiveIgnoreTouches.end() &&
                std::find(free.begin(), free.end(), id) == free.end())
                free.push_back(id);
        ids = std::move(free);
    }
    if (ids.empty()) {
        m_Touch = -1;
        return -1;
    }
    // m_Touch changes only when its finger has lifted or been claimed; otherwise a second finger
    // landing would make the look jump to it.
    if (std::find(ids.begin(), ids.end(), m_Touch) == ids.end()) m_Touch = ids.front();
    return m_Touch;
}

// The canvas is looked up on the parent object before SetCanvasEnabled(false), which can hide only
// a canvas already stored in m_Canvas. The controls then stay hidden until the spawn event, an
// unpause or EnableControlCanvas shows them.
void kx_TouchHelper::Awake() {
    ActiveIgnoreTouches.clear();
    if (engine::Transform* parent = transform()->parent())
        m_Canvas = parent->gameObject()->GetComponent<engine::ui::Canvas>();
    kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalSpawn(); });
    kx_EventHandler::onRoundEnd.Add(this, [this] { OnRoundEnd(); });
    kx_EventHandler::onGamePause.Add(this, [this](bool paused) { OnGamePause(paused); });
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { OnLocalDeath(); });
    SetCanvasEnabled(false);
    // The voice setting is read only when the game data is cached or the room is offline;
    // otherwise the button keeps its present state. If the data instance is null, the button is
    // hidden.
    if (kx_GameData::isDataCached() || kx_RoomNetwork::OfflineMode()) {
        kx_GameData* data = kx_GameData::Instance();
        OnPushToTalkChange(data && data->UseVoiceChat);
    }
}

// The callbacks added in Awake capture this, so they are removed before the object goes.
void kx_TouchHelper::OnDestroy() { kx_EventHandler::RemoveAll(this); }

void kx_TouchHelper::SetCanvasEnabled(bool enabled) {
    // A desktop run plays with keys, mouse and gamepad: the on-screen controls are neither drawn nor take
    // clicks there (a click where the fire button would be is a shot, not a tap).
    if (engine::ui::Canvas* canvas = m_Canvas.get()) canvas->SetEnabled(enabled && kx_UtilityHelper::isMobile);
    // A hidden control never hears its finger lift.
    if (!enabled) ActiveIgnoreTouches.clear();
}

// False also when no canvas was found. On a desktop run it stays false after EnableControlCanvas,
// since SetCanvasEnabled requires isMobile.
bool kx_TouchHelper::isCanvasEnabled() const {
    const engine::ui::Canvas* canvas = m_Canvas.get();
    return canvas && canvas->enabled();
}

void kx_TouchHelper::EnableControlCanvas() { SetCanvasEnabled(true); }
void kx_TouchHelper::DisableControlCanvas() { SetCanvasEnabled(false); }

// The zero is raised as well as stored, because listeners get the direction through the event and
// would otherwise hold the last one.
void kx_TouchHelper::StopVehicle() {
    VehicleInput = engine::Vector2::zero();
    OnVehicleDirection.Raise(VehicleInput);
}

// The canvas and aim are reset before the layers lookup, so a scene without button layers still
// gets its controls.
void kx_TouchHelper::OnLocalSpawn() {
    SetCanvasEnabled(true);
    isAim = false;
    Mobile::kx_MobileButtonLayers* layers = Mobile::kx_MobileButtonLayers::Instance();
    if (!layers) return;
    layers->SetActiveButtonGroup(0);
    try {
        bool firstPerson = false;
        bool tutorial = false;
        if (auto room = engine::net::Network().CurrentRoom()) {
            // A missing property, or one that does not hold a string, leaves firstPerson false and
            // so the inspection icon off.
            const engine::net::NetValue* view = room->customProperties().Find(PropertiesKeys::CameraViewMode);
            const std::string* text = view ? view->Get<std::string>() : nullptr;
            firstPerson = text && *text == kx_GameTexts::FPP;
            // GetGameMode takes a RoomInfo, so one is built here with just the custom properties
            // filled in.
            engine::net::RoomInfo info;
            info.customProperties = room->customProperties();
            tutorial = RulesOf(kx_Extensions::GetGameMode(info)).guidedControls;
        }
        const kx_RuntimeSettingsProfile* settings = kx_Vantor::Settings();
        const bool inspection = settings && settings->GetBool("Enable Weapon Inspection", false);
        layers->EnableInspectionIcon(firstPerson && !tutorial && inspection);
    } catch (...) {
        // The icon only decorates the controls; a failure leaves it as it was.
    }
}

void kx_TouchHelper::OnLocalDeath() {
    if (Mobile::kx_MobileButtonLayers* layers = Mobile::kx_MobileButtonLayers::Instance())
        layers->EnableJetpackIcon(false);
    StopVehicle();
    // OnSprintLockClick is a toggle, so it is called only while the lock is on. That turns it off,
    // restores the white button and tells the listeners.
    if (isSprinLock) OnSprintLockClick();
}

// The vehicle input is zeroed on resuming as well as on pausing, so a stick held when the canvas
// went away does not keep steering.
void kx_TouchHelper::OnGamePause(bool paused) {
    SetCanvasEnabled(!paused);
    StopVehicle();
}

void kx_TouchHelper::OnRoundEnd() {
    engine::Debug::Log("OnRoundEnd");
    SetCanvasEnabled(false);
}

void kx_TouchHelper::OnFireClicked() { Raise(OnFireClick, FPSMobileButton::Fire); }
void kx_TouchHelper::OnReloadClicked() { Raise(OnReload, FPSMobileButton::Reload); }
void kx_TouchHelper::OnCrouchClicked() { Raise(OnCrouch, FPSMobileButton::Crouch); }
void kx_TouchHelper::OnProneClicked() { Raise(OnProne, FPSMobileButton::Prone); }
void kx_TouchHelper::OnJumpClicked() { Raise(OnJump, FPSMobileButton::Jump); }
void kx_TouchHelper::OnKitClicked() { Raise(OnKit, FPSMobileButton::Kit); }
void kx_TouchHelper::OnPauseClick() { Raise(OnPause, FPSMobileButton::Pause); }
// Grenade, melee and map point raise their own event alone; onMobileButton listeners do not hear
// them.
void kx_TouchHelper::OnQuickGrenade() { OnGrenade.Raise(); }
void kx_TouchHelper::OnQuickMelee() { OnMelee.Raise(); }
void kx_TouchHelper::OnMapPointClicked() { OnMapPoint.Raise(); }

void kx_TouchHelper::OnInspectionClick() {
    engine::Debug::Log("OnInspectionClick");
    OnInspection.Raise();
}

// The flag flips before the event, which carries no value, so a listener reading isSprinLock sees
// the new state. The tint is yellow while locked and white otherwise; a missing layer, button or
// image skips the tint but not the event.
void kx_TouchHelper::OnSprintLockClick() {
    isSprinLock = !isSprinLock;
    if (Mobile::kx_MobileButtonLayers* layers = Mobile::kx_MobileButtonLayers::Instance())
        if (engine::GameObject* button = layers->sprintLockButton.get())
            if (auto* image = button->GetComponent<engine::ui::Image>())
                image->SetColor(isSprinLock ? engine::Color{1, 235 / 255.0f, 4 / 255.0f, 1} : engine::Color::white());
    OnSprintLock.Raise();
}

void kx_TouchHelper::OnJetPackPress(bool pressed) { JetPackController.Raise(pressed); }

// The voice code is raised both when transmitting starts and when it stops; only OnTransmit
// carries which.
void kx_TouchHelper::EnableMicro(bool on) {
    OnTransmit.Raise(on);
    onMobileButton.Raise(FPSMobileButton::Voice);
}

// The axes arrive separately and VehicleInput keeps the other one. With y at 1, a horizontal value
// of -0.5 raises (-0.5, 1).
void kx_TouchHelper::OnVehicleHorizontal(float value) {
    VehicleInput.x = value;
    OnVehicleDirection.Raise(VehicleInput);
}

void kx_TouchHelper::OnVehicleVertical(float value) {
    VehicleInput.y = value;
    OnVehicleDirection.Raise(VehicleInput);
}

// The chat code is raised even when the scene has no chat; the global and team variants do the
// same.
void kx_TouchHelper::OnChat() {
    if (kx_RoomChatBase* chat = kx_RoomChatBase::Instance()) chat->OnSubmit();
    onMobileButton.Raise(FPSMobileButton::Chat);
}
void kx_TouchHelper::OnViewSwitch() {
    kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences();
    kx_PlayerCameraSwitcher* switcher = hub ? hub->GetComponent<kx_PlayerCameraSwitcher>() : nullptr;
    if (switcher && switcher->CanSwitchManually()) switcher->SwitchView();
}

void kx_TouchHelper::OnGlobalChat() {
    if (kx_RoomChatBase* chat = kx_RoomChatBase::Instance()) chat->OnGlobalSubmit();
    onMobileButton.Raise(FPSMobileButton::Chat);
}

void kx_TouchHelper::OnTeamChat() {
    if (kx_RoomChatBase* chat = kx_RoomChatBase::Instance()) chat->OnTeamSubmit();
    onMobileButton.Raise(FPSMobileButton::Chat);
}

// Sets the state it is given, while SetAim flips it. The event carries only the code, so the new
// state is read from isAim, which is written first.
void kx_TouchHelper::OnAim(bool aim) {
    isAim = aim;
    onMobileButton.Raise(FPSMobileButton::Aim);
}

void kx_TouchHelper::SetAim() {
    isAim = !isAim;
    onMobileButton.Raise(FPSMobileButton::Aim);
}

void kx_TouchHelper::OnAimFireClicked(bool aim) {
    try {
        const kx_GameManager* game = kx_GameManager::Instance();
        const kx_PlayerReferences* player = game ? game->LocalPlayerReferences.get() : nullptr;
        const kx_GunManager* guns = player ? player->gunManager.get() : nullptr;
        const kx_Gun* gun = guns ? guns->GetCurrentWeapon() : nullptr;
        // With no gun, or one of a type not listed below, isAim keeps its value and nothing is
        // raised.
        if (!gun) return;
        switch (gun->Type()) {
            case GunType::Machinegun:
            case GunType::Burst:
            case GunType::Launcher:
            case GunType::Aid: break;
            default: return;
        }
        isAim = aim;
        // Only taking aim is announced; letting go clears isAim silently.
        if (isAim) onMobileButton.Raise(FPSMobileButton::Aim);
    } catch (...) {
        // The local player is going: nothing to aim with.
    }
}

void kx_TouchHelper::OnPushToTalkChange(bool show) {
    if (engine::GameObject* button = PushToTalkButton.get()) button->SetActive(show);
}

}  // namespace Vantor
