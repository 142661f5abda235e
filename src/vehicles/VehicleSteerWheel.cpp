/*
 * Eases a steering-wheel model toward the angle of the current steering input, once per call.
 */
#include "vehicles/VehicleSteerWheel.h"

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace Vantor::Runtime::Vehicles {

void VehicleSteerWheel::Update(float angle, float deltaTime) {
    engine::Transform* wheel = SteerWheel.get();
    if (!wheel) return;
    const engine::Vector3 current = wheel->localEulerAngles();
    // Only z is driven; x and y keep their current values. With a maximum of 90, an input of 0.5
    // aims at -45 degrees.
    rotation = {current.x, current.y, -SteeringWheelMaxAngle * angle};
    wheel->SetLocalRotation(
        engine::Quaternion::Slerp(wheel->localRotation(), engine::Quaternion::Euler(rotation), deltaTime * 4));
}

}  // namespace Vantor::Runtime::Vehicles
