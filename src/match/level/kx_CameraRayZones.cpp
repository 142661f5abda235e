/*
 * Passes physics and camera-ray events on: the trigger switches the local player's ray, and the
 * detectable object runs its lists of actions.
 */
#include "match/level/kx_CameraRayZones.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "player/camera/kx_CameraRayBase.h"
#include "player/kx_PlayerReferences.h"

namespace Vantor {

// Remote players' colliders are ignored, since each client controls only its own ray.
void kx_CameraRayActiveTrigger::SetDetecting(engine::Collider& other, bool detecting) {
    if (!kx_Extensions::isLocalPlayerCollider(&other)) return;
    kx_PlayerReferences* local = kx_Vantor::LocalPlayerReferences();
    if (!local) return;
    if (kx_CameraRayBase* ray = local->cameraRay.get()) ray->SetIsCurrentlyDetecting(detecting);
}

void kx_CameraRayActiveTrigger::OnTriggerEnter(engine::Collider& other) { SetDetecting(other, true); }
void kx_CameraRayActiveTrigger::OnTriggerExit(engine::Collider& other) { SetDetecting(other, false); }

void kx_CameraRayDetectableEvent::OnRayDetectedByPlayer() {
    // Runs on a copy, so an action may add or remove entries without upsetting the loop; such
    // changes count from the next detection.
    const auto actions = onDetected;
    for (const auto& action : actions)
        if (action) action();
}

void kx_CameraRayDetectableEvent::OnUnDetectedByPlayer() {
    // Copied for the same reason as onDetected.
    const auto actions = onUndetected;
    for (const auto& action : actions)
        if (action) action();
}

}  // namespace Vantor
