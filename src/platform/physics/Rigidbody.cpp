/*
 * Passes a body's settings, velocities, pose and forces on to its Bullet body while the physics
 * world holds a record for it. Without a record, reads and pose or velocity changes fall back on
 * the component's own fields or on the transform, whereas forces and torques are dropped. Most
 * calls go through Record(), which first lets the world catch up on pending registrations and
 * shape changes. Setters store the value in the component, then use Changed to reapply the
 * settings or to queue a rebuild.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

Rigidbody::~Rigidbody() = default;

// Only queues the body. The record appears at a later Refresh, which Record() triggers when
// something needs it sooner.
void Rigidbody::OnEnable() { PhysicsWorld::Current().MarkDirty(*this); }

void Rigidbody::OnDisable() {
    // The world that holds the record, whichever client's world is current:
    // a listed record's body is live (the step's walks rely on it).
    if (record_ && record_->world) record_->world->Remove(*this);
}

// Can still return null after the refresh, for an inactive, disabled or dying body, so callers
// have to check the result.
BodyRecord* Rigidbody::Record() const {
    if (!record_ && isActiveAndEnabled() && !isDestroying()) PhysicsWorld::Current().Refresh();
    // A queued rebuild can move the centre of mass, so it is carried out before anyone reads the
    // record.
    if (record_ && record_->shapeDirty) PhysicsWorld::Current().Refresh();
    return record_;
}

// With no record there is nothing to update: the new value simply waits in the component's field.
void Rigidbody::Changed(bool rebuild) {
    if (!record_) return;
    if (rebuild) {
        record_->world->MarkShapeDirty(*record_);
    } else {
        record_->world->ApplyBodySettings(*record_);
    }
}

void Rigidbody::SetMass(float m) {
    // Kept above zero because Bullet treats a mass of 0 as a static body.
    mass_ = std::max(m, 1e-7f);
    Changed(false);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    Changed(false);
}

void Rigidbody::SetIsKinematic(bool value) {
    // Setting the same value again must not cost a rebuild.
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    Changed(true);
}

void Rigidbody::SetDetectCollisions(bool value) {
    detectCollisions_ = value;
    if (record_) {
        // Bullet leaves pairs of sleeping bodies untested, so the body is woken for the new filter
        // to show. The true forces this on kinematic bodies too, which a plain activate() skips.
        record_->body->activate(true);
        if (record_->world) record_->world->FiltersChanged();
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    Changed(false);
}

void Rigidbody::SetFreezeRotation(bool value) {
    // Position freezes survive both ways: FreezePositionX (2) becomes 2 | 112 = 114 when rotation
    // is frozen, and 2 again when it is released.
    SetConstraints(static_cast<RigidbodyConstraints>(value ? (constraints_ | FreezeRotation) : (constraints_ & ~FreezeRotation)));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionMode_ = mode;
    Changed(false);
}

void Rigidbody::SetSleepThreshold(float v) {
    sleepThreshold_ = std::max(v, 0.0f);
    Changed(false);
}

Vector3 Rigidbody::centerOfMass() const {
    const BodyRecord* r = Record();
    return r ? r->com : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    Changed(true);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    Changed(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Bullet places a body's origin at its centre of mass, so this needs no offset.
    if (const BodyRecord* r = Record()) return FromBt(r->body->getCenterOfMassPosition());
    return transform()->position() + transform()->rotation() * centerOfMass_;
}

namespace {
// A kinematic body left out of the step reports the velocity the step would have given it.
const BodyRecord* WithVelocity(BodyRecord* r) {
    if (r && r->idle) r->world->DeriveIdleVelocity(*r);
    return r;
}
}  // namespace

// WithVelocity has to run before the Bullet body is read, or an idle kinematic body would report
// an outdated velocity.
Vector3 Rigidbody::velocity() const {
    const BodyRecord* r = WithVelocity(Record());
    return r ? FromBt(r->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (BodyRecord* r = Record()) {
        // Ignored for a registered kinematic body, whose velocity comes from its movement. Without
        // a record the value is stored whether the body is kinematic or not.
        if (isKinematic_) return;
        r->body->setLinearVelocity(ToBt(v));
        // A zero velocity does not wake a sleeping body.
        if (v.sqrMagnitude() > 0) r->body->activate(true);
    } else {
        velocity_ = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const BodyRecord* r = WithVelocity(Record());
    return r ? FromBt(r->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (BodyRecord* r = Record()) {
        if (isKinematic_) return;
        r->body->setAngularVelocity(ToBt(w));
        if (w.sqrMagnitude() > 0) r->body->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const BodyRecord* r = WithVelocity(Record());
    // Linear velocity plus spin times arm: turning at (0, 2, 0) with an arm of (3, 0, 0) adds (0,
    // 0, -6).
    if (!r) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
    // Despite its name, the Bullet call wants the arm from the centre of mass in world axes, not a
    // point in local space.
    return FromBt(r->body->getVelocityInLocalPoint(ToBt(worldPoint) - r->body->getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const {
    if (const BodyRecord* r = Record()) {
        // Steps back from the centre of mass to the object's origin. With com (0, 1, 0), no
        // rotation and the Bullet origin at (5, 3, 0), the result is (5, 2, 0).
        const btTransform frame = r->body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-r->com));
        return FromBt(frame.getOrigin());
    }
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (const BodyRecord* r = Record()) return FromBt(r->body->getWorldTransform().getRotation());
    return transform()->rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    // The transform goes first: Teleport is given only the record, not the new pose.
    transform()->SetPosition(p);
    if (BodyRecord* r = Record()) r->world->Teleport(*r);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
    if (BodyRecord* r = Record()) r->world->Teleport(*r);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (BodyRecord* r = Record()) {
        // Nothing moves yet. A second call before the step replaces the target, and the rotation
        // target has its own flag, so either can be set alone.
        r->hasMoveTarget = true;
        r->moveTarget = p;
    } else {
        transform()->SetPosition(p);
    }
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (BodyRecord* r = Record()) {
        r->hasRotateTarget = true;
        r->rotateTarget = q.normalized();
    } else {
        transform()->SetRotation(q);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    BodyRecord* r = Record();
    if (!r || isKinematic_) return;
    btRigidBody& b = *r->body;
    const btVector3 f = ToBt(force);
    // Bullet takes only forces, summed until the step, and impulses, applied at once. The modes
    // that ignore mass multiply by it beforehand: a VelocityChange of 3 on mass 2 is an impulse of
    // 6, which Bullet divides back to 3.
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        case ForceMode::Acceleration: b.applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(f * mass_); break;
    }
    // A sleeping body is not integrated, so without this the push would have no effect.
    b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    BodyRecord* r = Record();
    if (!r || isKinematic_) return;
    btRigidBody& b = *r->body;
    const btVector3 f = ToBt(force);
    // The arm from the centre of mass is what makes an off-centre push turn the body. The
    // mass-free modes cancel mass only, so the turn still depends on inertia.
    const btVector3 rel = ToBt(worldPosition) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b.applyForce(f, rel); break;
        case ForceMode::Acceleration: b.applyForce(f * mass_, rel); break;
        case ForceMode::Impulse: b.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b.applyImpulse(f * mass_, rel); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    BodyRecord* r = Record();
    if (!r || isKinematic_) return;
    btRigidBody& b = *r->body;
    const btVector3 t = ToBt(torque);
    // Bullet stores the inverse world tensor, so it is inverted back. Multiplying by it makes
    // Acceleration and VelocityChange turn light and heavy bodies alike.
    const btMatrix3x3 inertia = b.getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Acceleration: b.applyTorque(inertia * t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b.applyTorqueImpulse(inertia * t); break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    BodyRecord* r = Record();
    if (!r || isKinematic_) return;
    const Vector3 center = worldCenterOfMass();
    // Distance to the nearest point of the body's colliders.
    float distance = Vector3::Distance(center, position);
    for (ColliderRecord* child : r->children) {
        // Starts from the centre of mass and can only get shorter. A blast inside a collider gives
        // distance 0 and thus full force; colliders whose reference has died are skipped.
        if (Collider* c = child->ref.get()) distance = std::min(distance, Vector3::Distance(c->ClosestPoint(position), position));
    }
    if (radius > 0 && distance > radius) return;
    // With radius 10 and distance 4 the scale is 0.6, so a force of 500 pushes with 300.
    const float scale = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // The lowered origin changes the direction only; the falloff above uses the real position.
    const Vector3 origin = position - Vector3::up() * upwardsModifier;
    Vector3 dir = (center - origin).normalized();
    // A blast exactly at the centre of mass has no direction of its own, so it pushes up.
    if (dir.sqrMagnitude() == 0) dir = Vector3::up();
    AddForce(dir * (force * scale), mode);
}

bool Rigidbody::IsSleeping() const {
    const BodyRecord* r = Record();
    // Kinematic and unregistered bodies never count as sleeping.
    return r && !isKinematic_ && !r->body->isActive();
}

void Rigidbody::Sleep() {
    BodyRecord* r = Record();
    if (!r || isKinematic_) return;
    // Velocities are cleared before the state changes, so a body woken later starts from rest
    // instead of resuming its old motion.
    r->body->setLinearVelocity(btVector3(0, 0, 0));
    r->body->setAngularVelocity(btVector3(0, 0, 0));
    r->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (BodyRecord* r = Record(); r && !isKinematic_) r->body->activate(true);
}

}  // namespace engine
