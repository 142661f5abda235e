// Transform synchronisation and the simulation step.
#include <algorithm>
#include <cmath>
#include <span>

#include <LinearMath/btTransformUtil.h>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/Broadphase.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/Filters.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// Equality is exact, with no tolerance: the remembered poses are copies of what the same transform
// returned earlier, so an untouched object compares equal and the smallest move counts as one.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool Same(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

bool SameBasis(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

// From the identity basis, not the identity quaternion (the same bits, no conversion).
btTransform Shift(const Vector3& v) { return btTransform(btMatrix3x3::getIdentity(), ToBt(v)); }

int Depth(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
    return depth;
}

// A collider that moved with its body's write-back: its pose is where the
// body put it. Its change count is taken only while it keeps the parent the
// sync knows, so a new parent is still found.
void TakeWrittenPose(ColliderRecord& rec) {
    const Transform* t = rec.transform;
    rec.lastPos = t->position();
    rec.lastRot = t->rotation();
    if (t->parent() == rec.lastParent && Same(t->lossyScale(), rec.scale)) rec.seenChanges = t->changeCount();
}

// An idle kinematic body takes part in the steps again.
void EndIdle(BodyRecord& br) {
    br.idle = false;
    br.body->forceActivationState(DISABLE_DEACTIVATION);
}

}  // namespace


void PhysicsWorld::SyncTransforms(float dt) {
    Refresh();
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRecord& rec = *colliders_[i];
        // Most are level geometry nothing moves: their change counts say so here.
        if (rec.owner != &rec.own || rec.own.kind == ObjectKind::Attached) continue;
        if (rec.transform && rec.transform->changeCount() != rec.seenChanges) SyncCollider(rec);
    }
    for (auto& br : bodies_) SyncBody(*br, dt);
    // Scale or parent changes found above re-register their colliders.
    Refresh();
}

void PhysicsWorld::SyncCollider(ColliderRecord& rec) {
    const Transform* t = rec.transform;
    if (!t) return;
    const std::uint32_t changes = t->changeCount();
    if (changes == rec.seenChanges || !rec.ref) return;  // nothing wrote it since its pose was pushed
    if (t->parent() != rec.lastParent) {
        MarkDirty(*rec.ref.get());
        return;
    }
    // Roots (most level geometry) are compared by their local values, which are their world values.
    const bool root = t->parent() == nullptr;
    const Vector3 pos = root ? t->localPosition() : t->position();
    const Quaternion rot = root ? t->localRotation() : t->rotation();
    const Vector3 scale = root ? t->localScale() : t->lossyScale();
    if (!Same(scale, rec.scale)) {
        MarkDirty(*rec.ref.get());
        return;
    }
    rec.seenChanges = changes;
    if (Same(pos, rec.lastPos) && Same(rot, rec.lastRot)) return;
    const bool upright = rec.controller;
    const Vector3 center = pos + rot * Vector3::Scale(rec.desc.center, scale);
    rec.own.object->setWorldTransform(ToBt(center, upright ? Quaternion::identity() : rot));
    RefreshBounds(*rec.own.object);
    rec.lastPos = pos;
    rec.lastRot = rot;
}

void PhysicsWorld::SyncBody(BodyRecord& br, float dt) {
    Rigidbody* rb = br.rb;
    if (!rb) return;
    btRigidBody& body = *br.body;
    if (!br.transform) br.transform = rb->transform();
    const Transform* t = br.transform;
    // A transform nothing wrote since its pose was last read stands where it
    // was then: the pose is not read again.
    const std::uint32_t changes = t->changeCount();
    const bool unchanged = changes == br.seenChanges;
    const Vector3 pos = unchanged ? br.lastPos : t->position();
    const Quaternion rot = unchanged ? br.lastRot : t->rotation();
    const bool moved = !unchanged && (!Same(pos, br.lastPos) || !Same(rot, br.lastRot));
    // A scale the shapes were all found built at needs no further look.
    if (!unchanged && !(br.scaleKnown && Same(t->lossyScale(), br.builtScale))) RegisterRescaled(br, *t);
    if (!unchanged && !moved) {
        // The same values (a zero of the other sign compares equal): kept as read.
        br.lastPos = pos;
        br.lastRot = rot;
        br.seenChanges = changes;
    }
    const Vector3 targetPos = br.hasMoveTarget ? br.moveTarget : pos;
    const Quaternion targetRot = br.hasRotateTarget ? br.rotateTarget : rot;
    const bool place = moved || br.hasMoveTarget || br.hasRotateTarget;
    if (br.idle && !place && dt > 0) body.setInterpolationWorldTransform(body.getWorldTransform());  // standing still
    if (place) {
        const btTransform pose = ShiftedBy(ToBt(targetPos, targetRot), ToBt(br.com));
        if (br.kinematic && br.idle) {
            // Kept one pose behind, for the velocity Bullet derives once something comes near.
            body.setInterpolationWorldTransform(dt > 0 ? body.getWorldTransform() : pose);
            body.setWorldTransform(pose);
        } else if (br.kinematic) {
            // Bullet derives the kinematic velocity from the previous pose at the step.
            body.setWorldTransform(pose);
            if (dt <= 0) body.setInterpolationWorldTransform(pose);
        } else {
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            br.hasMoveTarget = br.hasRotateTarget = false;
        }
        if (br.idle && !InsidePadding(br)) {
            // Leaving its padded bounds, it may meet something new: it takes
            // part in this step, its velocity from the pose of the last one.
            EndIdle(br);
        }
        if (br.object.inWorld && !br.idle) RefreshBounds(body);
        if (!br.kinematic || !(br.hasMoveTarget || br.hasRotateTarget)) {
            br.lastPos = pos;
            br.lastRot = rot;
            br.seenChanges = changes;
        }
    }
    // Colliders that moved relative to the body: none can on most bodies, which
    // hold their colliders on their own object and nothing attached.
    if (br.childrenOnBody && br.attached.empty()) return;
    // The body's inverse pose is worked out only for those that did.
    btTransform toLocal;
    bool haveToLocal = false;
    auto ToLocal = [&]() -> const btTransform& {
        if (!haveToLocal) {
            toLocal = ToBt(targetPos, targetRot).inverse();
            haveToLocal = true;
        }
        return toLocal;
    };
    bool childMoved = false;
    using Children = std::span<ColliderRecord* const>;
    for (ColliderRecord* child : br.childrenOnBody ? Children() : Children(br.children)) {
        const Transform* ct = child->transform;
        if (ct == t) continue;  // on the body's own object: fixed offset
        const std::uint32_t childChanges = ct->changeCount();
        if (childChanges == child->seenChanges) continue;
        Collider* c = child->ref.get();
        if (!c) continue;
        if (ct->parent() != child->lastParent || !Same(ct->lossyScale(), child->scale)) {
            MarkDirty(*c);  // moved to another part of the hierarchy, or its shape to be built at a new scale
            continue;
        }
        const Vector3 cp = ct->position();
        const Quaternion cr = ct->rotation();
        child->seenChanges = childChanges;
        if (Same(cp, child->lastPos) && Same(cr, child->lastRot)) continue;
        child->lastPos = cp;
        child->lastRot = cr;
        const btTransform local =
            ToLocal() * ToBt(cp + cr * Vector3::Scale(child->desc.center, child->scale), cr);
        if (Same(local, child->local)) continue;
        child->local = local;
        if (br.compound && child->childIndex >= 0 && child->childIndex < br.compound->getNumChildShapes())
            br.compound->updateChildTransform(child->childIndex, Shift(-br.com) * local, false);
        childMoved = true;
    }
    if (childMoved && br.compound) {
        br.compound->recalculateLocalAabb();
        br.padKnown = false;
        if (br.object.inWorld) RefreshBounds(body);
    }
    for (ColliderRecord* rec : br.attached) {
        const Transform* ct = rec->transform;
        if (ct == t) continue;
        const std::uint32_t recChanges = ct->changeCount();
        if (recChanges == rec->seenChanges) continue;
        Collider* c = rec->ref.get();
        if (!c) continue;
        if (ct->parent() != rec->lastParent || !Same(ct->lossyScale(), rec->scale)) {
            MarkDirty(*c);
            continue;
        }
        const Vector3 cp = ct->position();
        const Quaternion cr = ct->rotation();
        rec->seenChanges = recChanges;
        if (Same(cp, rec->lastPos) && Same(cr, rec->lastRot)) continue;
        rec->lastPos = cp;
        rec->lastRot = cr;
        rec->local = ToLocal() * ToBt(cp + cr * Vector3::Scale(rec->desc.center, rec->scale), cr);
    }
    PlaceAttached(br);
}

void PhysicsWorld::RegisterRescaled(BodyRecord& br, const Transform& t) {
    // The shapes of the colliders on the body's own object are built for its scale.
    // A scale they were all found built at needs no look at each collider.
    const Vector3 scale = t.lossyScale();
    if (br.scaleKnown && Same(scale, br.builtScale)) return;
    bool allBuilt = true;
    auto check = [&](ColliderRecord* rec, bool onBody) {
        if (!(onBody || rec->transform == &t) || Same(scale, rec->scale)) return;
        allBuilt = false;
        if (Collider* c = rec->ref.get()) MarkDirty(*c);
    };
    for (ColliderRecord* rec : br.children) check(rec, br.childrenOnBody);
    for (ColliderRecord* rec : br.attached) check(rec, false);
    br.scaleKnown = allBuilt;
    if (allBuilt) br.builtScale = scale;
}

void PhysicsWorld::RefreshBounds(btCollisionObject& object) {
    // The step about to run refreshes the bounds of every awake object itself.
    if (syncingForStep_ && object.isActive()) return;
    world_->updateSingleAabb(&object);
}

namespace {
// How far an idle body's bounds reach beyond it: a running bone leaves them
// every few steps rather than every step.
constexpr float kIdlePadding = 0.4f;
// Room left for rounding when a sphere around a body says its bounds are inside the padding.
constexpr float kSureInside = 1e-3f;

// The bounds Bullet gives the body where it is now.
void TightBounds(const btCollisionObject& body, btVector3& lo, btVector3& hi) {
    body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= reach;
    hi += reach;
}
}  // namespace

bool PhysicsWorld::InsidePadding(const BodyRecord& br) const {
    const btRigidBody& body = *br.body;
    const btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (!proxy) return true;
    const btVector3& padLo = proxy->m_aabbMin;
    const btVector3& padHi = proxy->m_aabbMax;
    if (br.padKnown) {
        // Bullet's bounds of a box, capsule or compound at a pose are the
        // centre of the shape's own bounds carried there, give or take their
        // half size turned by the pose (each axis's reach the absolute rows of
        // the basis times the half size); a sphere's lie within those. They lie
        // within the sphere around that centre that holds the shape's own
        // bounds, too. When either, grown by room for rounding, is inside the
        // padding, so are the bounds; otherwise the bounds themselves decide,
        // so the answer is the same.
        const btTransform& pose = body.getWorldTransform();
        // A shape centred on its body (a box, sphere or capsule of its own) is centred on its origin.
        const btVector3 c = br.padCentre.isZero() ? pose.getOrigin() : pose * br.padCentre;
        const btScalar room = gContactBreakingThreshold + kSureInside;
        auto within = [&](btScalar rx, btScalar ry, btScalar rz) {
            return padLo.x() <= c.x() - rx && padLo.y() <= c.y() - ry && padLo.z() <= c.z() - rz &&
                   padHi.x() >= c.x() + rx && padHi.y() >= c.y() + ry && padHi.z() >= c.z() + rz;
        };
        const btScalar r = br.padReach + room;
        if (within(r, r, r)) return true;  // at any turn
        const btMatrix3x3 turn = pose.getBasis().absolute();
        const btVector3 reach = br.padHalf.dot3(turn[0], turn[1], turn[2]);
        if (within(reach.x() + room, reach.y() + room, reach.z() + room)) return true;  // at this turn
    }
    btVector3 lo, hi;
    TightBounds(body, lo, hi);
    return padLo.x() <= lo.x() && padLo.y() <= lo.y() && padLo.z() <= lo.z() && padHi.x() >= hi.x() &&
           padHi.y() >= hi.y() && padHi.z() >= hi.z();
}

void PhysicsWorld::PadBounds(BodyRecord& br) {
    btRigidBody& body = *br.body;
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    if (!proxy) return;
    btVector3 lo, hi;
    TightBounds(body, lo, hi);
    const btVector3 pad(kIdlePadding, kIdlePadding, kIdlePadding);
    broadphase_->setAabb(proxy, lo - pad, hi + pad, dispatcher_.get());
    if (br.padKnown) return;
    const btCollisionShape* shape = body.getCollisionShape();
    const int type = shape->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE ||
        type == COMPOUND_SHAPE_PROXYTYPE) {
        btVector3 localLo, localHi;
        shape->getAabb(btTransform::getIdentity(), localLo, localHi);
        br.padCentre = (localLo + localHi) * btScalar(0.5);
        br.padHalf = (localHi - localLo) * btScalar(0.5);
        br.padReach = br.padHalf.length();
        br.padKnown = true;
    }
}

void PhysicsWorld::DeriveIdleVelocity(BodyRecord& br) {
    if (!br.idle || lastStepDt_ <= 0) return;
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(br.body->getInterpolationWorldTransform(), br.body->getWorldTransform(),
                                       lastStepDt_, linear, angular);
    br.body->setLinearVelocity(linear);
    br.body->setAngularVelocity(angular);
}

void PhysicsWorld::ChooseIdleBodies() {
    // A kinematic body takes part in a step only beside something it can
    // touch; the broadphase's pairs (found with the padded bounds) tell which.
    pairedStep_.resize(bodies_.size(), 0);
    const std::uint64_t now = stepCount_ + 1;
    btOverlappingPairCache* pairs = world_->getPairCache();
    const int count = pairs->getNumOverlappingPairs();
    const btBroadphasePair* array = count > 0 ? pairs->getOverlappingPairArrayPtr() : nullptr;
    const int kinematicGroup = MovingSolidGroup();
    for (int i = 0; i < count; ++i) {
        for (const btBroadphaseProxy* p : {array[i].m_pProxy0, array[i].m_pProxy1}) {
            // Only kinematic bodies are chosen, and their proxies carry the moving solids' group.
            if (p->m_collisionFilterGroup != kinematicGroup) continue;
            const WorldObject* wo = ObjectOf(static_cast<const btCollisionObject*>(p->m_clientObject));
            if (wo && wo->kind == ObjectKind::Body && wo->body && wo->body->listIndex < pairedStep_.size())
                pairedStep_[wo->body->listIndex] = now;
        }
    }
    for (auto& brp : bodies_) {
        BodyRecord& br = *brp;
        Rigidbody* rb = br.rb;
        if (!rb || !br.kinematic || !br.object.inWorld || br.hasMoveTarget || br.hasRotateTarget) {
            if (br.idle) EndIdle(br);
            continue;
        }
        // Only a body the broadphase has seen where it is can be left out.
        const bool paired = pairedStep_[br.listIndex] == now || br.inWorldSince >= stepCount_;
        if (br.idle && paired) {
            // Its velocity is derived from here on, from the pose of the last step.
            EndIdle(br);
            br.body->setInterpolationWorldTransform(br.body->getWorldTransform());
            world_->updateSingleAabb(br.body.get());
        } else if (!br.idle && !paired) {
            br.idle = true;
            br.body->forceActivationState(ISLAND_SLEEPING);
            br.body->setLinearVelocity(btVector3(0, 0, 0));
            br.body->setAngularVelocity(btVector3(0, 0, 0));
            br.body->setInterpolationWorldTransform(br.body->getWorldTransform());
            PadBounds(br);
        }
    }
}

void PhysicsWorld::Teleport(BodyRecord& br) {
    Rigidbody* rb = br.ref.get();
    if (!rb) return;
    const Transform* t = rb->transform();
    const btTransform pose = ShiftedBy(ToBt(t->position(), t->rotation()), ToBt(br.com));
    br.body->setWorldTransform(pose);
    br.body->setInterpolationWorldTransform(pose);
    if (!rb->isKinematic()) br.body->activate(true);
    if (br.object.inWorld) world_->updateSingleAabb(br.body.get());
    br.lastPos = t->position();
    br.lastRot = t->rotation();
    PlaceAttached(br);
}

void PhysicsWorld::PlaceAttached(BodyRecord& br) {
    if (br.attached.empty()) return;
    const btTransform frame = ShiftedBy(br.body->getWorldTransform(), ToBt(-br.com));
    // The triggers and meshes of a dynamic body sleep with it, as its own
    // colliders do: Bullet then neither refreshes their bounds nor tests them
    // against the ground or zones they rest in, and they report no stays
    // there. Whatever comes near still wakes them (it is awake itself).
    const Rigidbody* rb = br.rb;
    const bool asleep = rb && !rb->isKinematic() && !br.body->isActive();
    const int state = asleep ? ISLAND_SLEEPING : DISABLE_DEACTIVATION;
    for (ColliderRecord* rec : br.attached) {
        btCollisionObject& object = *rec->own.object;
        if (object.getActivationState() != state) object.forceActivationState(state);
        const btTransform pose = frame * rec->local;
        // Bounds set again, even unchanged, would keep it among the moving
        // objects the broadphase walks each step.
        if (SameBasis(pose, object.getWorldTransform())) continue;
        object.setWorldTransform(pose);
        if (rec->own.inWorld) RefreshBounds(object);
    }
}

void PhysicsWorld::WriteBack() {
    // Bodies are written parents first, and their last poses are taken once all
    // are written: a body whose object is below another body's moves with it,
    // so a child written first would be carried off its simulated pose, and a
    // pose taken before its parent is written would read as moved by the game
    // at the next sync, placing it again and keeping its whole pile awake.
    //
    // The sync placed every body's triggers and meshes as the step began; only
    // a dynamic body awake for some of the step has moved since, or has fallen
    // asleep with them. They follow the body's simulated pose, not its
    // transform, so they are placed in the same walk.
    writtenBack_.clear();
    for (auto& brp : bodies_) {
        BodyRecord& br = *brp;
        Rigidbody* rb = br.rb;
        if (!rb) continue;
        if (br.kinematic ? (br.hasMoveTarget || br.hasRotateTarget) : br.body->isActive())
            writtenBack_.push_back({Depth(rb->transform()), writtenBack_.size(), &br});
        if (!br.attached.empty() && !br.kinematic && (br.stepAwake || br.body->isActive())) PlaceAttached(br);
    }
    // Ordered as a stable sort by depth would, without the buffer one takes each step.
    std::sort(writtenBack_.begin(), writtenBack_.end(), [](const WrittenBody& a, const WrittenBody& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (const WrittenBody& w : writtenBack_) {
        BodyRecord& br = *w.record;
        Rigidbody* rb = br.rb;
        Transform* t = rb->transform();
        if (br.kinematic) {
            t->SetPositionAndRotation(br.hasMoveTarget ? br.moveTarget : t->position(),
                                      br.hasRotateTarget ? br.rotateTarget : t->rotation());
            br.hasMoveTarget = br.hasRotateTarget = false;
        } else {
            const btTransform frame = ShiftedBy(br.body->getWorldTransform(), ToBt(-br.com));
            t->SetPositionAndRotation(FromBt(frame.getOrigin()), FromBt(frame.getRotation()));
        }
    }
    for (const WrittenBody& w : writtenBack_) {
        BodyRecord& br = *w.record;
        Rigidbody* rb = br.rb;
        const Transform* t = rb->transform();
        br.lastPos = t->position();
        br.lastRot = t->rotation();
        br.seenChanges = t->changeCount();
        if (br.kinematic) continue;
        // Children on other objects moved with it; their relative poses are
        // unchanged. (A collider's record goes with it, so those listed live.)
        if (!br.childrenOnBody)
            for (ColliderRecord* child : br.children)
                if (child->transform != t) TakeWrittenPose(*child);
        for (ColliderRecord* rec : br.attached)
            if (rec->transform != t) TakeWrittenPose(*rec);
    }
}

namespace {
void Drag(BodyRecord& br, float dt) {
    Rigidbody* rb = br.rb;
    if (!rb || br.kinematic || !br.body->isActive()) return;
    btRigidBody& body = *br.body;
    if (rb->drag() > 0) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + rb->drag() * dt)));
    btVector3 w = body.getAngularVelocity();
    if (rb->angularDrag() > 0) w *= 1.0f / (1.0f + rb->angularDrag() * dt);
    const float maxW = rb->maxAngularVelocity();
    if (w.length2() > maxW * maxW) w = w.normalized() * maxW;
    body.setAngularVelocity(w);
}

// The velocities as the step begins, for its contact reports.
void KeepStepVelocities(BodyRecord& br) {
    br.stepLinear = br.body->getLinearVelocity();
    br.stepAngular = br.body->getAngularVelocity();
    br.stepAwake = br.body->isActive();
}
}  // namespace

void PhysicsWorld::ApplyDrag(float dt) {
    for (auto& br : bodies_) Drag(*br, dt);
}

void PhysicsWorld::Step(float dt) {
    if (stepping_ || dt <= 0) return;
    stepping_ = true;
    // Wheels cast rays before the step, so with wheels the bounds are kept current.
    syncingForStep_ = wheels_.empty();
    Refresh();
    ChooseIdleBodies();
    SyncTransforms(dt);
    syncingForStep_ = false;
    if (wheels_.empty()) {
        // Nothing acts between the drag and the step: one walk does both.
        for (auto& br : bodies_) {
            Drag(*br, dt);
            KeepStepVelocities(*br);
        }
    } else {
        ApplyDrag(dt);
        auto wheels = wheels_;
        for (auto& ref : wheels)
            if (WheelCollider* w = ref.get()) w->Simulate(*this, dt);
        for (auto& br : bodies_) KeepStepVelocities(*br);
    }
    world_->stepSimulation(dt, 0, dt);
    ++stepCount_;
    lastStepDt_ = dt;
    WriteBack();
    GatherContacts();
    DeliverContacts();
    stepping_ = false;
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
    if (w.world_ && w.world_ != this) w.world_->RemoveWheel(w);
    w.world_ = this;
    for (auto& ref : wheels_)
        if (ref.get() == &w) return;
    wheels_.emplace_back(&w);
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
    if (w.world_ == this) w.world_ = nullptr;
    wheels_.erase(std::remove_if(wheels_.begin(), wheels_.end(),
                                 [&](const Ref<WheelCollider>& r) { return !r || r.get() == &w; }),
                  wheels_.end());
}

void PhysicsWorld::PlaceController(ColliderRecord& rec, const Vector3& center) {
    if (rec.owner != &rec.own) return;
    rec.own.object->setWorldTransform(ToBt(center, Quaternion::identity()));
    if (rec.own.inWorld) world_->updateSingleAabb(rec.own.object);
    if (Collider* c = rec.ref.get()) {
        // Marks the transform's present pose as synced, so SyncCollider leaves this placement
        // alone until the transform changes again.
        rec.lastPos = c->transform()->position();
        rec.lastRot = c->transform()->rotation();
    }
}

// Replaces an infinite or very long query distance by one that just reaches past everything in the
// broadphase. From the middle of a box spanning -50 to 50 on each axis, the farthest corner is
// about 86.6 away, so infinity becomes about 87.6.
float PhysicsWorld::ClampDistance(const Vector3& from, float maxDistance) const {
    if (std::isfinite(maxDistance) && maxDistance < 1e4f) return maxDistance;
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    // An inverted box has no corners worth measuring, so a short length is returned.
    if (lo.x() > hi.x()) return 1;
    float far = 0;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the high or low side per axis: i = 5 takes high x, low y and
        // high z.
        const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        far = std::max(far, (corner - ToBt(from)).length());
    }
    return std::min(maxDistance, far + 1);
}

}  // namespace engine
