#pragma once
// The one third-person camera of a scene that shows the vehicle the local
// player drives or rides: it flies in from the player's camera, then follows,
// orbits or looks as the follow type says, zooms, and gives the view back
// when the player gets out. While in use it is the scene's current and main
// camera and the ears of the scene.

#include <memory>

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "vehicles/camera/kx_VehicleCameraSettings.h"
#include "vehicles/seats/kx_VehicleSettings.h"

namespace engine {
class Camera;
}

namespace Vantor::Runtime::Vehicles {

class kx_VehicleCameraRig;

struct ZoomTransition {
    float TargetZoom = 60;          // degrees
    float TransitionDuration = 0.5f;  // seconds
    engine::AnimationCurve Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
};

class kx_VehicleCamera : public kx_Behaviour {
    KX_BEHAVIOUR(kx_VehicleCamera)
public:
    engine::AnimationCurve TransitionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float TransitionDuration = 0.5f;
    float smoothing = 6;
    int collisionMask = ~0;
    engine::Ref<engine::GameObject> cameraTransform;  // the camera's object, active only while in use
    engine::Ref<engine::Transform> headLook;          // where a seated driver's head looks
    engine::Ref<engine::Camera> cameraRef;
    std::shared_ptr<const kx_VehicleCameraSettings> defaultCameraSettings = std::make_shared<kx_VehicleCameraSettings>();
    std::shared_ptr<const kx_VehicleCameraSettings> overrideCameraSettings;

    bool Hold = false;      // movement suspended
    bool Interrup = false;  // the follow movement is blocked by an obstacle
    float CameraTargetDistance = 1;
    float defaultFov = 50;

    // The scene's vehicle camera (searched once and cached), or null.
    static kx_VehicleCamera* Instance();

    void SetCarTarget(engine::Transform* car, engine::Transform* from);
    void SetCarTarget(engine::Transform* car);
    void Disable();
    void SetZoom(const ZoomTransition& zoom);
    void ResetZoom(float duration);
    void SetCameraSettings(std::shared_ptr<const kx_VehicleCameraSettings> settings) {
        overrideCameraSettings = std::move(settings);
    }
    void SetActive(bool active);
    void BlockMovement() { Hold = true; }
    void ReleaseMovement() { Hold = false; }

    const kx_VehicleCameraSettings& Settings() const;
    engine::Camera* CurrentVehicleCamera() const;
    void SetCurrentVehicleCamera(engine::Camera* camera);
    float YawLimit() const { return Settings().YawLimit; }
    float PitchLimit() const { return Settings().PitchLimit; }
    // The orbit's angles about the vertical and the horizontal axis, 0..360 degrees.
    float Yaw() const;
    float Pitch() const;
    void SetYaw(float degrees);
    void SetPitch(float degrees);
    VehicleCameraFollowType CameraFollowType = VehicleCameraFollowType::Orbit;
    kx_VehicleCameraRig* CurrentRigTarget() const { return rig_.get(); }
    bool InUse() const;

    // One orbit step with these deltas (the per-frame orbit feeds the touch pad or the mouse).
    void OrbitStep(float yawDelta, float pitchDelta, float deltaTime);
    // One follow step (the physics step runs it in Follow mode).
    void FollowStep(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    kx_VehicleCameraRig* FindRig(engine::Transform* car);
    void WritePose(const engine::Vector3* position, const engine::Quaternion* rotation);
    void LookStep(float deltaTime);
    engine::Transform* CameraPose() const;
    engine::Routine Flight(engine::Vector3 fromPosition, engine::Quaternion fromRotation);
    engine::Routine Zoom(ZoomTransition zoom);
    void GiveViewBack();

    engine::Quaternion _pitch = engine::Quaternion::identity();
    engine::Quaternion _yaw = engine::Quaternion::identity();
    engine::Quaternion _targetRotation = engine::Quaternion::identity();
    engine::Ref<engine::Camera> m_currentCamera;
    engine::Ref<kx_VehicleCameraRig> rig_;
    float lookYaw_ = 0, lookPitch_ = 0;
};

}  // namespace Vantor::Runtime::Vehicles
