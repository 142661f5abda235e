#pragma once
// A tank's driving model. In the default mode the rigid body's velocity and
// angular velocity are set directly from an accumulated acceleration (a
// heavy drag holds the body); with `realWheels` the wheel colliders of both
// tracks get motor and brake torque. The tracks' visuals follow the tank's
// motion (or the synced values on a copy). Entering shows the tank crosshair
// and the hull state display; leaving hides them.

#include "platform/core/Engine.h"
#include "vehicles/tank/kx_Tank.h"

namespace engine {
class AudioSource;
}

namespace Vantor::Runtime::Vehicles {

class kx_TankTrack;

class kx_TankController : public kx_Tank {
    KX_BEHAVIOUR(kx_TankController)
public:
    static constexpr float KOEFFICIENT_OFFSET = 0.75f;
    static constexpr float BRAKE_KOEFFICIENT = 50;
    static constexpr int NoOfGears = 5;

    engine::Ref<kx_TankTrack> leftTrack, rightTrack;
    engine::Vector3 centerOfMass{0, -1, 0};
    float torque = 1500;
    float brakeTorque = 1000;
    float accelerationStep = 0.05f;
    float angularTorque = 50;
    float maxAcceleration = 1;
    float topSpeed = 25;
    float rotationSpeedQualifier = 1.2f;
    float transmissionSwitch = 0.5f;
    float gravity = 9.18f;
    float xAxisAccelerationStep = 4, yAxisAccelerationStep = 1.5f;
    float yAxisChangingDirectionInertion = 5;
    float xAxisInertion = 1.2f, yAxisInertion = 0.45f;
    float m_RevRangeBoundary = 1;
    bool realWheels = false;

    float m_horizontalInput = 0, m_verticalInput = 0;
    float lastBreak = 0;
    float accumulateAcceleration = 0;
    float verticalKoefficient = 1;
    float curMaxRotationSpeed = 0;
    engine::Vector3 requiredLocalVelocity;
    engine::Vector3 requiredLocalAngularVelocity;
    float angle = 0;
    int m_GearNum = 0;
    float m_GearFactor = 0;
    float Revs = 0;
    float CurrentMovingSpeed = 0;

    void Start() override;

    void Move(float vertical, float horizontal);
    float Accelerate(float oldSpeed, float newSpeed, float step, float inertionRatio, bool xAxis) const;
    void UpdateWheelPoses();
    void UpdateWheelPoses(const engine::Vector3& localVelocity, float angular);

    void GetVehicleInput(float& acceleration, float& steering, engine::Vector3& velocity) override;
    void OnEnterVehicle() override;
    void OnExitVehicle() override;

    static float CurveFactor(float x) { return 1 - (1 - x) * (1 - x); }
    static float ULerp(float from, float to, float t) { return to * t + (1 - t) * from; }
    engine::AudioSource* Audio() const { return audio_.get(); }

private:
    float Acceleration(float y);
    void OnGround();
    void ApplyAngularVelocity();
    void MoveWheels();
    void CalculateRevs();

    engine::Ref<engine::AudioSource> audio_;
    bool started_ = false;
    bool warnedCrosshair_ = false, warnedState_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
