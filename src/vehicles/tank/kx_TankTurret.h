#pragma once
// The tank's turret and cannon aim: on the driver's machine the turret turns
// toward the point the vehicle camera looks at and the cannon pitches to it,
// within limits and at fixed speeds; elsewhere the pivots follow the synced
// angles. Switches between the vehicle camera and the interior camera.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "vehicles/IVehicleUpdate.h"

namespace Vantor::Runtime::Vehicles {

class kx_TankInteriorCamera;
class kx_VehicleManager;

class kx_TankTurret : public kx_Behaviour, public Internal::Interfaces::IVehicleUpdate {
    KX_BEHAVIOUR(kx_TankTurret)
public:
    enum class UpAxis : int { YIsUp = 0, ZIsUp = 1 };

    bool smoothMovement = true;
    float smoothness = 12;
    float turnRate = 30;
    float turretRotationSpeedQualifier = 0.7f;
    UpAxis upAxis = UpAxis::YIsUp;
    bool invertOrientation = false;
    bool limitHorizontalRotation = false;
    engine::Vector2 horizontalAngles{-30, 30};
    float cannonSpeed = 50;
    engine::Vector2 verticalClamp{-60, 15};
    float aimZoom = 30;
    float transitionDuration = 0.6f;
    engine::AnimationCurve aimTransitionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<kx_TankInteriorCamera> interiorCamera;
    engine::Ref<engine::Transform> turretPivot, cannonPivot, barrelLookAt, firePoint;

    float angleYDelta = 0, angleXDelta = 0;
    engine::Vector3 turretLocalEulerAngles, cannonLocalEulerAngles;

    void Start() override;
    void WhenInsideUpdateVehicle() override;
    void WhenInsideFixedUpdateVehicle() override {}
    virtual float TurretAxisControl();
    virtual float CannonAxisControl();
    engine::Vector3 AimingDirection(const engine::Vector3& from) const;
    void TurretRotation();
    void CannonRotation();
    void SwitchCameraView();
    void SetBaseAngle(const engine::Vector3& angles);
    void SetCannonAngle(const engine::Vector3& angles);
    engine::Vector3 GetBaseTurretAngle() const;
    engine::Vector3 GetCannonAngle() const;
    kx_VehicleManager* Manager();
    bool InteriorCameraActive() const;

private:
    void Apply(engine::Transform* pivot, const engine::Vector3& angles, float factor);
    engine::Ref<kx_VehicleManager> manager_;
};

}  // namespace Vantor::Runtime::Vehicles
