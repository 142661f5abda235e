/*
 * Adds look input to its own copies of the turret and cannon angles and writes them to the pivots
 * every frame. OnEnable must fill those copies before Look uses them, and it also registers the
 * camera with the vehicle camera, which OnDisable undoes. Zooming runs beside this as a named
 * coroutine on the field of view, with ResetZoom going through SetZoom to return to the value read
 * in Awake.
 */
#include "vehicles/tank/kx_TankInteriorCamera.h"

#include <algorithm>

#include "foundation/pool/kx_MathUtility.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "player/input/kx_GameInput.h"
#include "vehicles/tank/kx_TankTurret.h"

namespace Vantor::Runtime::Vehicles {

void kx_TankInteriorCamera::Awake() {
    if (!tankTurret) tankTurret = GetComponentInParent<kx_TankTurret>(true);
    // Read before a zoom can change it, since ResetZoom uses it as its target.
    if (const engine::Camera* camera = cameraReference.get()) defaultFov = camera->fieldOfView;
}

void kx_TankInteriorCamera::OnEnable() {
    if (kx_VehicleCamera* vehicleCamera = kx_VehicleCamera::Instance())
        vehicleCamera->SetCurrentVehicleCamera(cameraReference.get());
    if (engine::Camera* camera = cameraReference.get(); camera && camera->isActiveAndEnabled())
        engine::Camera::SetupCurrent(camera);
    // The turret's own aiming may have moved the pivots while this camera was off. Without a fresh
    // copy the first Look would snap them back to old angles.
    if (const kx_TankTurret* turret = tankTurret.get()) {
        if (const engine::Transform* pivot = turret->cannonPivot.get()) cannonRotation = pivot->localEulerAngles();
        if (const engine::Transform* pivot = turret->turretPivot.get()) turretRotation = pivot->localEulerAngles();
    }
}

void kx_TankInteriorCamera::OnDisable() {
    if (kx_VehicleCamera* vehicleCamera = kx_VehicleCamera::Instance()) vehicleCamera->SetCurrentVehicleCamera(nullptr);
}

void kx_TankInteriorCamera::SetActive(bool active) { gameObject()->SetActive(active); }

bool kx_TankInteriorCamera::IsActive() const { return gameObject()->activeInHierarchy(); }

void kx_TankInteriorCamera::Update() { Look(kx_GameInput::MouseX(), kx_GameInput::MouseY()); }

void kx_TankInteriorCamera::Look(float mouseX, float mouseY) {
    const kx_TankTurret* turret = tankTurret.get();
    if (!turret) return;
    engine::Transform* turretPivot = turret->turretPivot.get();
    engine::Transform* cannonPivot = turret->cannonPivot.get();
    if (turret->upAxis == kx_TankTurret::UpAxis::ZIsUp)
        turretRotation.z += mouseX * yawSensitivity;
    else
        turretRotation.y += mouseX * yawSensitivity;
    cannonRotation.x -= mouseY * pitchSensitivity;
    const float turretZ = turretPivot ? turretPivot->localEulerAngles().z : 0.0f;
    const float m = pitchClampAngleModifier.length() > 0 ? pitchClampAngleModifier.Evaluate(turretZ) : 0.0f;
    // The angle is wrapped first so that whole turns do not count against the limits. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp requires: with
    // 10 to 40 and m = 35 the bound would be 5 and becomes 10.
    cannonRotation.x = std::clamp(kx_MathUtility::WrapAngle(cannonRotation.x), pitchClamp.x,
                                  std::max(pitchClamp.x, pitchClamp.y - m));
    if (turretPivot) turretPivot->SetLocalEulerAngles(turretRotation);
    if (cannonPivot) cannonPivot->SetLocalEulerAngles(cannonRotation);
}

void kx_TankInteriorCamera::SetZoom(const ZoomTransition& zoom) {
    // A running zoom is stopped first, or two coroutines would write the field of view in turn.
    StopCoroutine("DoZoomTransition");
    if (gameObject()->activeInHierarchy()) StartCoroutine(DoZoomTransition(zoom), "DoZoomTransition");
}

void kx_TankInteriorCamera::ResetZoom(float duration) {
    ZoomTransition zoom;
    zoom.TargetZoom = defaultFov;
    zoom.TransitionDuration = duration;
    zoom.Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    SetZoom(zoom);
}

engine::Routine kx_TankInteriorCamera::DoZoomTransition(ZoomTransition zoom) {
    engine::Ref<engine::Camera> camera = cameraReference;
    if (!camera) co_return;
    const float origin = camera->fieldOfView;
    // The small floor avoids dividing by zero, so a zero duration practically jumps to the target
    // in one step.
    const float duration = zoom.TransitionDuration > 0 ? zoom.TransitionDuration : 0.0001f;
    float t = 0;
    // t grows before the curve is read, so the last pass evaluates at or beyond the end: from 0.9
    // a step of 0.2 gives 1.1, and the loop ends after that write.
    while (t <= 1) {
        t += engine::Time::deltaTime() / duration;
        // Checked again on each pass because the camera can be destroyed between frames.
        if (!camera) co_return;
        camera->fieldOfView = origin + std::clamp(zoom.Curve.Evaluate(t), 0.0f, 1.0f) * (zoom.TargetZoom - origin);
        co_await engine::NextFrame();
    }
}

}  // namespace Vantor::Runtime::Vehicles
