#pragma once
// The hub of the on-screen controls: the buttons' handlers, the events
// gameplay components subscribe to (each subscription is tied to its owner,
// so a destroyed subscriber is never called), the fingers the look must
// ignore, and the controls canvas, shown while the local player is alive and
// the game runs. A scene singleton on the controls canvas.

#include <vector>

#include "foundation/events/kx_Event.h"
#include "platform/core/Behaviour.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "player/input/FPSMobileButton.h"

namespace engine::ui {
class Canvas;
class Image;
}  // namespace engine::ui

namespace Vantor {

class kx_TouchHelper : public engine::Behaviour {
public:
    using ButtonEvent = kx_Event<>;
    using BoolEvent = kx_Event<bool>;

    engine::Ref<engine::GameObject> PushToTalkButton;
    bool FireDown = false;
    bool OnScoreboard = false;
    bool isAim = false;
    bool isSprinLock = false;
    engine::Ref<engine::ui::Canvas> m_Canvas;
    engine::Ref<engine::ui::Image> jetFillBar;
    engine::Ref<engine::ui::Image> reloadFillBar;
    engine::Vector2 VehicleInput;
    std::vector<int> ActiveIgnoreTouches;

    static thread_local int m_Touch;
    static thread_local std::vector<int> m_Touches;

    static thread_local ButtonEvent OnFireClick;
    static thread_local ButtonEvent OnReload;
    static thread_local ButtonEvent OnInspection;
    static thread_local ButtonEvent OnCrouch;
    static thread_local ButtonEvent OnProne;
    static thread_local ButtonEvent OnJump;
    static thread_local ButtonEvent OnKit;
    static thread_local ButtonEvent OnPause;
    static thread_local ButtonEvent OnGrenade;
    static thread_local ButtonEvent OnMelee;
    static thread_local ButtonEvent OnSprintLock;
    static thread_local ButtonEvent OnMapPoint;
    static thread_local kx_Event<engine::Vector2> OnVehicleDirection;
    static thread_local kx_Event<bool> JetPackController;
    static thread_local BoolEvent OnTransmit;
    static thread_local kx_Event<Mobile::FPSMobileButton> onMobileButton;

    // The scene's controls (found by search and cached), or null.
    static kx_TouchHelper* Instance();
    // The finger the look follows: the one it followed while it stays down
    // and unclaimed, else the first free finger; -1 when none.
    static int GetUsableTouch();
    // The finger ids of the touches, in the reused list.
    static const std::vector<int>& GetValuesFromTouches(const std::vector<engine::Touch>& touches);

    void Awake() override;
    void OnDestroy() override;

    // Shows the controls canvas.
    void EnableControlCanvas();
    // Hides it; fingers claimed by controls are let go with it.
    void DisableControlCanvas();
    bool isCanvasEnabled() const;

    // Button handlers.
    void OnFireClicked();
    void OnReloadClicked();
    void OnCrouchClicked();
    void OnProneClicked();
    void OnJumpClicked();
    void OnKitClicked();
    void OnPauseClick();
    void OnQuickGrenade();
    void OnQuickMelee();
    void OnInspectionClick();
    void OnMapPointClicked();
    void OnSprintLockClick();
    void OnJetPackPress(bool pressed);
    void EnableMicro(bool on);
    void OnVehicleHorizontal(float value);
    void OnVehicleVertical(float value);
    void OnChat();
    // The local player's camera switcher changes view (when it may).
    void OnViewSwitch();
    void OnGlobalChat();
    void OnTeamChat();
    void OnAim(bool aim);
    void SetAim();
    // Aims only with guns that fire while held (machine guns, bursts,
    // launchers, aid guns); nothing without a local player.
    void OnAimFireClicked(bool aim);
    void OnPushToTalkChange(bool show);

private:
    void OnLocalSpawn();
    void OnLocalDeath();
    void OnGamePause(bool paused);
    void OnRoundEnd();
    void SetCanvasEnabled(bool enabled);
    void StopVehicle();
};

}  // namespace Vantor
