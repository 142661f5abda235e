#pragma once
// A wheel of a vehicle body: a suspension ray from the wheel centre down the
// object's up axis, a spring and damper, and tyre forces from motor torque,
// brake torque and steering applied to the body it belongs to. It is not a
// solid shape: the body's other colliders carry the vehicle.

#include <cmath>
#include <limits>

#include "platform/physics/Collider.h"

namespace engine {

struct JointSpring {
    float spring = 35000;  // N per metre of compression
    float damper = 4500;   // N per metre per second
    float targetPosition = 0.5f;
};

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;  // suspension force
    // Slip along the rolling direction (positive when spinning faster than the
    // ground) and across it.
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Ref<Collider> collider;
};

class WheelCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r < 0.01f ? 0.01f : r; }
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float d) { suspensionDistance_ = d < 0 ? 0 : d; }
    const JointSpring& suspensionSpring() const { return spring_; }
    void SetSuspensionSpring(const JointSpring& s) { spring_ = s; }
    float mass() const { return mass_; }
    void SetMass(float m) { mass_ = m < 0.0001f ? 0.0001f : m; }
    float wheelDampingRate() const { return dampingRate_; }
    void SetWheelDampingRate(float r) { dampingRate_ = r < 0 ? 0 : r; }
    const WheelFrictionCurve& forwardFriction() const { return forward_; }
    void SetForwardFriction(const WheelFrictionCurve& c) { forward_ = c; }
    const WheelFrictionCurve& sidewaysFriction() const { return sideways_; }
    void SetSidewaysFriction(const WheelFrictionCurve& c) { sideways_ = c; }

    float motorTorque() const { return motorTorque_; }
    // A non-finite torque is taken as none (motor) or as the largest brake (an infinite brake).
    void SetMotorTorque(float t) { motorTorque_ = std::isfinite(t) ? t : 0.0f; }
    float brakeTorque() const { return brakeTorque_; }
    // Any torque up to the largest float; it locks the wheel without ever putting inf or NaN in the body.
    void SetBrakeTorque(float t) {
        brakeTorque_ = std::isnan(t) || t < 0 ? 0.0f : (std::isinf(t) ? std::numeric_limits<float>::max() : t);
    }
    // Degrees about the object's up axis, positive to the right.
    float steerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees) { steerAngle_ = degrees; }

    bool isGrounded() const { return grounded_; }
    float rpm() const { return angularVelocity_ * 60.0f / (2.0f * 3.14159265f); }
    float sprungMass() const { return sprungMass_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel is drawn: at the suspension's length, steered and spun.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    ShapeDesc Describe() const override;
    void OnEnable() override;
    void OnDisable() override;

    // One suspension and tyre update before the world steps (internal).
    void Simulate(PhysicsWorld& world, float dt);

private:
    friend class PhysicsWorld;
    // The world that steps it while it is enabled (the world clears it when it goes first).
    PhysicsWorld* world_ = nullptr;
    Vector3 center_;
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_;
    float mass_ = 20;
    float dampingRate_ = 0.25f;
    WheelFrictionCurve forward_;
    WheelFrictionCurve sideways_{0.2f, 1, 0.5f, 0.75f, 1};
    float motorTorque_ = 0;
    float brakeTorque_ = 0;
    float steerAngle_ = 0;

    bool grounded_ = false;
    WheelHit hit_;
    float compression_ = 0;
    float suspensionLength_ = 0;
    float angularVelocity_ = 0;  // radians per second
    float spinDegrees_ = 0;
    float sprungMass_ = 0;
};

}  // namespace engine
