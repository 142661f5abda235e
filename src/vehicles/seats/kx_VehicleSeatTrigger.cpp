/*
 * Turns contacts of the local player's body, or hits of its camera ray, into offers to enter a
 * vehicle. Both sources meet in SetTrigger, which passes driver triggers to the vehicle manager
 * and the rest to the seats. An area trigger offers no seat on body contact; it switches the
 * triggers of its group on and off through the triggers manager. Switching a trigger off also has
 * to withdraw the offer it made, which SetActive does before the object goes inactive.
 */
#include "vehicles/seats/kx_VehicleSeatTrigger.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/camera/DetecableInfo.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_VehicleSeats.h"
#include "vehicles/seats/kx_VehicleTriggersManager.h"

namespace Vantor::Runtime::Vehicles {

kx_VehicleManager* kx_VehicleSeatTrigger::Manager() {
    if (!manager_) manager_ = GetComponentInParent<kx_VehicleManager>(true);
    return manager_.get();
}

void kx_VehicleSeatTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!kx_Extensions::isLocalPlayerCollider(&other)) return;
    if (seatTarget == TriggerTarget::Area) {
        if (kx_VehicleTriggersManager* triggers = triggerManager.get()) triggers->SetActive(true, true);
        return;
    }
    SetTrigger(true);
}

// Asks the physics world again instead of relying on the exit event. The box is rebuilt in world
// space: a size of (2, 1, 1) under a scale of (1, 2, 1) gives half extents of (1, 1, 0.5). A
// disabled box, or a player's collider that is disabled or inactive, counts as having left.
bool kx_VehicleSeatTrigger::StillHolds(const engine::Collider& other) const {
    const auto* box = GetComponent<engine::BoxCollider>();
    if (!box || !box->enabled() || !other.enabled() || !other.gameObject()->activeInHierarchy()) return false;
    const engine::Transform* t = transform();
    const engine::Vector3 half = engine::Vector3::Scale(box->size(), t->lossyScale()) * 0.5f;
    for (const engine::Collider* c : engine::Physics::OverlapBox(t->TransformPoint(box->center()), half, t->rotation(),
                                                                 engine::Physics::AllLayers,
                                                                 engine::QueryTriggerInteraction::Collide))
        if (c == &other) return true;
    return false;
}

void kx_VehicleSeatTrigger::OnTriggerExit(engine::Collider& other) {
    if (!kx_Extensions::isLocalPlayerCollider(&other)) return;
    // A body resting on a sleeping vehicle can lose its contact for a step: only a real leave counts.
    if (StillHolds(other)) return;
    if (seatTarget == TriggerTarget::Area) {
        if (kx_VehicleTriggersManager* triggers = triggerManager.get()) triggers->SetActive(false, true);
        return;
    }
    SetTrigger(false);
}

// False withdraws an offer. The trigger passes itself along so that the receiver can tell which
// trigger is letting go.
void kx_VehicleSeatTrigger::SetTrigger(bool enable) {
    kx_VehicleManager* manager = Manager();
    if (!manager) return;
    if (seatTarget == TriggerTarget::Driver) {
        manager->OnPlayerEnterInTrigger(enable, this);
        return;
    }
    if (kx_VehicleSeats* seats = manager->VehicleSeats()) seats->OnLocalTrigger(enable, seatID, this);
}

void kx_VehicleSeatTrigger::OnCameraRay(bool enter) {
    isCameraOver_ = enter;
    SetTrigger(enter);
}

void kx_VehicleSeatTrigger::SetActive(bool active, bool fromArea) {
    if (rayDetection) ActiveRayDetection(active);
    // When the area closes while the camera still points here, the offer ends now and the flag is
    // cleared with it.
    if (fromArea && !active && isCameraOver_) {
        SetTrigger(false);
        isCameraOver_ = false;
    }
    // A trigger switched off lets go of the player it holds (no leave arrives from a switched-off volume).
    if (!active)
        if (kx_VehicleManager* manager = Manager(); manager && manager->CurrentTrigger.get() == this) SetTrigger(false);
    gameObject()->SetActive(active);
}

void kx_VehicleSeatTrigger::ActiveRayDetection(bool active) {
    kx_VehicleManager* manager = Manager();
    // The name is set once, since the passenger branch takes a number from the vehicle's counter:
    // on a vehicle named Truck with the counter giving 2, the trigger becomes "Truck (2)". Without
    // a manager the naming is left for a later call.
    if (!nameSetup && manager) {
        nameSetup = true;
        const std::string& root = manager->gameObject()->name();
        gameObject()->SetName(seatTarget == TriggerTarget::Passenger
                                  ? root + " (" + std::to_string(manager->TriggerIDCounter()) + ")"
                                  : root);
    }
    DetecableInfo info;
    info.Name = gameObject()->name();
    info.ID = objectID;
    if (active) {
        // The callback outlives this call, so it holds a Ref and does nothing once the trigger is
        // gone.
        engine::Ref<kx_VehicleSeatTrigger> self(this);
        info.Callback = [self](bool enter) {
            if (kx_VehicleSeatTrigger* trigger = self.get()) trigger->OnCameraRay(enter);
        };
        // The returned ID is kept because the later removal passes it back along with the name.
        objectID = kx_Vantor::LocalPlayer::AddCameraRayDetection(info);
    } else {
        kx_Vantor::LocalPlayer::RemoveCameraDetection(info);
    }
}

}  // namespace Vantor::Runtime::Vehicles
