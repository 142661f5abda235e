/*
 * Passes the driver's controls to the car controller once per fixed step. Mobile directions arrive
 * as events and wait in touch_ until the step reads them, while other platforms poll kx_GameInput.
 * OnEnable subscribes and OnDisable unsubscribes, and both zero touch_ so that a direction held at
 * the end of one drive does not steer the next.
 */
#include "vehicles/car/kx_CarInput.h"

#include "foundation/net/kx_UtilityHelper.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_TouchHelper.h"
#include "vehicles/car/kx_CarController.h"

namespace Vantor::Runtime::Vehicles {

void kx_CarInput::Awake() {
    kx_Behaviour::Awake();
    // A controller assigned beforehand wins over the lookup.
    if (!car) car = GetComponent<kx_CarController>();
}

void kx_CarInput::OnEnable() {
    kx_Behaviour::OnEnable();
    touch_ = engine::Vector2::zero();
    kx_TouchHelper::OnVehicleDirection.Add(this, [this](engine::Vector2 direction) { touch_ = direction; });
}

void kx_CarInput::OnDisable() {
    kx_TouchHelper::OnVehicleDirection.RemoveAll(this);
    touch_ = engine::Vector2::zero();
    kx_Behaviour::OnDisable();
}

void kx_CarInput::OnFixedUpdate() {
    kx_CarController* controller = car.get();
    if (!controller) return;
    if (kx_UtilityHelper::isMobile) {
        horizontal = touch_.x;
        vertical = touch_.y;
        handBrake = 0;
    } else {
        vertical = kx_GameInput::Vertical();
        horizontal = kx_GameInput::Horizontal();
        handBrake = kx_GameInput::Jump(GameInputType::Hold) ? 1.0f : 0.0f;
    }
    // One axis gives both throttle and brake.
    controller->Move(horizontal, vertical, vertical, handBrake, false);
}

}  // namespace Vantor::Runtime::Vehicles
