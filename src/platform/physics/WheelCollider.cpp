/*
 * Simulates a sprung wheel with one downward ray per step instead of a rolling shape. Simulate
 * turns the ray's distance into suspension load, the load into grip limits, and then pushes the
 * attached body with the suspension, drive, brake and side forces. Enabling and disabling add the
 * wheel to and remove it from the world that steps it. Compression and spin carry over from step
 * to step, and GetGroundHit and GetWorldPose report what the last step left behind.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {
constexpr float kRad2Deg = 57.2957795f;

// Grip of a tyre for a slip, as a share of the load.
float Grip(const WheelFrictionCurve& c, float slip) {
    // The curve climbs to the extremum, slopes to the asymptote, then stays flat. With points
    // (0.4, 1) and (0.8, 0.5) and stiffness 1, slip 0.2 gives 0.5, 0.6 gives 0.75 and 2 gives 0.5.
    const float s = std::fabs(slip);
    float v;
    if (s <= c.extremumSlip) {
        // An extremum at slip 0 would divide by zero, so it yields the peak value directly.
        v = c.extremumSlip > 0 ? c.extremumValue * s / c.extremumSlip : c.extremumValue;
    } else if (s <= c.asymptoteSlip && c.asymptoteSlip > c.extremumSlip) {
        const float t = (s - c.extremumSlip) / (c.asymptoteSlip - c.extremumSlip);
        v = c.extremumValue + (c.asymptoteValue - c.extremumValue) * t;
    } else {
        v = c.asymptoteValue;
    }
    return v * c.stiffness;
}
}  // namespace

ShapeDesc WheelCollider::Describe() const {
    ShapeDesc d;
    d.type = ShapeType::Sphere;
    d.center = center_;
    d.radius = radius_;
    return d;
}

void WheelCollider::OnEnable() { PhysicsWorld::Current().AddWheel(*this); }

void WheelCollider::OnDisable() {
    // Keeps GetGroundHit from reporting an old contact while the wheel is disabled.
    grounded_ = false;
    // The world that steps it, whichever client is current.
    if (world_) world_->RemoveWheel(*this);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // The caller's hit is left untouched when the wheel is in the air.
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    // In the air the wheel hangs at full travel.
    const float travel = grounded_ ? suspensionLength_ : suspensionDistance_;
    position = t->TransformPoint(center_) - t->up() * travel;
    // Applied right to left: spin about the axle, then steering, then the object's own rotation.
    rotation = t->rotation() * Quaternion::Euler(0, steerAngle_, 0) * Quaternion::Euler(spinDegrees_, 0, 0);
}

void WheelCollider::Simulate(PhysicsWorld& world, float dt) {
    Rigidbody* rb = attachedRigidbody();
    BodyRecord* br = rb ? world.RecordOf(*rb) : nullptr;
    // Solid disc: mass 20 and radius 0.5 give 2.5.
    const float inertia = 0.5f * mass_ * radius_ * radius_;
    // Without a registered, dynamic body there is nothing to push, so the step ends here and the
    // spin stays as it was.
    if (!br || rb->isKinematic()) {
        grounded_ = false;
        return;
    }
    const Transform* t = transform();
    const Vector3 up = t->up();
    const Vector3 origin = t->TransformPoint(center_);
    QueryFilter filter;
    filter.hitTriggers = false;
    // The ray starts within the vehicle and must not hit its own body.
    filter.ignoreObject = br->body.get();
    // Starts empty and gains a bit for each layer this object's layer collides with, so the wheel
    // rests only on those.
    filter.layerMask = 0;
    for (int layer = 0; layer < Layers::Count; ++layer)
        if (!world.GetIgnoreLayerCollision(gameObject()->layer(), layer)) filter.layerMask |= 1 << layer;

    RaycastHit ray;
    const float reach = suspensionDistance_ + radius_;
    grounded_ = world.RayClosest(origin, -up, reach, filter, &ray);
    if (!grounded_) {
        // Free wheel: torque spins it, damping and brakes slow it.
        compression_ = 0;
        suspensionLength_ = suspensionDistance_;
        float accel = motorTorque_ / inertia;
        // Capped so that the largest brake torque stays finite through the division and the step.
        const float brake = std::min(brakeTorque_ / inertia, 1e30f) * dt;
        angularVelocity_ += accel * dt;
        // Brakes stop the wheel but never reverse it: with a brake step of 5, speed 3 becomes 0
        // and -8 becomes -3.
        angularVelocity_ = std::fabs(angularVelocity_) <= brake ? 0 : angularVelocity_ - std::copysign(brake, angularVelocity_);
        angularVelocity_ *= 1.0f / (1.0f + dampingRate_ * dt);
        spinDegrees_ = std::fmod(spinDegrees_ + angularVelocity_ * dt * kRad2Deg, 360.0f);
        hit_ = WheelHit{};
        return;
    }

    // Suspension: spring on the compression, damper on its rate.
    suspensionLength_ = std::clamp(ray.distance - radius_, 0.0f, suspensionDistance_);
    // For travel 0.3, radius 0.5 and a hit at 0.7, the length is 0.2 and the compression 0.1.
    const float compression = suspensionDistance_ - suspensionLength_;
    // Needs the previous step's compression_, so it comes before the field is overwritten.
    const float rate = dt > 0 ? (compression - compression_) / dt : 0;
    compression_ = compression;
    // The ground cannot pull: a damper outweighing the spring on rebound gives zero load, not a
    // negative one.
    const float load = std::max(0.0f, spring_.spring * compression + spring_.damper * rate);
    sprungMass_ = load / std::max(std::fabs(world.gravity().y), 0.01f);

    // Tyre frame on the ground plane.
    const Vector3 n = ray.normal;
    const Quaternion steer = Quaternion::AngleAxis(steerAngle_, up);
    Vector3 forward = steer * t->forward();
    // Flattened onto the contact plane so that drive and brake forces run along a slope, not into
    // it.
    forward = (forward - n * Vector3::Dot(forward, n)).normalized();
    const Vector3 side = Vector3::Cross(n, forward).normalized();
    const Vector3 v = rb->GetPointVelocity(ray.point);
    const float vf = Vector3::Dot(v, forward);
    const float vs = Vector3::Dot(v, side);

    // Share of the body's mass this wheel has to stop.
    const float share = std::max(rb->mass() * 0.25f, 0.01f);
    float longitudinal = motorTorque_ / radius_;
    if (brakeTorque_ > 0) {
        // The force that would halt this share within one step; braking is capped by it so it
        // cannot push the car backwards. Speed 2, share 300 and dt 0.02 give 30000.
        const float stop = std::fabs(vf) * share / std::max(dt, 1e-4f);
        longitudinal -= std::copysign(std::min(std::min(brakeTorque_ / radius_, 1e30f), stop), vf);
    }
    // The floor of 0.5 calms the angle near standstill: a sideways drift of 0.1 at no forward
    // speed reads as about 0.2 radians, not a right angle.
    const float sideSlip = std::atan2(vs, std::max(std::fabs(vf), 0.5f));
    float lateral = -vs * share / std::max(dt, 1e-4f);

    // Taken at the extremum, so forward grip stays at its peak however much the wheel spins; side
    // grip follows its curve.
    const float forwardLimit = Grip(forward_, forward_.extremumSlip) * load;
    const float sideLimit = Grip(sideways_, sideSlip) * load;
    const float wantedLongitudinal = longitudinal;
    longitudinal = std::clamp(longitudinal, -forwardLimit, forwardLimit);
    lateral = std::clamp(lateral, -sideLimit, sideLimit);

    rb->AddForceAtPosition(up * load, ray.point);
    // Tyre forces act at the height of the centre of mass, so grip does not rock the body.
    const Vector3 grip = ray.point + up * Vector3::Dot(rb->worldCenterOfMass() - ray.point, up);
    rb->AddForceAtPosition(forward * longitudinal + side * lateral, grip);

    // Rolling with the ground, plus the spin of torque the tyre could not pass on.
    const float excess = wantedLongitudinal - longitudinal;
    const float rolling = vf / radius_;
    const float spin = std::clamp(excess * radius_ / inertia * dt, -200.0f, 200.0f);
    // Worked out afresh from ground speed, so surplus spin does not build up over steps.
    angularVelocity_ = rolling + spin;
    spinDegrees_ = std::fmod(spinDegrees_ + angularVelocity_ * dt * kRad2Deg, 360.0f);

    hit_.point = ray.point;
    hit_.normal = n;
    hit_.forwardDir = forward;
    hit_.sidewaysDir = side;
    hit_.force = load;
    // Force beyond the grip as a share of the load: 1500 over 3500 is about 0.43. The sideways
    // slip is an angle in radians.
    hit_.forwardSlip = load > 0 ? excess / load : 0;
    hit_.sidewaysSlip = sideSlip;
    hit_.collider = ray.collider_;
}

}  // namespace engine
