#pragma once
// Where the vehicle camera looks and rests on one vehicle. The camera writes
// its pose back into CameraPosition, so the next entry starts where the view was left.

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "vehicles/camera/kx_VehicleCameraSettings.h"

namespace Vantor::Runtime::Vehicles {

class kx_VehicleCameraRig : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> LookAtTarget;
    engine::Ref<engine::Transform> CameraPosition;
    std::shared_ptr<const kx_VehicleCameraSettings> customCameraSettings;

    engine::Vector3 TargetPosition() const;
    engine::Quaternion TargetRotation() const;
    float GetDistanceBetweenCameraAndTarget() const;
    void SetCameraLookAtTarget();
};

}  // namespace Vantor::Runtime::Vehicles
