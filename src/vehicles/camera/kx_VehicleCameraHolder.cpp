/*
 * Lends its settings and follow type to the shared vehicle camera on enable and withdraws them on
 * disable; without a camera in the scene, both steps come down to the base call.
 */
#include "vehicles/camera/kx_VehicleCameraHolder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "vehicles/camera/kx_VehicleCamera.h"

namespace Vantor::Runtime::Vehicles {

void kx_VehicleCameraHolder::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_VehicleCamera* camera = kx_VehicleCamera::Instance();
    if (!camera) return;
    camera->SetCameraSettings(cameraSettings);
    camera->CameraFollowType = cameraFollowType;
    // Only the position is handed over; the camera object keeps its rotation.
    if (moveToPosition)
        if (engine::GameObject* object = camera->cameraTransform.get()) object->transform()->SetPosition(transform()->position());
}

void kx_VehicleCameraHolder::OnDisable() {
    if (kx_VehicleCamera* camera = kx_VehicleCamera::Instance()) {
        camera->SetCameraSettings(nullptr);
        camera->CameraFollowType = kx_VehicleSettings::Instance().cameraFollowType;
    }
    kx_Behaviour::OnDisable();
}

}  // namespace Vantor::Runtime::Vehicles
