/*
 * Turns driver input into motion. Move stores the input, derives an acceleration and a turning
 * speed, and calls OnGround, which works out the wanted velocity and a slope factor, drives the
 * body or the wheels, turns the hull and updates the revs. The order matters, as each step reads
 * fields written by the one before, and the slope factor also feeds the next call's acceleration.
 * Separate methods animate the tracks and switch the HUD on entering and leaving.
 */
#include "vehicles/tank/kx_TankController.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/kx_VehicleManager.h"
#include "vehicles/tank/kx_TankCrosshair.h"
#include "vehicles/tank/kx_TankStateUI.h"
#include "vehicles/tank/kx_TankTrack.h"

namespace Vantor::Runtime::Vehicles {

using engine::Vector3;

void kx_TankController::Start() {
    kx_Tank::Start();
    // Keeps the set-up to a single run; a second one would triple angularTorque again.
    if (started_) return;
    started_ = true;
    audio_ = GetComponent<engine::AudioSource>();
    if (engine::Rigidbody* body = Rigidbody()) {
        body->SetCenterOfMass(centerOfMass);
        if (realWheels) {
            body->SetDrag(0);
        } else {
            body->SetDrag(2);
            // The default 50 becomes 150, so full steering gives a curMaxRotationSpeed of 150 *
            // 1.2 * 1 = 180.
            angularTorque *= 3;
            Move(0, 0);
        }
    }
    if (kx_TankTrack* track = leftTrack.get()) track->Init(this);
    if (kx_TankTrack* track = rightTrack.get()) track->Init(this);
}

void kx_TankController::Move(float vertical, float horizontal) {
    // One bad value clears both inputs. A NaN in the steering would pass the small-value test in
    // ApplyAngularVelocity, since comparisons with NaN are false, and reach the body's angular
    // velocity.
    if (!std::isfinite(vertical) || !std::isfinite(horizontal)) vertical = horizontal = 0;
    m_verticalInput = vertical;
    m_horizontalInput = horizontal;
    const float acceleration = Acceleration(vertical);
    CurrentAcceleration = acceleration * vertical;
    curMaxRotationSpeed = angularTorque * rotationSpeedQualifier * horizontal;
    OnGround();
    engine::Rigidbody* body = Rigidbody();
    // An added pull that does not depend on mass and makes up for the drag: the default 9.18 with
    // a drag of 2 gives 18.36. With real wheels the drag is set to 0, so nothing is added.
    if (gravity > 0 && body) body->AddForce(Vector3::down() * gravity * body->drag(), engine::ForceMode::Acceleration);
}

// Returns a magnitude that is not negative; Move gives it its sign by multiplying with the input.
// It builds up while the input exceeds 0.05 either way and otherwise falls by 1 per second down to
// 0.
float kx_TankController::Acceleration(float y) {
    const float dt = engine::Time::fixedDeltaTime();
    if (std::fabs(y) > 0.05f) {
        if (accumulateAcceleration < maxAcceleration) {
            // Uses the slope factor from the previous step, held at 0.1 or more so that the
            // division stays bounded. At the level-ground factor of 0.75 the default step adds
            // about 0.067 per second.
            accumulateAcceleration += dt * accelerationStep / std::clamp(verticalKoefficient, 0.1f, 1.0f);
            accumulateAcceleration = std::min(accumulateAcceleration, maxAcceleration);
        }
    } else {
        accumulateAcceleration = std::max(0.0f, accumulateAcceleration - dt);
    }
    return accumulateAcceleration;
}

void kx_TankController::OnGround() {
    // Steering with almost no drive gets a small forward creep. In wheel mode it adds no motor
    // torque, because 0.1 does not exceed the limit in MoveWheels.
    if (std::fabs(curMaxRotationSpeed) > 0.1f && std::fabs(CurrentAcceleration) < 0.05f) CurrentAcceleration = 0.1f;
    const Vector3 local = LocalVelocity();
    // Sideways speed is dropped, vertical speed is kept, and CurrentAcceleration serves directly
    // as the forward speed.
    requiredLocalVelocity = Vector3(0, local.y, std::fabs(CurrentAcceleration) > 0.05f ? CurrentAcceleration : 0.0f);
    const Vector3 w = Transform()->TransformDirection(requiredLocalVelocity);
    // The factor converts degrees to radians for std::cos. A zero vector has no direction, so its
    // angle is set to 0.
    angle = w.sqrMagnitude() > 0 ? Vector3::Angle(w, Vector3::up()) * 0.017453292f : 0.0f;
    // Level motion is 90 degrees from up, which gives 0.75 - 0 = 0.75. Climbing at 30 degrees
    // gives 0.75 - 0.5 = 0.25, and from about 49 degrees the factor is 0. Heading down raises it,
    // up to 1.
    verticalKoefficient = std::clamp(KOEFFICIENT_OFFSET - std::cos(angle), 0.0f, 1.0f);
    if (realWheels) {
        MoveWheels();
    } else if (engine::Rigidbody* body = Rigidbody()) {
        const float k = verticalKoefficient;
        // The vertical part is taken from the body unchanged, so falling and gravity carry on
        // while the horizontal part is replaced.
        body->SetVelocity(Vector3(w.x * k, body->velocity().y, w.z * k));
    }
    ApplyAngularVelocity();
    CalculateRevs();
}

void kx_TankController::ApplyAngularVelocity() {
    if (std::fabs(curMaxRotationSpeed) <= 0.1f) return;
    engine::Rigidbody* body = Rigidbody();
    if (!body) return;
    const Vector3 local = LocalAngularVelocity();
    // At a curMaxRotationSpeed of 180 the turn is 5.4 before the slope factor. It is reversed only
    // at full reverse input: -1 flips it, -0.5 does not.
    const float turn = curMaxRotationSpeed * 0.03f * (m_verticalInput <= -1 ? -1.0f : 1.0f);
    requiredLocalAngularVelocity = Vector3(local.x, turn, local.z);
    body->SetAngularVelocity(Transform()->TransformDirection(requiredLocalAngularVelocity) * verticalKoefficient);
}

void kx_TankController::MoveWheels() {
    CurrentMovingSpeed = LocalVelocity().z;
    CurrentTorque = 0;
    const float now = engine::Time::time();
    // Remembers the last moment when drive and motion pointed the same way; the delayed brake
    // below counts from it.
    if (std::fabs(CurrentAcceleration) > 0.1f && (CurrentAcceleration >= 0) == (CurrentMovingSpeed >= 0)) lastBreak = now;
    float motor = 0, brake = 0;
    const kx_TankTrack* left = leftTrack.get();
    const engine::WheelCollider* reference = left ? left->wheelReference.get() : nullptr;
    // Motor and brake exclude each other. Without drive, or at top speed, a reference wheel
    // turning faster than 150 rpm brakes at once, while a slower one brakes after
    // transmissionSwitch seconds. With the defaults the brake torque is 1500 * 50 = 75000.
    if (CurrentMovingSpeed < topSpeed && std::fabs(CurrentAcceleration) > 0.1f) {
        motor = CurrentAcceleration * torque;
    } else if (reference && std::fabs(reference->rpm()) > 150) {
        brake = torque * BRAKE_KOEFFICIENT;
    } else if (now - lastBreak >= transmissionSwitch) {
        brake = torque * BRAKE_KOEFFICIENT;
    }
    CurrentTorque = motor;
    if (kx_TankTrack* track = leftTrack.get()) track->UpdateTorques(motor, brake);
    if (kx_TankTrack* track = rightTrack.get()) track->UpdateTorques(motor, brake);
}

// Finds how far the speed lies within the current gear's band and maps that to the gear's rev
// range. In gear 0 with the defaults, a speed of 3 out of 25 is 0.12 in a band from 0 to 0.2, so
// the target is 0.6 and the revs settle at 0.6.
void kx_TankController::CalculateRevs() {
    const float f = 1.0f / NoOfGears;
    const float s = std::fabs(CurrentMovingSpeed / topSpeed);
    const float lo = f * static_cast<float>(m_GearNum), hi = f * static_cast<float>(m_GearNum + 1);
    const float target = hi == lo ? 0.0f : std::clamp((s - lo) / (hi - lo), 0.0f, 1.0f);
    // Eases towards the target: a step of 0.02 seconds closes a tenth of the gap, and the clamp
    // keeps a long step from overshooting.
    m_GearFactor += (target - m_GearFactor) * std::clamp(engine::Time::deltaTime() * 5, 0.0f, 1.0f);
    const float g = static_cast<float>(m_GearNum) / NoOfGears;
    const float low = m_RevRangeBoundary * CurveFactor(g);
    const float high = g + m_RevRangeBoundary * (1 - g);
    Revs = ULerp(low, high, m_GearFactor);
}

// Moves oldSpeed towards newSpeed by a limited step and never past it. Slowing down without
// changing direction scales the step by inertionRatio, and crossing zero scales it by
// yAxisChangingDirectionInertion. From 2 to 0 with step 4, ratio 1.2 and a 0.02 second frame, the
// change is 0.096 and the result 1.904.
float kx_TankController::Accelerate(float oldSpeed, float newSpeed, float step, float inertionRatio, bool) const {
    float s = step;
    if ((newSpeed >= 0 && oldSpeed > 0 && newSpeed < oldSpeed) || (oldSpeed < 0 && oldSpeed < newSpeed && newSpeed <= 0))
        s = step * inertionRatio;
    if ((newSpeed > 0 && oldSpeed < 0) || (newSpeed < 0 && oldSpeed > 0)) s *= yAxisChangingDirectionInertion;
    s *= engine::Time::deltaTime();
    if (std::fabs(newSpeed - oldSpeed) <= s) return newSpeed;
    return oldSpeed + (newSpeed > oldSpeed ? s : -s);
}

void kx_TankController::UpdateWheelPoses() { UpdateWheelPoses(LocalVelocity(), LocalAngularVelocity().y); }

void kx_TankController::UpdateWheelPoses(const Vector3& localVelocity, float angular) {
    // Keeps the sign of the forward motion but grows with the square of the speed: 3 forward gives
    // 9, and 3 backward gives -9.
    const float speed = localVelocity.magnitude() * localVelocity.z;
    if (kx_TankTrack* track = leftTrack.get()) track->WheelUpdate(angular, speed);
    if (kx_TankTrack* track = rightTrack.get()) track->WheelUpdate(angular, speed);
}

// Reports the input as Move stored it, not the accumulated acceleration, so values that were not
// finite show up here as zeros.
void kx_TankController::GetVehicleInput(float& acceleration, float& steering, Vector3& velocity) {
    acceleration = m_verticalInput;
    steering = m_horizontalInput;
    velocity = Velocity();
}

void kx_TankController::OnEnterVehicle() {
    kx_TankCrosshair* crosshair = kx_TankCrosshair::Instance();
    kx_TankStateUI* state = kx_TankStateUI::Instance();
    // A scene without them is told once; the tank goes on without them.
    if (!crosshair && !warnedCrosshair_) {
        warnedCrosshair_ = true;
        engine::Debug::LogWarning("The scene has no tank crosshair: " + gameObject()->name() + " is driven without it.");
    }
    if (!state && !warnedState_) {
        warnedState_ = true;
        engine::Debug::LogWarning("The scene has no tank state display: " + gameObject()->name() + " is driven without it.");
    }
    if (crosshair) crosshair->SetActive(true);
    if (state) {
        // Set up before it is shown, so the display already has this tank's transform when it
        // turns on.
        state->SetupTank(kx_TankStateUI::VehicleCameraView(), Transform());
        state->SetActive(true);
        if (kx_VehicleManager* manager = GetComponent<kx_VehicleManager>()) manager->AddUpdateComponent(state);
    }
}

void kx_TankController::OnExitVehicle() {
    if (kx_TankCrosshair* crosshair = kx_TankCrosshair::Instance()) crosshair->SetActive(false);
    if (kx_TankStateUI* state = kx_TankStateUI::Instance()) state->SetActive(false);
}

}  // namespace Vantor::Runtime::Vehicles
