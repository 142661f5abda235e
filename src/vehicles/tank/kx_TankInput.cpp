/*
 * Turns keyboard, mouse or touch input into two stored axis values and into calls on the
 * controller, turret and cannon. OnUpdate samples the axes each frame off mobile, while touch
 * events write the same two fields through OnMobileDirection. OnFixedUpdate then hands whatever
 * was stored last to the controller. Both input routes share isAiming, which decides whether an
 * aim event starts or ends the zoom.
 */
#include "vehicles/tank/kx_TankInput.h"

#include "foundation/net/kx_UtilityHelper.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_TouchHelper.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/tank/kx_TankCannon.h"
#include "vehicles/tank/kx_TankController.h"
#include "vehicles/tank/kx_TankTurret.h"

namespace Vantor::Runtime::Vehicles {

void kx_TankInput::Start() {
    kx_Behaviour::Start();
    if (!tankCannon) tankCannon = GetComponent<kx_TankCannon>();
}

void kx_TankInput::OnEnable() {
    kx_Behaviour::OnEnable();
    // The handlers capture this and are registered under it, so OnDisable can remove them by the
    // same key. Left registered, they would go on steering and firing while the component is
    // disabled.
    kx_TouchHelper::OnVehicleDirection.Add(this, [this](engine::Vector2 direction) { OnMobileDirection(direction); });
    kx_TouchHelper::OnFireClick.Add(this, [this] { OnFireInput(); });
    kx_TouchHelper::onMobileButton.Add(this, [this](Mobile::FPSMobileButton button) { OnMobileButton(button); });
}

void kx_TankInput::OnDisable() {
    kx_TouchHelper::OnVehicleDirection.RemoveAll(this);
    kx_TouchHelper::OnFireClick.RemoveAll(this);
    kx_TouchHelper::onMobileButton.RemoveAll(this);
    // On mobile the axes change only when a direction event arrives, so an old value would still
    // drive the tank after the next enable.
    horizontal = vertical = 0;
    if (isAiming) StopAim();
    kx_Behaviour::OnDisable();
}

// isAiming is set before the camera and turret are looked up, so a missing one means aiming
// without zoom rather than a new attempt every frame.
void kx_TankInput::StartAim() {
    isAiming = true;
    kx_VehicleCamera* camera = kx_VehicleCamera::Instance();
    const kx_TankTurret* turret = tankTurret.get();
    if (!camera || !turret) return;
    ZoomTransition zoom;
    zoom.TargetZoom = turret->aimZoom;
    zoom.TransitionDuration = turret->transitionDuration;
    zoom.Curve = turret->aimTransitionCurve;
    camera->SetZoom(zoom);
}

void kx_TankInput::StopAim() {
    isAiming = false;
    if (kx_VehicleCamera* camera = kx_VehicleCamera::Instance(); camera && camera->isActiveAndEnabled())
        camera->ResetZoom(0.5f);
}

void kx_TankInput::OnUpdate() {
    if (kx_UtilityHelper::isMobile) return;
    vertical = kx_GameInput::Vertical();
    horizontal = kx_GameInput::Horizontal();
    if (kx_GameInput::Fire(GameInputType::Down)) OnFireInput();
    if (kx_GameInput::ChangeView(GameInputType::Down))
        if (kx_TankTurret* turret = tankTurret.get()) turret->SwitchCameraView();
    // Comparing the held state with isAiming turns it into edges: StartAim runs once on the press
    // and StopAim once on the release.
    if (kx_GameInput::Aim(GameInputType::Hold)) {
        if (!isAiming) StartAim();
    } else if (isAiming) {
        StopAim();
    }
}

void kx_TankInput::OnFixedUpdate() {
    if (kx_TankController* controller = tankController.get()) controller->Move(vertical, horizontal);
}

// The last result is fed back into Accelerate, so the value builds up from call to call and an
// extra call advances it an extra step. With realWheels, or without a controller, the raw axis is
// returned.
float kx_TankInput::YAxisAcceleration() {
    const kx_TankController* controller = tankController.get();
    if (!controller) return vertical;
    if (controller->realWheels) return vertical;
    yAxisAcceleration = controller->Accelerate(yAxisAcceleration, vertical, controller->yAxisAccelerationStep,
                                               controller->yAxisInertion, false);
    return yAxisAcceleration;
}

float kx_TankInput::XAxisAcceleration() {
    const kx_TankController* controller = tankController.get();
    if (!controller) return horizontal;
    if (controller->realWheels) return horizontal;
    xAxisAcceleration = controller->Accelerate(xAxisAcceleration, horizontal, controller->xAxisAccelerationStep,
                                               controller->xAxisInertion, true);
    return xAxisAcceleration;
}

void kx_TankInput::OnFireInput() {
    if (kx_TankCannon* cannon = tankCannon.get()) cannon->TryToFire();
}

// Touch aiming is a toggle: one press starts it and the next ends it.
void kx_TankInput::OnMobileButton(Mobile::FPSMobileButton button) {
    if (button != Mobile::FPSMobileButton::Aim) return;
    if (!isAiming)
        StartAim();
    else
        StopAim();
}

void kx_TankInput::OnMobileDirection(engine::Vector2 direction) {
    horizontal = direction.x;
    vertical = direction.y;
}

}  // namespace Vantor::Runtime::Vehicles
