#pragma once
// The car's driving model on four wheel colliders and one rigid body: the
// smoothed steer of the front wheels, brake drag, the steer helper, the speed
// cap, the drive split, braking or reversing, the handbrake, revs and gears,
// downforce, wheel spin effects and traction control. A remote replay only
// steers, shows revs and wheel spin and adjusts the torque: the owner's pose
// stream moves the copy.

#include <array>

#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "vehicles/kx_Vehicle.h"

namespace engine {
class WheelCollider;
class Rigidbody;
}  // namespace engine

namespace Vantor::Runtime::Vehicles {

class kx_CarWheel;

enum class CarDriveType : std::int32_t { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };
enum class SpeedType : std::int32_t { MPH = 0, KPH = 1 };

class kx_CarController : public kx_Vehicle {
    KX_BEHAVIOUR(kx_CarController)
public:
    static constexpr float kMphPerMs = 2.2369363f;
    static constexpr float kKphPerMs = 3.6f;
    static constexpr int NoOfGears = 5;

    CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive;
    // Front left, front right, rear left, rear right: 0-1 steer, 2-3 take the handbrake.
    std::array<engine::Ref<engine::GameObject>, 4> m_WheelMeshes;
    std::array<engine::Ref<kx_CarWheel>, 4> carWheels;
    engine::Vector3 m_CentreOfMassOffset;
    float m_MaximumSteerAngle = 30;
    float m_SteerHelper = 0.5f;
    float steerResponsiveness = 6;
    float m_TractionControl = 0.1f;
    float m_FullTorqueOverAllWheels = 1;
    float m_ReverseTorque = 0;
    float m_MaxHandbrakeTorque = 0;
    float m_Downforce = 100;
    SpeedType m_SpeedType = SpeedType::MPH;
    float m_Topspeed = 200;
    float breakResponsiveness = 0.6f;
    float m_RevRangeBoundary = 1;
    float m_SlipLimit = 15;
    float m_BrakeTorque = 0;

    float CarVelocity = 0;
    float m_SteerAngle = 0;
    int m_GearNum = 0;
    float m_GearFactor = 0;
    float m_OldRotation = 0;
    float m_CurrentTorque = 0;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    float smootSteer = 0;

    float BrakeInput = 0;
    float VelocityMagnitude = 0;
    engine::Vector3 Velocity;
    float Revs = 0;
    float AccelInput = 0;
    float m_brakeInput = 0, m_steerin = 0, m_accel = 0, m_handbrake = 0;

    float FactorForce = 1;
    engine::Vector3 FactorDirection;
    bool isFactorOn = false;

    float CurrentSpeed() const { return VelocityMagnitude * kMphPerMs; }
    float MaxSpeed() const { return m_Topspeed; }
    float CurrentSteerAngle() const { return m_SteerAngle; }

    void Awake() override;
    void Start() override;
    void OnFixedUpdate() override;

    void Move(float steering, float accel, float footbrake, float handbrake, bool remote);
    void ApplyFactor(bool apply, const engine::Vector3& direction, float force);

    void GetVehicleInput(float& acceleration, float& steering, engine::Vector3& velocity) override;
    void SetVehicleInput(float acceleration, float steering, const engine::Vector3& velocity) override;
    void SetVehicleInput(float acceleration, float steering, bool isRemote) override;
    void OnEnterVehicle() override;
    void OnExitVehicle() override;

    engine::WheelCollider* Wheel(int index) const;
    // The revs' target gear factor for a speed fraction s in a gear (0 when the bounds coincide).
    static float GearFactorTarget(float s, int gear);

private:
    void Setup();
    void SteerHelper();
    void CapSpeed();
    void ApplyDrive(float accel, float footbrake);
    void CalculateRevs();
    void GearChanging();
    void AddDownForce();
    void CheckForWheelSpin();
    void TractionControl();
    void AdjustTorque(float forwardSlip);
    void PlaceWheelMeshes();

    bool setUp_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
