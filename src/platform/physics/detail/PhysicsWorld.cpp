// Registration of colliders and bodies, world settings and collision filters.
#include "platform/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/Broadphase.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/Filters.h"
#include "platform/physics/detail/Shapes.h"

namespace engine {

using namespace physics_detail;

namespace {

// Turning faster than this (radians a second) keeps any body awake, however
// small: a spinning coin does not sleep.
constexpr float kMaxAngularSleepSpeed = 1.0f;

// A body below its sleep threshold this long falls asleep (with everything it
// touches): half a second, where Bullet would wait two, so a corpse that came
// to rest stops simulating soon after. Bullet keeps the time in a process
// global; it is set once while the program loads, before any client thread runs.
constexpr float kSettleTime = 0.5f;
bool SetSettleTime() {
    gDeactivationTime = kSettleTime;
    return true;
}
[[maybe_unused]] const bool kSettleTimeSet = SetSettleTime();

// Pairs rejected by the filters lose their contacts at once, so a pair that
// stops colliding (ignored, other layer) does not keep stale contact points.
// A pair allowed through keeps the epoch of that answer in the pair (Bullet
// leaves the field to its user and clears it in every new pair).
// The bounds of an object's shape where it is, kept in its world object for
// the rest of the dispatch pass (poses do not change during one).
void ShapeBounds(const btCollisionObject* o, WorldObject* wo, std::uint64_t pass, btVector3& lo, btVector3& hi) {
    if (wo && wo->boundsPass == pass) {
        lo = wo->boundsLo;
        hi = wo->boundsHi;
        return;
    }
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    if (!wo) return;
    wo->boundsPass = pass;
    wo->boundsLo = lo;
    wo->boundsHi = hi;
}

void FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Bullet tests no pair of two sleeping objects (see needsCollision): with
    // no collision algorithm to free either, the filters have nothing to do.
    const bool asleep = !a->isActive() && !b->isActive();
    if (asleep && !pair.m_algorithm) return;
    WorldObject* wa = ObjectOf(a);
    WorldObject* wb = ObjectOf(b);
    bool allowed = true;
    const int epoch = static_cast<FilteringDispatcher&>(dispatcher).answerEpoch();
    if (wa && wb && (epoch == 0 || pair.m_internalTmpValue != epoch)) {
        allowed = StructuralPair(*wa, *wb) && wa->DetectsCollisions() && wb->DetectsCollisions() &&
                  ObjectsInteract(*wa, *wb);
        pair.m_internalTmpValue = allowed ? epoch : 0;
    }
    // A body that is its collider's shape meets others only while the shapes'
    // own bounds overlap, as the collider did inside a compound: the pair's
    // bounds in the broadphase are wider, and contacts found in that margin
    // would stop a falling body before it touches and wake sleepers nearby.
    // Each object's bounds are worked out once a pass, however many pairs it is in (a floor under a corpse).
    if (allowed && ((wa && wa->body && wa->body->direct) || (wb && wb->body && wb->body->direct))) {
        const std::uint64_t pass = static_cast<FilteringDispatcher&>(dispatcher).dispatchPass();
        btVector3 loA, hiA, loB, hiB;
        ShapeBounds(a, wa, pass, loA, hiA);
        ShapeBounds(b, wb, pass, loB, hiB);
        allowed = TestAabbAgainstAabb2(loA, hiA, loB, hiB);
    }
    if (!allowed) {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    if (asleep) return;
    auto& filtering = static_cast<FilteringDispatcher&>(dispatcher);
    if (wa && wb) filtering.BeginPassedPair(a, b);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    filtering.EndPassedPair();
}

// The nearest enabled body at or above the collider's object.
Rigidbody* NearestBody(const Collider& c) {
    // The walk starts at the collider's own object and passes over disabled bodies, so an enabled
    // one further up takes their place.
    for (const Transform* t = c.transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

// The centre offset is scaled first and then rotated, also when upright is set; that flag only
// drops the rotation of the resulting pose. With centre (0, 1, 0), scale 2 and no rotation, the
// pose lies 2 above the object's position.
btTransform ColliderPose(const Collider& c, const ShapeDesc& d, const Vector3& scale, bool upright) {
    const Transform* t = c.transform();
    const Quaternion rot = t->rotation();
    const Vector3 center = t->position() + rot * Vector3::Scale(d.center, scale);
    return ToBt(center, upright ? Quaternion::identity() : rot);
}

// Two collider ids as one key, the lower first.
std::uint64_t PairOf(int a, int b) {
    const auto lo = static_cast<std::uint32_t>(a < b ? a : b);
    const auto hi = static_cast<std::uint32_t>(a < b ? b : a);
    return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    (void)ChildFiltersInstalled();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<FilteringDispatcher>(config_.get());
    dispatcher_->setNearCallback(&FilteredNearCallback);
    broadphase_ = std::make_unique<Broadphase>(MovingSolidGroup(), dispatcher_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    world_->setForceUpdateAllAabbs(false);
    pairFilter_ = std::make_unique<PairFilter>();
    world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    layerCollides_.fill(0xFFFFFFFFu);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& rec : colliders_) {
        if (rec->owner == &rec->own && rec->own.inWorld) RemoveObject(rec->own);
        if (Collider* c = rec->ref.get()) c->record_ = nullptr;
    }
    for (auto& br : bodies_) {
        if (br->object.inWorld) RemoveObject(br->object);
        if (Rigidbody* rb = br->ref.get()) rb->record_ = nullptr;
    }
    for (auto& ref : wheels_)
        if (WheelCollider* w = ref.get(); w && w->world_ == this) w->world_ = nullptr;
    pairs_.clear();
    colliders_.clear();
    bodies_.clear();
    world_.reset();
}

ColliderRecord* PhysicsWorld::RecordOf(const Collider& c) const { return c.record_; }
BodyRecord* PhysicsWorld::RecordOf(const Rigidbody& rb) const { return rb.record_; }

// Registration -----------------------------------------------------------------------

void PhysicsWorld::MarkDirty(Collider& c) { dirtyColliders_.emplace_back(&c); }
void PhysicsWorld::MarkDirty(Rigidbody& rb) { dirtyBodies_.emplace_back(&rb); }

// Takes effect at once, unlike MarkDirty, which only queues the component for the next Refresh.
void PhysicsWorld::Remove(Collider& c) {
    if (c.record_) Detach(*c.record_);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    // The colliders are queued again, so the next Refresh can attach them to another body above
    // them or make them static.
    if (rb.record_) RemoveBody(*rb.record_, true);
}

void PhysicsWorld::Forget(const Collider& c) {
    for (const Collider::IgnoredPartner& p : c.ignoredWith_)
        if (Collider* other = p.collider.get(); other && other != &c)
            std::erase_if(other->ignoredWith_, [&c](const Collider::IgnoredPartner& q) { return q.id == c.GetInstanceID(); });
    c.ignoredWith_.clear();
    const auto id = static_cast<std::uint32_t>(c.GetInstanceID());
    for (auto it = ignoredPairs_.begin(); it != ignoredPairs_.end();) {
        if (static_cast<std::uint32_t>(*it >> 32) == id || static_cast<std::uint32_t>(*it) == id) {
            it = ignoredPairs_.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorld::Refresh() {
    while (!dirtyBodies_.empty() || !dirtyColliders_.empty()) {
        // Registrations change what the filters read (kinds, triggers, bodies).
        dispatcher_->FiltersChanged();
        auto bodies = std::move(dirtyBodies_);
        dirtyBodies_.clear();
        for (auto& ref : bodies) {
            Rigidbody* rb = ref.get();
            if (!rb || rb->isDestroying()) continue;
            const bool want = rb->isActiveAndEnabled();
            if (want && !rb->record_) {
                AddBody(*rb);
            } else if (!want && rb->record_) {
                RemoveBody(*rb->record_, true);
            } else if (want && rb->record_) {
                MarkShapeDirty(*rb->record_);
            }
        }
        auto colliders = std::move(dirtyColliders_);
        dirtyColliders_.clear();
        std::unordered_set<const Collider*> seen;
        for (auto& ref : colliders) {
            Collider* c = ref.get();
            if (!c || !seen.insert(c).second) continue;
            if (c->record_) Detach(*c->record_);
            if (!c->isDestroying() && c->isActiveAndEnabled()) Attach(*c);
        }
    }
    if (!shapesDirty_) return;
    shapesDirty_ = false;
    for (auto& br : bodies_) {
        if (!br->shapeDirty) continue;
        dispatcher_->FiltersChanged();
        RebuildBody(*br);
    }
}

void PhysicsWorld::MarkShapeDirty(BodyRecord& br) {
    br.shapeDirty = true;
    shapesDirty_ = true;
}

void PhysicsWorld::PrepareQuery() {
    Refresh();
    if (autoSync_) SyncTransforms(0);
}

// Returns false when no shape could be made. The user pointer set here is how the compound child
// filters get from a shape back to its record, so the record must keep its address while the shape
// lives.
bool PhysicsWorld::BuildLeafShape(ColliderRecord& rec) {
    rec.dims = Scaled(rec.desc, rec.scale);
    rec.shape = MakeShape(rec.desc, rec.scale, rec.mesh);
    if (!rec.shape) return false;
    rec.shape->setUserPointer(&rec);
    return true;
}

void PhysicsWorld::Attach(Collider& c) {
    if (ComponentCast<WheelCollider>(&c)) return;  // wheels are rays, not shapes
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& rec = *owned;
    rec.world = this;
    rec.collider = &c;
    rec.ref = Ref<Collider>(&c);
    rec.instanceId = c.GetInstanceID();
    rec.desc = c.Describe();
    rec.trigger = c.isTrigger();
    rec.controller = ComponentCast<CharacterController>(&c) != nullptr;
    if (rec.controller) rec.trigger = false;
    const Transform* t = c.transform();
    rec.scale = t->lossyScale();
    rec.lastParent = t->parent();
    rec.transform = t;
    if (!BuildLeafShape(rec)) return;

    Rigidbody* rb = rec.controller ? nullptr : NearestBody(c);
    if (rb && !rb->record_) AddBody(*rb);
    BodyRecord* br = rb ? rb->record_ : nullptr;

    rec.listIndex = colliders_.size();
    colliders_.push_back(std::move(owned));
    c.record_ = &rec;

    if (br && !rec.trigger && rec.desc.type != ShapeType::Mesh) {
        rec.body = br;
        rec.owner = &br->object;
        br->children.push_back(&rec);
        br->scaleKnown = false;
        MarkShapeDirty(*br);
        return;
    }
    rec.ownObject = std::make_unique<btCollisionObject>();
    btCollisionObject* obj = rec.ownObject.get();
    obj->setCollisionShape(rec.shape.get());
    int flags = obj->getCollisionFlags();
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.own.kind = rec.controller ? ObjectKind::Controller : br ? ObjectKind::Attached : ObjectKind::Static;
    if (rec.own.kind == ObjectKind::Static) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Asleep for Bullet: its bounds are refreshed only when it is moved.
        obj->setActivationState(ISLAND_SLEEPING);
    } else {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
    }
    obj->setCollisionFlags(flags);
    obj->setFriction(c.material().dynamicFriction);
    obj->setRestitution(c.material().bounciness);
    rec.own.object = obj;
    rec.own.colliders = {&rec};
    rec.own.body = br;
    rec.own.trigger = rec.trigger;
    if (auto* cc = ComponentCast<CharacterController>(&c)) rec.own.detectCollisions = cc->detectCollisions();
    obj->setUserPointer(&rec.own);
    rec.owner = &rec.own;
    const btTransform pose = ColliderPose(c, rec.desc, rec.scale, rec.controller);
    if (br) {
        rec.body = br;
        br->attached.push_back(&rec);
        br->scaleKnown = false;
        const Transform* bt = br->rb->transform();
        rec.local = ToBt(bt->position(), bt->rotation()).inverse() * pose;
    }
    obj->setWorldTransform(pose);
    rec.lastPos = t->position();
    rec.lastRot = t->rotation();
    AddObject(rec.own);
}

void PhysicsWorld::Detach(ColliderRecord& rec) {
    if (rec.owner == &rec.own) {
        if (rec.own.inWorld) RemoveObject(rec.own);
        if (rec.body) EraseValue(rec.body->attached, &rec);
    } else if (BodyRecord* br = rec.body) {
        EraseValue(br->children, &rec);
        // Take the shape out of the compound now; mass and centre follow at the next refresh.
        if (br->body->getCollisionShape() == rec.shape.get()) {
            // The body was this collider's shape, which goes with the record.
            br->body->setCollisionShape(br->empty.get());
            br->direct = false;
        }
        if (br->compound) {
            br->compound->removeChildShape(rec.shape.get());
            br->object.colliders.clear();
            for (int i = 0; i < br->compound->getNumChildShapes(); ++i)
                br->object.colliders.push_back(RecordOfShape(br->compound->getChildShape(i)));
            for (std::size_t i = 0; i < br->object.colliders.size(); ++i)
                if (br->object.colliders[i]) br->object.colliders[i]->childIndex = static_cast<int>(i);
            if (br->object.inWorld) world_->updateSingleAabb(br->body.get());
        }
        MarkShapeDirty(*br);
    }
    if (Collider* c = rec.ref.get()) c->record_ = nullptr;
    DropRecord(rec);
}

// Frees the record in constant time by moving the last one into its slot. Dropping index 1 of 4
// moves the record from 3 to 1, and its listIndex must follow or its own removal would fail the
// check below.
void PhysicsWorld::DropRecord(ColliderRecord& rec) {
    const std::size_t i = rec.listIndex;
    if (i >= colliders_.size() || colliders_[i].get() != &rec) return;
    if (i + 1 != colliders_.size()) {
        std::swap(colliders_[i], colliders_.back());
        colliders_[i]->listIndex = i;
    }
    colliders_.pop_back();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& br = *owned;
    br.world = this;
    br.rb = &rb;
    br.ref = Ref<Rigidbody>(&rb);
    br.kinematic = rb.isKinematic();
    br.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic() ? 0 : rb.mass(), nullptr, br.empty.get());
    br.body = std::make_unique<btRigidBody>(info);
    br.object.kind = ObjectKind::Body;
    br.object.object = br.body.get();
    br.object.body = &br;
    br.body->setUserPointer(&br.object);
    shapesDirty_ = true;  // built at the next refresh
    br.body->setLinearVelocity(ToBt(rb.velocity_));
    br.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    br.listIndex = bodies_.size();
    bodies_.push_back(std::move(owned));
    rb.record_ = &br;
    // Colliders below now move with this body.
    for (Collider* c : rb.GetComponentsInChildren<Collider>()) MarkDirty(*c);
}

void PhysicsWorld::RemoveBody(BodyRecord& br, bool requeueColliders) {
    if (br.object.inWorld) RemoveObject(br.object);
    auto children = br.children;
    auto attached = br.attached;
    br.children.clear();
    for (ColliderRecord* rec : children) {
        Collider* c = rec->ref.get();
        rec->body = nullptr;  // the body goes with its compound; nothing to patch
        if (br.body->getCollisionShape() == rec->shape.get()) br.body->setCollisionShape(br.empty.get());
        if (c) c->record_ = nullptr;
        DropRecord(*rec);
        if (c && requeueColliders) MarkDirty(*c);
    }
    for (ColliderRecord* rec : attached) {
        Collider* c = rec->ref.get();
        Detach(*rec);
        if (c && requeueColliders) MarkDirty(*c);
    }
    if (Rigidbody* rb = br.ref.get()) {
        rb->velocity_ = FromBt(br.body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(br.body->getAngularVelocity());
        rb->record_ = nullptr;
    }
    const std::size_t i = br.listIndex;
    if (i < bodies_.size() && bodies_[i].get() == &br) {
        if (i + 1 != bodies_.size()) {
            std::swap(bodies_[i], bodies_.back());
            bodies_[i]->listIndex = i;
        }
        bodies_.pop_back();
    }
}

void PhysicsWorld::RebuildBody(BodyRecord& br) {
    br.shapeDirty = false;
    Rigidbody* rb = br.ref.get();
    if (!rb) return;
    if (br.object.inWorld) RemoveObject(br.object);
    const Transform* t = rb->transform();
    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    const btTransform frame = ToBt(pos, rot);
    const btTransform toLocal = frame.inverse();

    // Child poses relative to the body's object, and the centre of mass.
    Vector3 weighted;
    float total = 0;
    for (ColliderRecord* child : br.children) {
        Collider* c = child->ref.get();
        if (!c) continue;
        child->local = toLocal * ColliderPose(*c, child->desc, child->scale, false);
        const float v = std::max(ShapeVolume(Scaled(child->desc, child->scale)), 1e-6f);
        weighted += FromBt(child->local.getOrigin()) * v;
        total += v;
        child->lastPos = c->transform()->position();
        child->lastRot = c->transform()->rotation();
    }
    br.com = rb->customCenterOfMass_ ? rb->centerOfMass_ : (total > 0 ? weighted / total : Vector3::zero());
    // A body of one collider on its own object, its centre of mass at the
    // collider's centre, is that collider's shape placed at the body: Bullet
    // then meets it as a box or a sphere rather than through a compound of
    // one child (every bone of a body is such a body).
    br.direct = br.children.size() == 1 && !rb->customCenterOfMass_ && br.children[0]->ref &&
                br.children[0]->ref->transform() == t;
    br.childrenOnBody = std::all_of(br.children.begin(), br.children.end(),
                                    [t](const ColliderRecord* child) { return child->transform == t; });
    br.scaleKnown = false;
    if (br.direct) {
        ColliderRecord& only = *br.children[0];
        only.local = btTransform(btQuaternion::getIdentity(), only.local.getOrigin());
        br.com = FromBt(only.local.getOrigin());
    }
    const btTransform comShift(btQuaternion::getIdentity(), ToBt(-br.com));

    br.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(br.children.size()));
    br.object.colliders.clear();
    for (ColliderRecord* child : br.children) {
        child->childIndex = static_cast<int>(br.object.colliders.size());
        br.compound->addChildShape(comShift * child->local, child->shape.get());
        br.object.colliders.push_back(child);
    }
    for (ColliderRecord* rec : br.attached) {
        if (Collider* c = rec->ref.get()) rec->local = toLocal * ColliderPose(*c, rec->desc, rec->scale, false);
    }
    br.padKnown = false;  // a new shape: its own bounds are worked out again
    br.body->setCollisionShape(br.children.empty() ? static_cast<btCollisionShape*>(br.empty.get())
                               : br.direct         ? br.children[0]->shape.get()
                                                   : static_cast<btCollisionShape*>(br.compound.get()));
    ApplyBodySettings(br);
    const btTransform bodyPose = frame * btTransform(btQuaternion::getIdentity(), ToBt(br.com));
    br.body->setWorldTransform(bodyPose);
    br.body->setInterpolationWorldTransform(bodyPose);
    br.lastPos = pos;
    br.lastRot = rot;
    AddObject(br.object);
    br.inWorldSince = stepCount_;
    PlaceAttached(br);
}

void PhysicsWorld::ApplyBodySettings(BodyRecord& br) {
    Rigidbody* rb = br.ref.get();
    if (!rb) return;
    btRigidBody& body = *br.body;
    const bool kinematic = rb->isKinematic();
    br.kinematic = kinematic;
    const float mass = kinematic ? 0.0f : std::max(rb->mass(), 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (br.children.empty()) {
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
        } else if (br.children.size() == 1 && br.compound) {
            br.children[0]->shape->calculateLocalInertia(mass, inertia);
        } else if (br.compound) {
            br.compound->calculateLocalInertia(mass, inertia);
        }
    }
    body.setMassProps(mass, inertia);
    if (br.object.inWorld) {
        ApplyClassBits(br.object);
        broadphase_->Regroup(body.getBroadphaseHandle());
        dispatcher_->FiltersChanged();
    }
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    // An idle kinematic body made dynamic starts awake and moving, as any
    // kinematic one: a bot killed while running falls forward.
    const bool wasIdle = br.idle;
    if (wasIdle) DeriveIdleVelocity(br);
    br.idle = false;
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() == DISABLE_DEACTIVATION || wasIdle) {
        body.forceActivationState(ACTIVE_TAG);
    }
    if (rb->useGravity() && !kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(0, 0);
    const auto c = rb->constraints();
    body.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    if (!br.children.empty()) {
        if (Collider* first = br.children[0]->ref.get()) {
            body.setFriction(first->material().dynamicFriction);
            body.setRestitution(first->material().bounciness);
        }
    }
    if (rb->collisionDetectionMode() != CollisionDetectionMode::Discrete && !br.children.empty()) {
        btVector3 lo, hi;
        br.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        const float smallest = std::max(std::min({size.x(), size.y(), size.z()}), 0.01f);
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.2f);
    } else {
        body.setCcdMotionThreshold(0);
    }
    // The threshold is kinetic energy per unit mass: v^2/2 for the motion and
    // w.I.w/(2m) for the turning, so a body's turning is held to the same
    // energy as its motion (a long box rocking on the ground settles as soon
    // as a ball rolling that slowly would).
    const float energy = std::max(rb->sleepThreshold(), 0.0f);
    const float linear = std::sqrt(2.0f * energy);
    float angular = linear;
    const btVector3 inverse = body.getInvInertiaDiagLocal();
    const float smallestInverse = std::min({inverse.x(), inverse.y(), inverse.z()});
    if (!kinematic && smallestInverse > 0) {
        // The axis of the largest inertia is the strictest.
        const float inertiaPerMass = 1.0f / (smallestInverse * mass);
        angular = std::min(std::sqrt(2.0f * energy / inertiaPerMass), kMaxAngularSleepSpeed);
    }
    body.setSleepingThresholds(linear, std::max(angular, linear));
}

void PhysicsWorld::AddObject(WorldObject& wo) {
    if (wo.inWorld) return;
    const ClassBits bits = ClassBitsOf(wo);
    if (wo.kind == ObjectKind::Body) {
        world_->addRigidBody(static_cast<btRigidBody*>(wo.object), bits.group, bits.mask);
    } else {
        world_->addCollisionObject(wo.object, bits.group, bits.mask);
    }
    wo.inWorld = true;
}

void PhysicsWorld::FiltersChanged() { dispatcher_->FiltersChanged(); }

void PhysicsWorld::RemoveObject(WorldObject& wo) {
    // The inWorld flag makes repeated calls harmless and must change only together with the Bullet
    // world.
    if (!wo.inWorld) return;
    if (wo.kind == ObjectKind::Body) {
        world_->removeRigidBody(static_cast<btRigidBody*>(wo.object));
    } else {
        world_->removeCollisionObject(wo.object);
    }
    wo.inWorld = false;
}

// Settings and filters -------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (auto& br : bodies_) br->body->activate(true);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) {
        Debug::LogErrorFormat("IgnoreLayerCollision: layer numbers must be between 0 and 31 (got {0} and {1})", a, b);
        return;
    }
    const auto bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        layerCollides_[a] &= ~bitB;
        layerCollides_[b] &= ~bitA;
    } else {
        layerCollides_[a] |= bitB;
        layerCollides_[b] |= bitA;
    }
    layersAllCollide_ = std::all_of(layerCollides_.begin(), layerCollides_.end(),
                                    [](std::uint32_t row) { return row == 0xFFFFFFFFu; });
    dispatcher_->SetKeepAnswers(layersAllCollide_);
    dispatcher_->FiltersChanged();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers out of range are reported as not ignored, without a log entry.
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return false;
    return (layerCollides_[a] & (1u << b)) == 0;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    const std::uint64_t key = PairOf(a.GetInstanceID(), b.GetInstanceID());
    const bool changed = ignore ? ignoredPairs_.insert(key).second : ignoredPairs_.erase(key) > 0;
    if (changed) {
        dispatcher_->FiltersChanged();
        auto Link = [ignore](const Collider& self, const Collider& other) {
            if (ignore) {
                self.ignoredWith_.push_back({other.GetInstanceID(), Ref<Collider>(const_cast<Collider*>(&other))});
            } else {
                std::erase_if(self.ignoredWith_,
                              [&other](const Collider::IgnoredPartner& p) { return p.id == other.GetInstanceID(); });
            }
        };
        Link(a, b);
        if (&a != &b) Link(b, a);
    }
    // A pair no longer ignored is offered again by the broadphase as soon as
    // either side moves or wakes; until then neither can touch the other.
    if (!changed || !ignore) return;
    auto proxyOf = [](const Collider& c) -> btBroadphaseProxy* {
        const ColliderRecord* rec = c.record_;
        if (!rec || !rec->owner || !rec->owner->inWorld) return nullptr;
        return rec->owner->object->getBroadphaseHandle();
    };
    btBroadphaseProxy* pa = proxyOf(a);
    btBroadphaseProxy* pb = proxyOf(b);
    // Drop the contacts the two already have, and the pair itself where it
    // was the pair of their objects.
    for (btBroadphaseProxy* p : {pa, pb})
        if (p) world_->getPairCache()->cleanProxyFromPairs(p, dispatcher_.get());
    if (pa && pb && pa != pb && !ObjectsInteract(*a.record_->owner, *b.record_->owner))
        world_->getPairCache()->removeOverlappingPair(pa, pb, dispatcher_.get());
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return ignoredPairs_.count(PairOf(a.GetInstanceID(), b.GetInstanceID())) > 0;
}

bool PhysicsWorld::CollidersInteract(const ColliderRecord& a, const ColliderRecord& b) const {
    const Collider* ca = a.ref.get();
    const Collider* cb = b.ref.get();
    if (!ca || !cb) return false;
    if (!ca->ignoredWith_.empty() && !cb->ignoredWith_.empty()) {
        const bool fromA = ca->ignoredWith_.size() <= cb->ignoredWith_.size();
        const int other = fromA ? b.instanceId : a.instanceId;
        for (const Collider::IgnoredPartner& p : fromA ? ca->ignoredWith_ : cb->ignoredWith_)
            if (p.id == other) return false;
    }
    // Most games never set the layer matrix: then layers decide nothing.
    if (layersAllCollide_) return true;
    const int la = ca->gameObject()->layer();
    const int lb = cb->gameObject()->layer();
    if (la >= 0 && la < Layers::Count && lb >= 0 && lb < Layers::Count && (layerCollides_[la] & (1u << lb)) == 0)
        return false;
    return true;
}

}  // namespace engine
