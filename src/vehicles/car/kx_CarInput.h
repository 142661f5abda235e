#pragma once
// The driver's input for the car, enabled only while the local player drives:
// the on-screen steer and throttle on phones, the movement keys and "Jump"
// as handbrake elsewhere.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector2.h"

namespace Vantor::Runtime::Vehicles {

class kx_CarController;

class kx_CarInput : public kx_Behaviour {
    KX_BEHAVIOUR(kx_CarInput)
public:
    engine::Ref<kx_CarController> car;
    float horizontal = 0, vertical = 0, handBrake = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;
    const engine::Vector2& TouchInput() const { return touch_; }

private:
    engine::Vector2 touch_;
};

}  // namespace Vantor::Runtime::Vehicles
