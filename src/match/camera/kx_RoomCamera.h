#pragma once
// The room camera of map scenes: a slow preview turn over the map from the
// pose it was placed at.

#include "match/camera/kx_RoomCameraBase.h"

namespace Vantor {

class kx_RoomCamera : public kx_RoomCameraBase {
public:
    enum RotationAxis : int { None = 0, X = 1, Y = 2, Z = 4 };

    bool autoRotation = true;
    int rotationDirection = X;
    float rotationSpeed = 4;  // degrees per second

    engine::Quaternion origiRotation;
    engine::Vector3 originPosition;
    CameraMode currentCameraMode = CameraMode::MapPreview;

    void Awake() override;
    void Update() override;

    CameraMode GetCameraMode() override { return currentCameraMode; }
    void SetCameraMode(CameraMode mode) override { currentCameraMode = mode; }
    void SetActive(bool active) override;
    void ResetCamera() override;
};

}  // namespace Vantor
