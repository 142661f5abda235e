#include "match/camera/kx_RoomCamera.h"

namespace Vantor {

using engine::Quaternion;
using engine::Vector3;

void kx_RoomCamera::Awake() {
    origiRotation = transform()->localRotation();
    originPosition = transform()->localPosition();
}

void kx_RoomCamera::Update() {
    if (BlockSelfMovement || currentCameraMode != CameraMode::MapPreview || !autoRotation ||
        rotationDirection == None)
        return;
    const Vector3 axis = rotationDirection == Z ? Vector3::forward() : rotationDirection == X ? Vector3::right()
                                                                                               : Vector3::up();
    const float angle = rotationSpeed * engine::Time::deltaTime();
    transform()->SetLocalRotation(transform()->localRotation() * Quaternion::AngleAxis(angle, axis));
}

void kx_RoomCamera::SetActive(bool active) { gameObject()->SetActive(active); }

void kx_RoomCamera::ResetCamera() {
    currentCameraMode = CameraMode::MapPreview;
    transform()->SetLocalRotation(origiRotation);
    transform()->SetLocalPosition(originPosition);
}

}  // namespace Vantor
