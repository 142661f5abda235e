/*
 * Reads the tank's motion from its rigid body, which is looked up once and then cached, and turns
 * the world vectors into the tank's own axes. Without a body both velocities read as zero.
 */
#include "vehicles/tank/kx_Tank.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace Vantor::Runtime::Vehicles {

engine::Rigidbody* kx_Tank::Rigidbody() {
    if (!bodyLooked_) {
        bodyLooked_ = true;
        body_ = GetComponent<engine::Rigidbody>();
    }
    return body_.get();
}

engine::Vector3 kx_Tank::Velocity() {
    const engine::Rigidbody* body = Rigidbody();
    return body ? body->velocity() : engine::Vector3::zero();
}

engine::Vector3 kx_Tank::LocalVelocity() { return Transform()->InverseTransformDirection(Velocity()); }

engine::Vector3 kx_Tank::AngularVelocity() {
    const engine::Rigidbody* body = Rigidbody();
    return body ? body->angularVelocity() : engine::Vector3::zero();
}

// AngularVelocity is virtual, so an override of it changes this local reading too.
engine::Vector3 kx_Tank::LocalAngularVelocity() { return Transform()->InverseTransformDirection(AngularVelocity()); }

// The base has no stored input to report, so it gives zeros along with the real velocity.
void kx_Tank::GetVehicleInput(float& acceleration, float& steering, engine::Vector3& velocity) {
    acceleration = 0;
    steering = 0;
    velocity = Velocity();
}

}  // namespace Vantor::Runtime::Vehicles
