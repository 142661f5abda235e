#pragma once
// The common base of a tank's driving model and its cannon: the body's
// motion in world and in the tank's own axes. A tank takes no replayed input:
// a remote tank is moved by the pose sync and its track visuals by the tank
// sync.

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "vehicles/kx_Vehicle.h"

namespace engine {
class Rigidbody;
}

namespace Vantor::Runtime::Vehicles {

class kx_Tank : public kx_Vehicle {
public:
    float CurrentTorque = 0;
    float CurrentAcceleration = 0;

    engine::Rigidbody* Rigidbody();
    engine::Transform* Transform() { return CachedTransform(); }
    engine::Vector3 Velocity();
    engine::Vector3 LocalVelocity();
    virtual engine::Vector3 AngularVelocity();
    engine::Vector3 LocalAngularVelocity();

    void GetVehicleInput(float& acceleration, float& steering, engine::Vector3& velocity) override;
    void SetVehicleInput(float, float, const engine::Vector3&) override {}
    void SetVehicleInput(float, float, bool) override {}

private:
    engine::Ref<engine::Rigidbody> body_;
    bool bodyLooked_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
