#include "vehicles/car/kx_CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace Vantor::Runtime::Vehicles {

void kx_CarController::Awake() {
    kx_Vehicle::Awake();
    if (!body) body = GetComponent<engine::Rigidbody>();
}

void kx_CarController::Move(float acceleration, float steering) {
    acceleration_ = std::isfinite(acceleration) ? std::clamp(acceleration, -1.0f, 1.0f) : 0.0f;
    steering_ = std::isfinite(steering) ? std::clamp(steering, -1.0f, 1.0f) : 0.0f;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::WheelCollider* wheel = wheels[i].get();
        if (!wheel) continue;
        wheel->SetMotorTorque(maxMotorTorque * acceleration_);
        wheel->SetBrakeTorque(acceleration_ == 0 ? brakeTorque * 0.1f : 0.0f);
        if (i < 2) wheel->SetSteerAngle(maxSteerAngle * steering_);
    }
}

void kx_CarController::GetVehicleInput(float& acceleration, float& steering, engine::Vector3& velocity) {
    acceleration = acceleration_;
    steering = steering_;
    const engine::Rigidbody* rb = body.get();
    velocity = rb ? rb->velocity() : engine::Vector3::zero();
}

void kx_CarController::SetVehicleInput(float acceleration, float steering, const engine::Vector3&) {
    // A copy follows the owner's pose; its wheels show the driver's input.
    Move(acceleration, steering);
}

void kx_CarController::SetVehicleInput(float acceleration, float steering, bool) { Move(acceleration, steering); }

void kx_CarController::OnExitVehicle() { Move(0, 0); }

}  // namespace Vantor::Runtime::Vehicles
