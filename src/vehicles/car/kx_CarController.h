#pragma once
// The car's driving model: the driver's throttle turns the driven wheels'
// motors and the steer turns the front wheels.

#include <array>

#include "platform/core/Engine.h"
#include "vehicles/kx_Vehicle.h"

namespace engine {
class WheelCollider;
class Rigidbody;
}  // namespace engine

namespace Vantor::Runtime::Vehicles {

class kx_CarController : public kx_Vehicle {
    KX_BEHAVIOUR(kx_CarController)
public:
    // Front left, front right, rear left, rear right.
    std::array<engine::Ref<engine::WheelCollider>, 4> wheels;
    float maxMotorTorque = 300;
    float maxSteerAngle = 30;  // degrees
    float brakeTorque = 3000;
    engine::Ref<engine::Rigidbody> body;

    float CurrentAcceleration() const { return acceleration_; }
    float CurrentSteering() const { return steering_; }

    void Awake() override;
    // Applies throttle (-1..1) and steer (-1..1) to the wheels.
    void Move(float acceleration, float steering);

    void GetVehicleInput(float& acceleration, float& steering, engine::Vector3& velocity) override;
    void SetVehicleInput(float acceleration, float steering, const engine::Vector3& velocity) override;
    void SetVehicleInput(float acceleration, float steering, bool isRemote) override;
    void OnExitVehicle() override;

private:
    float acceleration_ = 0, steering_ = 0;
};

}  // namespace Vantor::Runtime::Vehicles
