#pragma once
// The room camera of map scenes: a slow preview turn over the map from the
// pose it was placed at, and the spectator's free flight on the touch look pad
// and the movement stick.

#include "match/camera/kx_RoomCameraBase.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class KorvaneJoystick;

class kx_RoomCamera : public kx_RoomCameraBase {
public:
    enum RotationAxis : int { None = 0, X = 1, Y = 2, Z = 4 };

    bool autoRotation = true;
    int rotationDirection = X;
    float rotationSpeed = 4;  // degrees per second
    float cameraSensitivity = 90;
    float climbSpeed = 4;
    float normalMoveSpeed = 10;  // units per second
    float slowMoveFactor = 0.25f;
    float fastMoveFactor = 3;

    // Spectator yaw and pitch, in degrees.
    float rotationX = 0;
    float rotationY = 0;
    engine::Ref<engine::Transform> m_Transform;
    engine::Quaternion origiRotation;
    engine::Vector3 originPosition;
    CameraMode currentCameraMode = CameraMode::MapPreview;
    engine::Ref<KorvaneJoystick> Joystick;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    CameraMode GetCameraMode() override { return currentCameraMode; }
    void SetCameraMode(CameraMode mode) override { currentCameraMode = mode; }
    void SetActive(bool active) override;
    void ResetCamera() override;

private:
    void SpectatorFlight(float dt);
};

}  // namespace Vantor
