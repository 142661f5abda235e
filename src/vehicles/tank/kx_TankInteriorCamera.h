#pragma once
// The camera inside a tank's turret: while it is on it is the drawn camera and
// the vehicle camera's current camera, and the look input turns the turret
// and pitches the cannon directly (the pitch within a clamp that the turret's
// angle can lower).

#include "platform/core/Engine.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "vehicles/camera/kx_VehicleCamera.h"

namespace engine {
class Camera;
}

namespace Vantor::Runtime::Vehicles {

class kx_TankTurret;

class kx_TankInteriorCamera : public engine::Behaviour {
public:
    float pitchSensitivity = 0.4f;
    float yawSensitivity = 0.7f;
    engine::Vector2 pitchClamp{10, 40};
    // Degrees taken off the maximum pitch, over the turret pivot's local z angle.
    engine::AnimationCurve pitchClampAngleModifier;
    engine::Ref<engine::Camera> cameraReference;

    engine::Ref<kx_TankTurret> tankTurret;
    engine::Vector3 turretRotation, cannonRotation;
    float defaultFov = 60;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetActive(bool active);
    bool IsActive() const;
    void SetZoom(const ZoomTransition& zoom);
    void ResetZoom(float duration);
    // One frame of look input (horizontal, vertical) applied to the pivots.
    void Look(float mouseX, float mouseY);

private:
    engine::Routine DoZoomTransition(ZoomTransition zoom);
};

}  // namespace Vantor::Runtime::Vehicles
