#pragma once
// The steering-wheel model of a vehicle and where the driver's hands go on it.

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace Vantor::Runtime::Vehicles {

struct VehicleSteerWheel {
    engine::Ref<engine::Transform> SteerWheel;
    float SteeringHandSpace = 0.1f;
    float SteeringWheelMaxAngle = 90;
    engine::Vector3 rotation;

    // Turns the wheel toward -max angle x `angle` about its local z, a step of frame time x 4.
    void Update(float angle, float deltaTime);
};

}  // namespace Vantor::Runtime::Vehicles
