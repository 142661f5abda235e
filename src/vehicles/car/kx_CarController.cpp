/*
 * Turns the driver's inputs, one set per Move call, into steer, motor and brake torques, and then
 * into revs, gears and tyre effects. Move runs its helpers in a fixed order over shared fields:
 * the body's velocity is read first, and the drive, revs and gears all judge speed by that
 * reading. Traction control runs last and leaves its result in m_CurrentTorque, which drives the
 * next call. The fixed update only places the wheel meshes, so a car that gets no Move call keeps
 * its last torques.
 */
#include "vehicles/car/kx_CarController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/car/kx_CarWheel.h"

namespace Vantor::Runtime::Vehicles {

using engine::Vector3;

namespace {
// NaN and infinities become 0 here, because a clamp alone would let a NaN through to the wheels.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float ClampSigned(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
float CurveFactor(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }
}  // namespace

void kx_CarController::Awake() {
    kx_Vehicle::Awake();
    if (!m_Rigidbody) m_Rigidbody = GetComponent<engine::Rigidbody>();
}

void kx_CarController::Start() { Setup(); }

// Runs once, from Start or from the first Move, whichever comes first, so input that arrives
// before Start already finds the torque and the handbrake limit ready.
void kx_CarController::Setup() {
    if (setUp_) return;
    setUp_ = true;
    for (std::size_t i = 0; i < carWheels.size(); ++i)
        if (kx_CarWheel* wheel = carWheels[i].get()) wheel->wheelModel = m_WheelMeshes[i];
    if (engine::WheelCollider* front = Wheel(0))
        if (engine::Rigidbody* body = front->attachedRigidbody()) body->SetCenterOfMass(m_CentreOfMassOffset);
    // Replaces whatever value the field held, so even a light pull of the handbrake gives an
    // enormous brake torque.
    m_MaxHandbrakeTorque = std::numeric_limits<float>::max();
    if (!m_Rigidbody) m_Rigidbody = GetComponent<engine::Rigidbody>();
    // Traction control holds back part of the starting torque: a full torque of 1 with a control
    // of 0.1 starts at 0.9.
    m_CurrentTorque = m_FullTorqueOverAllWheels * (1.0f - m_TractionControl);
}

// Null covers a bad index, an empty wheel slot and a wheel without a collider, so callers need a
// single test and a car with fewer wheels still works.
engine::WheelCollider* kx_CarController::Wheel(int index) const {
    if (index < 0 || index >= 4) return nullptr;
    const kx_CarWheel* wheel = carWheels[static_cast<std::size_t>(index)].get();
    return wheel ? wheel->wheelCollider.get() : nullptr;
}

void kx_CarController::OnFixedUpdate() { PlaceWheelMeshes(); }

void kx_CarController::PlaceWheelMeshes() {
    for (int i = 0; i < 4; ++i) {
        const engine::WheelCollider* wheel = Wheel(i);
        engine::GameObject* mesh = m_WheelMeshes[static_cast<std::size_t>(i)].get();
        if (!wheel || !mesh) continue;
        Vector3 position;
        engine::Quaternion rotation;
        wheel->GetWorldPose(position, rotation);
        mesh->transform()->SetPositionAndRotation(position, rotation);
    }
}

void kx_CarController::Move(float steering, float accel, float footbrake, float handbrake, bool remote) {
    Setup();
    // The inputs are kept raw, before any clamping, because GetVehicleInput reports the throttle
    // and steer as they were given.
    m_steerin = steering;
    m_accel = accel;
    m_handbrake = handbrake;
    m_brakeInput = footbrake;

    AccelInput = Clamp01(accel);
    // The brake is the negative half of its axis: -0.4 gives 0.4, and positive values give 0.
    BrakeInput = -std::clamp(std::isfinite(footbrake) ? footbrake : 0.0f, -1.0f, 0.0f);
    handbrake = Clamp01(handbrake);
    steering = ClampSigned(steering);

    engine::Rigidbody* body = m_Rigidbody.get();
    Velocity = body ? body->velocity() : Vector3::zero();
    VelocityMagnitude = Velocity.magnitude();

    m_SteerAngle = steering * m_MaximumSteerAngle;
    // Covers a share of the remaining gap on each call: a step of 0.02 s with a responsiveness of
    // 6 closes 12 percent of it. The clamp prevents overshoot on long steps.
    smootSteer += (m_SteerAngle - smootSteer) * std::clamp(engine::Time::fixedDeltaTime() * steerResponsiveness, 0.0f, 1.0f);
    for (int i = 0; i < 2; ++i)
        if (engine::WheelCollider* wheel = Wheel(i)) wheel->SetSteerAngle(smootSteer);

    // Only a full brake or handbrake adds drag; any lesser input sets it back to 0.
    if (body) body->SetDrag(handbrake >= 1 || BrakeInput >= 1 ? breakResponsiveness : 0.0f);

    if (!remote) {
        SteerHelper();
        CapSpeed();
        ApplyDrive(AccelInput, BrakeInput);
    }
    // Must follow ApplyDrive, which can write the brake torque of the same rear wheels and would
    // otherwise undo the handbrake.
    if (handbrake > 0)
        for (int i = 2; i < 4; ++i)
            if (engine::WheelCollider* wheel = Wheel(i)) wheel->SetBrakeTorque(handbrake * m_MaxHandbrakeTorque);
    // Revs are worked out before the gear changes, so a shift shows in them from the next call on.
    CalculateRevs();
    if (!remote) {
        GearChanging();
        AddDownForce();
    }
    CheckForWheelSpin();
    TractionControl();
}

void kx_CarController::SteerHelper() {
    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* wheel = Wheel(i);
        if (!wheel) continue;
        engine::WheelHit hit;
        wheel->GetGroundHit(hit);
        // A wheel in the air: no help, and the heading is not taken.
        if (hit.normal == Vector3::zero()) return;
    }
    const float heading = transform()->eulerAngles().y;
    // Turns the velocity by part of the heading change since the last stored heading: with a
    // helper of 0.5, a turn of 4 degrees rotates it by 2. Changes of 10 degrees or more are left
    // out, which also covers the wrap from 359 to 0.
    if (std::fabs(m_OldRotation - heading) < 10.0f) {
        const float turn = (heading - m_OldRotation) * m_SteerHelper;
        const engine::Quaternion velRotation = engine::Quaternion::AngleAxis(turn, Vector3::up());
        if (engine::Rigidbody* body = m_Rigidbody.get(); body && !body->isKinematic()) {
            Velocity = velRotation * Velocity;
            body->SetVelocity(Velocity);
        }
    }
    m_OldRotation = heading;
}

void kx_CarController::CapSpeed() {
    engine::Rigidbody* body = m_Rigidbody.get();
    if (!body || body->isKinematic()) return;
    const float factor = m_SpeedType == SpeedType::MPH ? kMphPerMs : kKphPerMs;
    Vector3 velocity = body->velocity();
    CarVelocity = velocity.magnitude() * factor;
    // Keeps the direction and cuts only the length: a cap of 200 mph is about 89.4 m/s. The extra
    // push is added after the cap, so it can carry the car past it.
    if (CarVelocity > m_Topspeed && factor > 0) velocity = velocity.normalized() * (m_Topspeed / factor);
    if (isFactorOn) velocity += FactorDirection * FactorForce;
    body->SetVelocity(velocity);
}

void kx_CarController::ApplyDrive(float accel, float footbrake) {
    // The thrust is shared among the driven wheels, so the total is the same for each drive type
    // when all wheels are present.
    const float thrust = m_CurrentTorque * accel;
    switch (m_CarDriveType) {
        case CarDriveType::FourWheelDrive:
            for (int i = 0; i < 4; ++i)
                if (engine::WheelCollider* wheel = Wheel(i)) wheel->SetMotorTorque(thrust / 4.0f);
            break;
        case CarDriveType::FrontWheelDrive:
            for (int i = 0; i < 2; ++i)
                if (engine::WheelCollider* wheel = Wheel(i)) wheel->SetMotorTorque(thrust / 2.0f);
            break;
        case CarDriveType::RearWheelDrive:
            for (int i = 2; i < 4; ++i)
                if (engine::WheelCollider* wheel = Wheel(i)) wheel->SetMotorTorque(thrust / 2.0f);
            break;
    }
    const Vector3 forward = transform()->forward();
    // The same pedal brakes or reverses. It brakes only above 5 mph with the motion within 50
    // degrees of the nose; a zero velocity has no direction to compare.
    const bool forwardAndFast = CurrentSpeed() > 5 && Velocity != Vector3::zero() && Vector3::Angle(forward, Velocity) < 50.0f;
    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* wheel = Wheel(i);
        if (!wheel) continue;
        if (forwardAndFast) {
            wheel->SetBrakeTorque(m_BrakeTorque * footbrake);
        } else if (footbrake > 0) {
            wheel->SetBrakeTorque(0);
            // Replaces the motor torque that the drive split has just set for this wheel.
            wheel->SetMotorTorque(-m_ReverseTorque * footbrake);
        }
    }
}

// Places s within the gear's own band: with five gears, gear 2 spans 0.4 to 0.6, so 0.5 gives 0.5.
// Speeds outside the band stick to 0 or 1.
float kx_CarController::GearFactorTarget(float s, int gear) {
    const float f = 1.0f / static_cast<float>(NoOfGears);
    const float low = f * static_cast<float>(gear), high = f * static_cast<float>(gear + 1);
    if (high == low) return 0;
    return std::clamp((s - low) / (high - low), 0.0f, 1.0f);
}

void kx_CarController::CalculateRevs() {
    const float s = m_Topspeed != 0 ? std::fabs(CurrentSpeed() / m_Topspeed) : 0.0f;
    const float target = GearFactorTarget(std::isfinite(s) ? s : 0.0f, m_GearNum);
    m_GearFactor += (target - m_GearFactor) * std::clamp(engine::Time::fixedDeltaTime() * 5.0f, 0.0f, 1.0f);
    const float g = static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears);
    // Higher gears start from higher revs. With a boundary of 1, gear 0 runs from 0 to 1, while
    // gear 2 runs from 0.64 to 1.
    const float low = m_RevRangeBoundary * CurveFactor(g);
    const float high = g + m_RevRangeBoundary * (1.0f - g);
    Revs = low + (high - low) * m_GearFactor;
}

void kx_CarController::GearChanging() {
    const float s = m_Topspeed != 0 ? std::fabs(CurrentSpeed() / m_Topspeed) : 0.0f;
    if (!std::isfinite(s)) return;
    const float f = 1.0f / static_cast<float>(NoOfGears);
    // At most one gear changes per call: in gear 2, a fraction below 0.4 drops to gear 1 and one
    // above 0.6 climbs to gear 3. Gears run from 0 to 4.
    const int before = m_GearNum;
    if (m_GearNum > 0 && s < f * static_cast<float>(m_GearNum)) --m_GearNum;
    if (s > f * static_cast<float>(before + 1) && m_GearNum < NoOfGears - 1) ++m_GearNum;
}

void kx_CarController::AddDownForce() {
    engine::WheelCollider* front = Wheel(0);
    engine::Rigidbody* body = front ? front->attachedRigidbody() : m_Rigidbody.get();
    if (!body || body->isKinematic()) return;
    // Pushes along the car's own down axis and grows with speed, so a standing car gets none.
    body->AddForce(-transform()->up() * m_Downforce * body->velocity().magnitude());
}

void kx_CarController::CheckForWheelSpin() {
    for (int i = 0; i < 4; ++i) {
        engine::WheelCollider* collider = Wheel(i);
        kx_CarWheel* wheel = carWheels[static_cast<std::size_t>(i)].get();
        if (!collider || !wheel) continue;
        engine::WheelHit hit;
        collider->GetGroundHit(hit);
        if (std::fabs(hit.forwardSlip) >= m_SlipLimit || std::fabs(hit.sidewaysSlip) >= m_SlipLimit) {
            wheel->EmitTyreSmoke();
            // A slipping wheel starts its sound only when no wheel of the car is marked as
            // playing, while smoke comes from every slipping wheel.
            const bool anyPlaying = std::any_of(carWheels.begin(), carWheels.end(),
                                                [](const engine::Ref<kx_CarWheel>& w) { return w && w->PlayingAudio; });
            if (!anyPlaying) wheel->PlayAudio();
            continue;
        }
        if (wheel->PlayingAudio) wheel->StopAudio();
        wheel->EndSkidTrail();
    }
}

void kx_CarController::TractionControl() {
    int from = 0, to = 4;
    if (m_CarDriveType == CarDriveType::FrontWheelDrive) to = 2;
    if (m_CarDriveType == CarDriveType::RearWheelDrive) from = 2;
    // The torque is adjusted once for each driven wheel, so four-wheel drive can move it four
    // times in one call.
    for (int i = from; i < to; ++i) {
        engine::WheelCollider* wheel = Wheel(i);
        if (!wheel) continue;
        engine::WheelHit hit;
        wheel->GetGroundHit(hit);
        AdjustTorque(hit.forwardSlip);
    }
}

void kx_CarController::AdjustTorque(float forwardSlip) {
    if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0) {
        m_CurrentTorque -= 10 * m_TractionControl;
    } else {
        // Torque returns in the same steps as it was cut: a control of 0.1 moves it by 1 per
        // driven wheel, up to the full torque.
        m_CurrentTorque += 10 * m_TractionControl;
        if (m_CurrentTorque > m_FullTorqueOverAllWheels) m_CurrentTorque = m_FullTorqueOverAllWheels;
    }
}

void kx_CarController::ApplyFactor(bool apply, const Vector3& direction, float force) {
    isFactorOn = apply;
    FactorDirection = direction;
    // Stored at a tenth of the given force, since CapSpeed adds it to the velocity on every local
    // Move until it is switched off.
    FactorForce = force * 0.1f;
}

void kx_CarController::GetVehicleInput(float& acceleration, float& steering, Vector3& velocity) {
    acceleration = m_accel;
    steering = m_steerin;
    const engine::Rigidbody* body = m_Rigidbody.get();
    velocity = body ? body->velocity() : Vector3::zero();
}

void kx_CarController::SetVehicleInput(float acceleration, float steering, const Vector3& velocity) {
    // Written before Move, which reads the body's velocity back for the revs. A kinematic body is
    // left alone, so its own velocity counts instead.
    if (engine::Rigidbody* body = m_Rigidbody.get(); body && !body->isKinematic()) body->SetVelocity(velocity);
    Move(steering, acceleration, 0, 0, true);
}

void kx_CarController::SetVehicleInput(float acceleration, float steering, bool isRemote) {
    Move(steering, acceleration, 0, 0, isRemote);
}

void kx_CarController::OnEnterVehicle() {
    for (int i = 0; i < 4; ++i)
        if (engine::WheelCollider* wheel = Wheel(i)) {
            // Clears the brake torque that the full handbrake of OnExitVehicle left on the rear
            // wheels.
            wheel->SetBrakeTorque(0);
            wheel->SetMotorTorque(-m_ReverseTorque);
        }
}

// One last local step without throttle and with the handbrake fully on, so the parked car gets the
// extra drag and locked rear wheels.
void kx_CarController::OnExitVehicle() { Move(0, 0, 1, 1, false); }

}  // namespace Vantor::Runtime::Vehicles
