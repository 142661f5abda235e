/*
 * Turns the turret and cannon towards the vehicle camera's look point at a limited speed. Start
 * registers the component with the vehicle manager, and WhenInsideUpdateVehicle then steps the
 * turret before the cannon. Each step measures the signed error angle, advances a stored Euler
 * angle and applies it to the pivot. While the interior camera is active both steps return early,
 * because that camera writes the same pivots. SetBaseAngle and SetCannonAngle bypass the stored
 * angles and ease the pivots towards angles handed in by a caller.
 */
#include "vehicles/tank/kx_TankTurret.h"

#include <algorithm>
#include <cmath>

#include "foundation/pool/kx_MathUtility.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/camera/kx_VehicleCameraRig.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/tank/kx_TankCrosshair.h"
#include "vehicles/tank/kx_TankInteriorCamera.h"
#include "vehicles/tank/kx_TankStateUI.h"

namespace Vantor::Runtime::Vehicles {

using engine::Quaternion;
using engine::Vector3;

// Looked up on first use and cached; while none is found, each call searches again.
kx_VehicleManager* kx_TankTurret::Manager() {
    if (!manager_) manager_ = GetComponent<kx_VehicleManager>();
    return manager_.get();
}

bool kx_TankTurret::InteriorCameraActive() const {
    const kx_TankInteriorCamera* camera = interiorCamera.get();
    return camera && camera->IsActive();
}

void kx_TankTurret::Start() {
    kx_Behaviour::Start();
    if (kx_VehicleManager* manager = Manager()) manager->AddUpdateComponent(this);
    // The stored angles start from the pivots' pose, so the first step continues from there
    // instead of from zero.
    if (const engine::Transform* pivot = turretPivot.get()) turretLocalEulerAngles = pivot->localEulerAngles();
    if (const engine::Transform* pivot = cannonPivot.get()) cannonLocalEulerAngles = pivot->localEulerAngles();
    if (kx_TankInteriorCamera* camera = interiorCamera.get()) camera->SetActive(false);
}

void kx_TankTurret::WhenInsideUpdateVehicle() {
    kx_VehicleManager* manager = Manager();
    const engine::net::NetworkView* view = GetComponent<engine::net::NetworkView>();
    if (!manager || manager->localVehicleState != Internal::Vehicles::LocalVehicleState::PlayerIn) return;
    // Only the owner aims the turret; without a NetworkView the check is passed.
    if (view && !view->isMine()) return;
    TurretRotation();
    CannonRotation();
}

// The vector is not normalized, and it is zero when there is no camera or look target.
Vector3 kx_TankTurret::AimingDirection(const Vector3& from) const {
    const kx_VehicleCamera* camera = kx_VehicleCamera::Instance();
    const engine::Transform* look = camera ? camera->headLook.get() : nullptr;
    return look ? look->position() - from : Vector3::zero();
}

// Leaves the full error in angleYDelta, which TurretRotation reads afterwards; the returned value
// is cut to -1..1. With Z up, the pivot's up vector is the pointing direction and its forward
// vector the turning axis.
float kx_TankTurret::TurretAxisControl() {
    const engine::Transform* pivot = turretPivot.get();
    if (!pivot) return 0;
    const bool y = upAxis == UpAxis::YIsUp;
    angleYDelta = kx_MathUtility::AngleSigned(y ? pivot->forward() : pivot->up(), AimingDirection(pivot->position()),
                                              y ? pivot->up() : pivot->forward());
    return std::clamp(angleYDelta, -1.0f, 1.0f);
}

// Works like TurretAxisControl, about the pivot's right axis. The aiming line starts at the fire
// point if there is one, so the error refers to the muzzle rather than the cannon's hinge.
float kx_TankTurret::CannonAxisControl() {
    const engine::Transform* pivot = cannonPivot.get();
    if (!pivot) return 0;
    const bool y = upAxis == UpAxis::YIsUp;
    const engine::Transform* muzzle = firePoint.get();
    angleXDelta = kx_MathUtility::AngleSigned(y ? pivot->forward() : pivot->up(),
                                              AimingDirection(muzzle ? muzzle->position() : pivot->position()),
                                              y ? pivot->right() : -pivot->right());
    return std::clamp(angleXDelta, -1.0f, 1.0f);
}

// With smoothMovement the pivot covers only a part of the remaining way per call, so it trails the
// stored angles; otherwise it takes them directly and factor is unused.
void kx_TankTurret::Apply(engine::Transform* pivot, const Vector3& angles, float factor) {
    if (smoothMovement)
        pivot->SetLocalRotation(Quaternion::Slerp(pivot->localRotation(), Quaternion::Euler(angles), factor));
    else
        pivot->SetLocalEulerAngles(angles);
}

void kx_TankTurret::TurretRotation() {
    engine::Transform* pivot = turretPivot.get();
    // The call inside the condition also refreshes angleYDelta for the step below, so it can't be
    // dropped or moved after it.
    if (InteriorCameraActive() || !pivot || std::fabs(TurretAxisControl()) < 0.000001f) return;
    // The limit scales with frame time. At a rate of 30, a qualifier of 1 and 0.02 s it is 0.6: an
    // error of 10 moves by 0.6, and an error of 0.3 moves by 0.3 without overshooting.
    const float most = turnRate * turretRotationSpeedQualifier * engine::Time::deltaTime();
    const float step = std::clamp(angleYDelta, -most, most);
    float& yaw = upAxis == UpAxis::ZIsUp ? turretLocalEulerAngles.z : turretLocalEulerAngles.y;
    yaw += step;
    // yaw keeps adding up, so it is wrapped before being compared with the limits.
    if (limitHorizontalRotation)
        yaw = std::clamp(kx_MathUtility::WrapAngle(yaw), horizontalAngles.x, horizontalAngles.y);
    // Only the applied copy is negated; the stored angles keep their sign for the next step.
    Apply(pivot, invertOrientation ? -turretLocalEulerAngles : turretLocalEulerAngles,
          engine::Time::deltaTime() * smoothness);
}

void kx_TankTurret::CannonRotation() {
    if (InteriorCameraActive()) return;
    engine::Transform* pivot = cannonPivot.get();
    float a = CannonAxisControl();
    // An error below 1 degree is taken whole. A larger one is limited by speed: with an error of
    // -8, cannonSpeed 20 and 0.02 s the step is -0.4.
    if (std::fabs(a) >= 1) {
        const float most = cannonSpeed * engine::Time::deltaTime();
        a = std::copysign(std::min(most, std::fabs(angleXDelta)), angleXDelta);
    }
    float pitch = cannonLocalEulerAngles.x + a;
    // A pitch read from the pivot may lie in 0..360, where 355 means -5. Without this it would
    // clamp to the upper limit.
    if (pitch > 180) pitch -= 360;
    cannonLocalEulerAngles.x = std::clamp(pitch, verticalClamp.x, verticalClamp.y);
    if (pivot) Apply(pivot, cannonLocalEulerAngles, engine::Time::deltaTime() * smoothness);
    // Runs after the cannon has been turned, so the crosshair is placed from this frame's pose.
    if (kx_TankCrosshair* crosshair = kx_TankCrosshair::Instance()) crosshair->UpdatePosition(barrelLookAt.get());
}

// Each call covers only part of the way, so the caller has to repeat it, at the physics rate that
// fixedDeltaTime assumes.
void kx_TankTurret::SetBaseAngle(const Vector3& angles) {
    if (engine::Transform* pivot = turretPivot.get())
        pivot->SetLocalRotation(Quaternion::Slerp(pivot->localRotation(), Quaternion::Euler(angles),
                                                  engine::Time::fixedDeltaTime() * smoothness));
}

void kx_TankTurret::SetCannonAngle(const Vector3& angles) {
    if (engine::Transform* pivot = cannonPivot.get())
        pivot->SetLocalRotation(Quaternion::Slerp(pivot->localRotation(), Quaternion::Euler(angles),
                                                  engine::Time::fixedDeltaTime() * smoothness));
}

// Reads the pivot itself, so the result includes smoothing and turns made by the interior camera,
// unlike turretLocalEulerAngles.
Vector3 kx_TankTurret::GetBaseTurretAngle() const {
    const engine::Transform* pivot = turretPivot.get();
    return pivot ? pivot->localEulerAngles() : Vector3::zero();
}

Vector3 kx_TankTurret::GetCannonAngle() const {
    const engine::Transform* pivot = cannonPivot.get();
    return pivot ? pivot->localEulerAngles() : Vector3::zero();
}

// Toggles between the outside and the interior view; without an interior camera nothing changes.
// The vehicle camera, HUD and crosshair are each optional.
void kx_TankTurret::SwitchCameraView() {
    kx_TankInteriorCamera* interior = interiorCamera.get();
    if (!interior) return;
    kx_VehicleCamera* vehicleCamera = kx_VehicleCamera::Instance();
    kx_TankStateUI* state = kx_TankStateUI::Instance();
    kx_TankCrosshair* crosshair = kx_TankCrosshair::Instance();
    if (interior->IsActive()) {
        // Switched off before the vehicle camera comes back, because the interior camera's
        // OnDisable clears the vehicle camera's current camera.
        interior->SetActive(false);
        if (vehicleCamera) {
            vehicleCamera->SetActive(true);
            if (const auto* rig = GetComponentInChildren<kx_VehicleCameraRig>(true))
                vehicleCamera->SetCameraSettings(rig->customCameraSettings);
        }
        // The hull icon is measured against the view, so it must be given the transform of the
        // camera now in use.
        if (state) state->SetupTank(kx_TankStateUI::VehicleCameraView(), transform());
        if (crosshair) crosshair->SetActive(kx_TankCrosshair::CrosshairType::Dynamic, true);
    } else {
        // Enabling it registers its camera with the vehicle camera and copies the pivots' present
        // angles, so the view opens where the turret already points.
        interior->SetActive(true);
        if (vehicleCamera) vehicleCamera->SetActive(false);
        if (state) state->SetupTank(interior->transform(), transform());
        if (crosshair) crosshair->SetActive(kx_TankCrosshair::CrosshairType::Dynamic, false);
    }
}

}  // namespace Vantor::Runtime::Vehicles
