/*
 * Answers questions about the camera's resting pose from two optional transforms, read afresh on
 * each call; a missing one gives a neutral result instead of a failure.
 */
#include "vehicles/camera/kx_VehicleCameraRig.h"

#include "platform/core/Transform.h"

namespace Vantor::Runtime::Vehicles {

engine::Vector3 kx_VehicleCameraRig::TargetPosition() const {
    const engine::Transform* t = CameraPosition.get();
    return t ? t->position() : engine::Vector3::zero();
}

engine::Quaternion kx_VehicleCameraRig::TargetRotation() const {
    const engine::Transform* t = CameraPosition.get();
    return t ? t->rotation() : engine::Quaternion::identity();
}

float kx_VehicleCameraRig::GetDistanceBetweenCameraAndTarget() const {
    const engine::Transform* camera = CameraPosition.get();
    const engine::Transform* target = LookAtTarget.get();
    // Zero also stands for a missing transform, so a caller cannot tell that case from two
    // transforms at the same point.
    if (!camera || !target) return 0;
    return engine::Vector3::Distance(camera->position(), target->position());
}

void kx_VehicleCameraRig::SetCameraLookAtTarget() {
    engine::Transform* camera = CameraPosition.get();
    const engine::Transform* target = LookAtTarget.get();
    if (camera && target) camera->LookAt(target->position());
}

}  // namespace Vantor::Runtime::Vehicles
