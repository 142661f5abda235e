/*
 * Seats a player's body in a vehicle and undoes it, with one pair of methods for the local player
 * and one for the copies of other players. Both pairs move the body through EnterInSeat and
 * ExitSeat, which leave the bookkeeping to VehicleSeat. The local pair also switches controls,
 * view limits, crosshair and body visibility by the seat's flags and the current view, while the
 * remote pair sets animation and network body states. An exit has to undo what the matching enter
 * changed, so the two belong together and expect the same seat.
 */
#include "vehicles/seats/kx_PlayerVehicle.h"

#include "match/hud/kx_CrosshairBase.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "player/animation/kx_BodyIKHandler.h"
#include "player/animation/kx_PlayerAnimationsBase.h"
#include "player/animation/kx_PlayerIKBase.h"
#include "player/animation/kx_PlayerRagdollBase.h"
#include "player/controller/MouseLook.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"
#include "vehicles/camera/kx_VehicleCamera.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/seats/kx_VehicleSettings.h"
#include "weapons/guns/kx_WeaponBobBase.h"

namespace Vantor {

// Defined beside the component it finds: the hub stays free of the vehicles' headers.
Runtime::Vehicles::kx_PlayerVehicle* kx_PlayerReferences::PlayerVehicle() {
    if (!m_playerVehicle) m_playerVehicle = GetComponent<Runtime::Vehicles::kx_PlayerVehicle>();
    return dynamic_cast<Runtime::Vehicles::kx_PlayerVehicle*>(m_playerVehicle.get());
}

}  // namespace Vantor

namespace Vantor::Runtime::Vehicles {

namespace {

// Returns borrowed pointers without the empty entries. A null vehicle gives an empty list, so the
// exit methods can pass theirs on unchecked.
std::vector<engine::Collider*> Colliders(kx_VehicleManager* vehicle) {
    std::vector<engine::Collider*> out;
    if (!vehicle) return out;
    for (const auto& c : vehicle->AllColliders())
        if (c) out.push_back(c.get());
    return out;
}

void Crosshair(bool show, bool block) {
    kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance();
    if (!crosshair) return;
    // Show runs with Block cleared, so a block left by an earlier call is not in force while the
    // visibility changes.
    crosshair->Block = false;
    crosshair->Show(show);
    crosshair->Block = block;
}

}  // namespace

kx_PlayerReferences* kx_PlayerVehicle::References() {
    if (!references_) references_ = GetComponent<kx_PlayerReferences>();
    return references_.get();
}

bool kx_PlayerVehicle::IsThirdPerson() { return kx_VehicleSettings::IsThirdPerson(); }

void kx_PlayerVehicle::SetActiveObject(bool active, const VehicleSeat& seat) {
    kx_PlayerReferences* hub = References();
    if (!hub) return;
    if (kx_PlayerSettings* settings = hub->playerSettings.get()) {
        for (const auto& script : settings->LocalOnlyScripts)
            if (engine::Behaviour* b = script.get()) b->SetEnabled(active);
        if (engine::GameObject* local = settings->LocalObjects.get()) {
            // A first-person passenger who can shoot keeps the local objects while the scripts and
            // the movement collider go off. In third person, or on a seat with PlayerCanShoot
            // false, they are hidden as well.
            const bool keepShown = !active && seat.PlayerCanShoot && !IsThirdPerson();
            local->SetActive(active || keepShown);
        }
    }
    if (engine::CharacterController* controller = hub->characterController.get()) controller->SetEnabled(active);
}

void kx_PlayerVehicle::EnterInSeat(VehicleSeat& seat, engine::Transform* parent, bool remote) {
    // The parent comes first: SitPlayer writes local coordinates, which match the seat only once
    // the vehicle is the parent.
    transform()->SetParent(parent);
    seat.SitPlayer(this, remote);
}

void kx_PlayerVehicle::ExitSeat(VehicleSeat& seat) { seat.GetPlayerOut(transform()); }

void kx_PlayerVehicle::LocalEnterInVehicle(kx_VehicleManager* vehicle, VehicleSeat& seat) {
    kx_PlayerReferences* hub = References();
    if (!hub || !vehicle) return;
    // The ragdoll stops colliding with the vehicle before the body is moved in among its
    // colliders.
    if (kx_PlayerRagdollBase* ragdoll = hub->playerRagdoll.get()) ragdoll->IgnoreColliders(Colliders(vehicle), true);
    EnterInSeat(seat, vehicle->transform(), false);
    Crosshair(false, true);
    CurrentVehicle = vehicle;
    if (kx_FirstPersonControllerBase* movement = hub->firstPersonController.get()) movement->State = PlayerState::InVehicle;
    if (kx_WeaponBobBase* bob = hub->weaponBob.get()) bob->Stop();
    if (auto* switcher = GetComponent<kx_PlayerCameraSwitcher>()) switcher->CanManualySwitchView = false;
    SetActiveObject(false, seat);
    kx_PlayerSettings* settings = hub->playerSettings.get();
    // Seats without shooting end in this branch. A visible occupant has its body shown even in
    // first person, looks where the vehicle camera points and, as driver, holds the wheel; a
    // hidden one gets none of this.
    if (!seat.PlayerCanShoot) {
        engine::GameObject* remoteObjects = settings ? settings->RemoteObjects.get() : nullptr;
        if (!seat.PlayerVisible) {
            if (remoteObjects) remoteObjects->SetActive(false);
            return;
        }
        if (remoteObjects) remoteObjects->SetActive(true);
        if (kx_PlayerIKBase* ik = hub->playerIK())
            if (kx_VehicleCamera* camera = kx_VehicleCamera::Instance()) ik->SetHeadLookTarget(camera->headLook.get());
        if (seat.IsDriver) SetArmsIkToSteer(vehicle);
        return;
    }
    // A shooting passenger in third person gets nothing more, so the crosshair stays hidden and
    // blocked from above. In first person the look is clamped to the seat's limits, -60 and 80 by
    // default.
    if (!IsThirdPerson()) {
        if (kx_FirstPersonControllerBase* movement = hub->firstPersonController.get())
            if (auto* look = movement->GetMouseLook()) look->ClampHorizontalRotation(seat.FPViewClamp.x, seat.FPViewClamp.y);
        vehicle->AddToUpdateList(this);
        Crosshair(true, false);
    }
}

void kx_PlayerVehicle::LocalExitVehicle(kx_VehicleManager* vehicle, VehicleSeat& seat) {
    kx_PlayerReferences* hub = References();
    // The seat is freed before the hub is checked, so a player without references still gets out
    // of it.
    ExitSeat(seat);
    SetActiveObject(true, seat);
    // LocalExitSeat gives back a third-person view only after this call, so the test still sees
    // the view the passenger rode in.
    if (vehicle && seat.PlayerCanShoot && !IsThirdPerson()) vehicle->RemoveFromUpdateList(this);
    if (auto* switcher = GetComponent<kx_PlayerCameraSwitcher>()) switcher->CanManualySwitchView = true;
    if (!hub) return;
    // Entering may have shown or hidden the body, so the view decides anew: shown in third person,
    // hidden in first.
    if (kx_PlayerSettings* settings = hub->playerSettings.get())
        if (engine::GameObject* remoteObjects = settings->RemoteObjects.get()) remoteObjects->SetActive(IsThirdPerson());
    if (kx_PlayerIKBase* ik = hub->playerIK()) {
        // The handler is shared with armsIK, so both owners must let go before it is destroyed.
        ik->CustomArmsIKHandler.reset();
        ik->SetHeadLookTarget(nullptr);
    }
    armsIK.reset();
    if (kx_FirstPersonControllerBase* movement = hub->firstPersonController.get()) {
        if (auto* look = movement->GetMouseLook()) look->UnClampHorizontal();
        movement->State = PlayerState::Idle;
    }
    if (kx_PlayerRagdollBase* ragdoll = hub->playerRagdoll.get()) ragdoll->IgnoreColliders(Colliders(vehicle), false);
    Crosshair(true, false);
    CurrentVehicle = nullptr;
}

void kx_PlayerVehicle::RemoteEnterInVehicle(kx_VehicleManager* vehicle, VehicleSeat& seat) {
    kx_PlayerReferences* hub = References();
    if (!hub || !vehicle) return;
    CurrentVehicle = vehicle;
    if (seat.IsDriver) vehicle->DriverPlayer = hub;
    if (kx_PlayerAnimationsBase* animations = hub->playerAnimations.get()) animations->BodyState = PlayerState::InVehicle;
    if (kx_PlayerNetwork* sync = hub->playerNetwork.get()) sync->NetworkBodyState = PlayerState::InVehicle;
    // An occupant that is not shown needs neither ragdoll nor arm setup; its objects are just
    // hidden, and RemoteExitVehicle shows them again whatever the seat.
    if (seat.PlayerVisible) {
        if (kx_PlayerRagdollBase* ragdoll = hub->playerRagdoll.get()) ragdoll->IgnoreColliders(Colliders(vehicle), true);
        if (seat.IsDriver) SetArmsIkToSteer(vehicle);
    } else if (engine::GameObject* remoteObjects = hub->RemotePlayerObjects()) {
        remoteObjects->SetActive(false);
    }
    if (engine::CharacterController* controller = hub->characterController.get()) {
        // Read before the collider goes off, because RemoteExitVehicle puts this value back.
        remoteColliderWasEnabled_ = controller->enabled();
        controller->SetEnabled(false);
    }
    // Passing true keeps the copy at the plain seat Position, without the first-person passenger's
    // offset.
    EnterInSeat(seat, vehicle->transform(), true);
}

void kx_PlayerVehicle::RemoteExitVehicle(kx_VehicleManager* vehicle, VehicleSeat& seat) {
    kx_PlayerReferences* hub = References();
    ExitSeat(seat);
    if (!hub) return;
    if (engine::GameObject* remoteObjects = hub->RemotePlayerObjects()) remoteObjects->SetActive(true);
    if (kx_PlayerAnimationsBase* animations = hub->playerAnimations.get()) animations->BodyState = PlayerState::Idle;
    if (kx_PlayerRagdollBase* ragdoll = hub->playerRagdoll.get()) ragdoll->IgnoreColliders(Colliders(vehicle), false);
    if (kx_PlayerIKBase* ik = hub->playerIK()) ik->CustomArmsIKHandler.reset();
    armsIK.reset();
    // The copy walks again: its movement collider as it was before it sat down.
    if (engine::CharacterController* controller = hub->characterController.get())
        controller->SetEnabled(remoteColliderWasEnabled_);
    // The driver is cleared through CurrentVehicle, so this has to run before CurrentVehicle is
    // emptied.
    if (seat.IsDriver)
        if (kx_VehicleManager* current = CurrentVehicle.get()) current->DriverPlayer = nullptr;
    CurrentVehicle = nullptr;
}

// Makes the wheel the target of both hands; the flag at the end of each SetRightOffset call tells
// left (true) from right (false). Each call builds a new handler in place of the old one, and
// without a wheel or a hub nothing changes.
void kx_PlayerVehicle::SetArmsIkToSteer(kx_VehicleManager* vehicle) {
    engine::Transform* wheel = vehicle ? vehicle->steerWheel.SteerWheel.get() : nullptr;
    if (!wheel) return;
    kx_PlayerReferences* hub = References();
    if (!hub) return;
    armsIK = std::make_shared<kx_BodyIKHandler>();
    armsIK->Initialize(hub->PlayerAnimator());
    auto left = armsIK->AddBone(wheel, engine::AvatarIKGoal::LeftHand, true, true, 0, 1);
    auto right = armsIK->AddBone(wheel, engine::AvatarIKGoal::RightHand, true, true, 0, 1);
    left->SetRightOffset(vehicle->steerWheel.SteeringHandSpace, true);
    right->SetRightOffset(vehicle->steerWheel.SteeringHandSpace, false);
    if (kx_PlayerIKBase* ik = hub->playerIK()) ik->CustomArmsIKHandler = armsIK;
}

void kx_PlayerVehicle::UpdatePlayerInside() {
    if (kx_PlayerReferences* hub = References())
        if (kx_FirstPersonControllerBase* movement = hub->firstPersonController.get()) movement->UpdateMouseLook();
}

}  // namespace Vantor::Runtime::Vehicles
