/*
 * Keeps the physics world's record of a collider in step with the component's life, and answers
 * questions about its geometry and body. Enabling it or changing its shape marks it dirty in the
 * world, disabling removes it, and destruction makes the world forget it. Bounds and closest point
 * are worked out from the current transform, while Raycast asks the world. The hit report
 * accessors at the end resolve their stored handles on each call, so their results can be null.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/detail/Shapes.h"

namespace engine {

Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsWorld::Current().MarkDirty(*this); }

void Collider::OnDisable() {
    // The world that holds the record, whichever client's world is current.
    if (record_ && record_->world) record_->world->Remove(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->Forget(*this);
}

void Collider::ShapeChanged() {
    // A disabled collider needs no mark here, because OnEnable marks it later.
    if (isActiveAndEnabled())
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->MarkDirty(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& m) {
    material_ = m;
    ShapeChanged();
}

// Finds the nearest enabled body, from this object upward; a disabled one is passed over and the
// search goes on to the parents.
Rigidbody* Collider::attachedRigidbody() const {
    if (Rigidbody* rb = ownBody_.get(); rb && rb->isActiveAndEnabled()) return rb;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
            // Only a body on the collider's own object is cached. One on an ancestor is looked up
            // on each call, so a change of parent cannot leave a stale answer.
            if (t == transform()) ownBody_ = rb;
            return rb;
        }
    }
    return nullptr;
}

namespace {
void WorldShape(const Collider& c, const ShapeDesc& d, Vector3& pos, Quaternion& rot, physics_detail::ScaledShape& s) {
    const Transform* t = c.transform();
    const Vector3 scale = t->lossyScale();
    rot = t->rotation();
    // The centre is scaled before it is rotated: (1,0,0) at scale 2, turned 180 degrees about y,
    // lands at (-2,0,0) from the position.
    pos = t->position() + rot * Vector3::Scale(d.center, scale);
    s = physics_detail::Scaled(d, scale);
}
}  // namespace

Bounds Collider::bounds() const {
    const ShapeDesc d = Describe();
    Vector3 pos;
    Quaternion rot;
    physics_detail::ScaledShape s;
    WorldShape(*this, d, pos, rot, s);
    return physics_detail::ShapeBounds(d, s, pos, rot);
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    const ShapeDesc d = Describe();
    Vector3 pos;
    Quaternion rot;
    physics_detail::ScaledShape s;
    WorldShape(*this, d, pos, rot, s);
    return physics_detail::ShapeClosestPoint(d, s, pos, rot, position);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    PhysicsWorld* w = PhysicsWorld::Find();
    // Without a world this is false and hit stays untouched.
    return w && w->RaySingle(*this, ray.origin, ray.direction, maxDistance, &hit);
}

// Hit reports ---------------------------------------------------------------------------

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider_.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    // The body's transform wins, so for a collider on a child object this can differ from
    // gameObject(), which stays with the collider.
    if (Rigidbody* rb = rigidbody()) return rb->transform();
    Collider* c = collider_.get();
    return c ? c->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider_.get();
    return c ? c->gameObject() : nullptr;
}

GameObject* Collision::gameObject() const {
    Collider* c = collider_.get();
    return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    if (Rigidbody* rb = rigidbody_.get()) return rb->transform();
    Collider* c = collider_.get();
    return c ? c->transform() : nullptr;
}

Rigidbody* ControllerColliderHit::rigidbody() const {
    Collider* c = collider_.get();
    return c ? c->attachedRigidbody() : nullptr;
}

GameObject* ControllerColliderHit::gameObject() const {
    Collider* c = collider_.get();
    return c ? c->gameObject() : nullptr;
}

// Unlike RaycastHit, this gives the collider's own transform even when a body is attached.
Transform* ControllerColliderHit::transform() const {
    Collider* c = collider_.get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
