/*
 * Blends the transform's local rotation and position in each late update towards one of three
 * poses: rest, sprint, or sprint while reloading. Awake captures the rest pose and turns the Euler
 * targets into quaternions, so it has to run before the first late update. The controller is found
 * lazily through the gun, and defaultState carries over between frames to mark the first sprinting
 * one.
 */
#include "weapons/guns/kx_WeaponMovements.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"

namespace Vantor {

void kx_WeaponMovements::Awake() {
    kx_Behaviour::Awake();
    DefaultRot = transform()->localRotation();
    DefaultPos = transform()->localPosition();
    if (engine::Transform* parent = transform()->parent()) Gun = parent->gameObject()->GetComponent<kx_Gun>();
    sprintRot = engine::Quaternion::Euler(rotateTo);
    sprintReloadRot = engine::Quaternion::Euler(rotateToReload);
}

kx_FirstPersonControllerBase* kx_WeaponMovements::Controller() {
    // The lookup is retried on each call until the gun's player references yield a controller;
    // after that the cached one is used.
    if (!controller && Gun)
        if (kx_PlayerReferences* hub = Gun->PlayerReferences()) controller = hub->firstPersonController;
    return controller.get();
}

void kx_WeaponMovements::OnLateUpdate() {
    kx_FirstPersonControllerBase* c = Controller();
    if (!c) return;
    vel = c->VelocityMagnitude();
    const float dt = engine::Time::smoothDeltaTime();
    const kx_Gun* gun = Gun.get();
    const bool busy = gun && (gun->isFiring || gun->isAiming);
    const bool sprinting = vel > 1 && c->isGrounded() && c->State == PlayerState::Running && !busy;
    engine::Transform* t = transform();
    if (sprinting) {
        // The first sprinting frame only clears the flag, so a sprint of a single frame does not
        // move the model.
        if (defaultState) {
            defaultState = false;
            return;
        }
        const bool reloading = gun && gun->isReloading;
        t->SetLocalRotation(engine::Quaternion::Slerp(t->localRotation(), reloading ? sprintReloadRot : sprintRot,
                                                      dt * InSpeed * rotationSpeedMultiplier));
        // The weight is capped at 1: a 0.1 s frame at InSpeed 15 gives 1.5, which becomes 1 and
        // lands on the target.
        t->SetLocalPosition(engine::Vector3::Lerp(t->localPosition(), reloading ? moveToReload : moveTo,
                                                  std::clamp(dt * InSpeed, 0.0f, 1.0f)));
        return;
    }
    defaultState = true;
    t->SetLocalRotation(engine::Quaternion::Slerp(t->localRotation(), DefaultRot, dt * OutSpeed * rotationSpeedMultiplier));
    t->SetLocalPosition(engine::Vector3::Lerp(t->localPosition(), DefaultPos, std::clamp(dt * OutSpeed, 0.0f, 1.0f)));
}

}  // namespace Vantor
