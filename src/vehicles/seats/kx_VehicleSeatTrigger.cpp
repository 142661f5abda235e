#include "vehicles/seats/kx_VehicleSeatTrigger.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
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

void kx_VehicleSeatTrigger::OnTriggerExit(engine::Collider& other) {
    if (!kx_Extensions::isLocalPlayerCollider(&other)) return;
    if (seatTarget == TriggerTarget::Area) {
        if (kx_VehicleTriggersManager* triggers = triggerManager.get()) triggers->SetActive(false, true);
        return;
    }
    SetTrigger(false);
}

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
    if (fromArea && !active && isCameraOver_) {
        SetTrigger(false);
        isCameraOver_ = false;
    }
    gameObject()->SetActive(active);
}

void kx_VehicleSeatTrigger::ActiveRayDetection(bool active) {
    kx_VehicleManager* manager = Manager();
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
        engine::Ref<kx_VehicleSeatTrigger> self(this);
        info.Callback = [self](bool enter) {
            if (kx_VehicleSeatTrigger* trigger = self.get()) trigger->OnCameraRay(enter);
        };
        objectID = kx_Vantor::LocalPlayer::AddCameraRayDetection(info);
    } else {
        kx_Vantor::LocalPlayer::RemoveCameraDetection(info);
    }
}

}  // namespace Vantor::Runtime::Vehicles
