#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "platform/core/CallGame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// Moves stop this far before a surface, so the next sweep starts clear of it.
constexpr float kContactOffset = 0.001f;
constexpr int kMaxSlides = 4;

struct PendingHit {
    RaycastHit hit;
    Vector3 direction;
    float remaining = 0;
};

// One attempt at a move: up (jump and step), sideways with sliding, down.
class Mover {
public:
    Mover(PhysicsWorld& world, const QueryFilter& filter, float radius, float cylinder, float skin, float slopeLimit)
        : world_(world),
          filter_(filter),
          shape_(radius + skin, cylinder),
          minWalkableY_(std::cos(std::min(slopeLimit, 90.0f) * 3.14159265f / 180.0f) - 1e-4f) {}

    Vector3 center;
    CollisionFlags flags = CollisionFlagsNone;
    std::vector<PendingHit> hits;
    float stepped = 0;
    bool landedSteep = false;

    bool Walkable(const Vector3& n) const { return n.y >= minWalkableY_ && n.y > 0; }

    // Sweeps the capsule along `move`; stops at the first facing surface.
    bool Sweep(const Vector3& move, RaycastHit& hit, float& moved) {
        const float len = move.magnitude();
        moved = 0;
        if (len < 1e-7f) return false;
        const Vector3 dir = move / len;
        if (world_.SweepClosest(shape_, ToBt(center, Quaternion::identity()), dir, len + kContactOffset, filter_, &hit,
                                true)) {
            moved = std::clamp(hit.distance - kContactOffset, 0.0f, len);
            center += dir * moved;
            hits.push_back({hit, dir, len - moved});
            return true;
        }
        center += move;
        moved = len;
        return false;
    }

    // Whether a contact is the edge of a walkable top (a step or a ledge): a
    // short ray down just beyond the contact finds that top at its height.
    bool OnWalkableEdge(const RaycastHit& hit) const {
        Vector3 away{hit.point.x - center.x, 0, hit.point.z - center.z};
        away = away.normalized();
        if (away.sqrMagnitude() == 0) return false;
        RaycastHit probe;
        const Vector3 origin = hit.point + away * 0.02f + Vector3::up() * 0.05f;
        return world_.RayClosest(origin, Vector3::down(), 0.11f, filter_, &probe) && Walkable(probe.normal);
    }

    // `foot`: height of the bottom of the swept capsule when the move began.
    void Run(const Vector3& motion, float stepOffset, float foot) {
        const Vector3 horizontal{motion.x, 0, motion.z};
        const float vertical = motion.y;
        const float stepUp = horizontal.sqrMagnitude() > 1e-12f ? stepOffset : 0.0f;
        RaycastHit hit;
        float moved = 0;

        // Up: the upward part of the motion, plus the step height when walking.
        const float rise = std::max(vertical, 0.0f);
        if (rise + stepUp > 0) {
            const bool blocked = Sweep(Vector3::up() * (rise + stepUp), hit, moved);
            if (blocked && vertical > 0) flags |= CollidedAbove;
            stepped = std::max(0.0f, moved - rise);
        }

        // Sideways, sliding along what is hit. Steep surfaces act as walls.
        Vector3 remaining = horizontal;
        for (int i = 0; i < kMaxSlides && remaining.sqrMagnitude() > 1e-12f; ++i) {
            const float len = remaining.magnitude();
            const Vector3 dir = remaining / len;
            if (!Sweep(remaining, hit, moved)) break;
            flags |= CollidedSides;
            const Vector3 leftover = dir * (len - moved);
            Vector3 n = hit.normal;
            if (!Walkable(n)) {
                n.y = 0;
                n = n.normalized();
                if (n.sqrMagnitude() == 0) break;
            }
            remaining = leftover - n * Vector3::Dot(leftover, n);
            // Never climb a wall by sliding along it.
            if (!Walkable(hit.normal)) remaining.y = std::min(remaining.y, 0.0f);
        }

        // Down: the downward part of the motion, plus the height stepped up.
        Vector3 fall = Vector3::down() * (std::max(-vertical, 0.0f) + stepped);
        for (int i = 0; i < kMaxSlides && fall.sqrMagnitude() > 1e-12f; ++i) {
            const float len = fall.magnitude();
            const Vector3 dir = fall / len;
            if (!Sweep(fall, hit, moved)) break;
            // Ground: a walkable surface, or the edge of one no higher than a step.
            if (Walkable(hit.normal) || (hit.point.y <= foot + stepOffset + 0.01f && OnWalkableEdge(hit))) {
                flags |= CollidedBelow;
                break;
            }
            // Too steep to stand on: slide down along it.
            flags |= hit.normal.y > 1e-3f ? CollidedBelow : CollidedSides;
            landedSteep = true;
            const Vector3 leftover = dir * (len - moved);
            fall = leftover - hit.normal * Vector3::Dot(leftover, hit.normal);
            if (fall.y > 0) fall.y = 0;
        }
    }

    // Pushes the real capsule out of anything it overlaps.
    void Recover(const btCapsuleShape& body) {
        std::vector<PhysicsWorld::Penetration> found;
        for (int i = 0; i < 4; ++i) {
            world_.Penetrations(body, ToBt(center, Quaternion::identity()), filter_, found);
            if (found.empty()) return;
            const auto deepest = std::max_element(found.begin(), found.end(),
                                                  [](const auto& a, const auto& b) { return a.depth < b.depth; });
            center += deepest->normal * (deepest->depth + kContactOffset);
        }
    }

private:
    PhysicsWorld& world_;
    const QueryFilter& filter_;
    btCapsuleShape shape_;
    float minWalkableY_;
};

// The receivers of one Move's hit callbacks, in a list kept for the next
// Move on this thread (a Move made by a callback takes a list of its own).
struct ReceiverList {
    std::vector<Behaviour*> list;
    ReceiverList() : list(std::move(spare)) { list.clear(); }
    ~ReceiverList() { spare = std::move(list); }
    ReceiverList(const ReceiverList&) = delete;
    ReceiverList& operator=(const ReceiverList&) = delete;
    static thread_local std::vector<Behaviour*> spare;
};
thread_local std::vector<Behaviour*> ReceiverList::spare;

}  // namespace

ShapeDesc CharacterController::Describe() const {
    ShapeDesc d;
    d.type = ShapeType::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    d.direction = 1;
    return d;
}

void CharacterController::SetDetectCollisions(bool value) {
    detectCollisions_ = value;
    if (PhysicsWorld* w = PhysicsWorld::Find())
        if (ColliderRecord* rec = w->RecordOf(*this)) {
            rec->own.detectCollisions = value;
            w->FiltersChanged();
        }
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    PhysicsWorld& world = PhysicsWorld::Current();
    world.PrepareQuery();
    ColliderRecord* rec = world.RecordOf(*this);
    if (!rec || rec->owner != &rec->own) {
        Debug::LogError("CharacterController.Move called on inactive controller");
        return CollisionFlagsNone;
    }
    if (motion.sqrMagnitude() < minMoveDistance_ * minMoveDistance_) {
        velocity_ = Vector3::zero();
        return collisionFlags_;
    }
    Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    const float r = std::max(radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z)), 1e-3f);
    const float h = std::max(height_ * std::fabs(scale.y), 2 * r);
    const Vector3 offset = t->rotation() * Vector3::Scale(center_, scale);
    const Vector3 startPos = t->position();

    QueryFilter filter;
    filter.hitTriggers = false;
    filter.ignoreObject = rec->own.object;
    filter.collidesWith = rec;

    Mover first(world, filter, r, h - 2 * r, skinWidth_, slopeLimit_);
    first.center = startPos + offset;
    if (enableOverlapRecovery_) {
        btCapsuleShape body(r, h - 2 * r);
        first.Recover(body);
    }
    const Vector3 startCenter = first.center;
    const float foot = startCenter.y - (h * 0.5f) - skinWidth_;
    first.Run(motion, isGrounded() ? stepOffset_ : 0.0f, foot);
    Mover* result = &first;
    // A step that ends on ground too steep to stand on is not taken.
    std::optional<Mover> second;
    if (first.stepped > 0 && first.landedSteep && first.center.y > startCenter.y + 1e-4f) {
        second.emplace(world, filter, r, h - 2 * r, skinWidth_, slopeLimit_);
        second->center = startCenter;
        second->Run(motion, 0, foot);
        result = &*second;
    }

    const Vector3 endPos = result->center - offset;
    t->SetPosition(endPos);
    world.PlaceController(*rec, result->center);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (endPos - startPos) / dt : Vector3::zero();
    collisionFlags_ = result->flags;
    // The hit callbacks below may destroy this controller: answer from a copy.
    const CollisionFlags flags = collisionFlags_;

    if (!result->hits.empty() && (gameObject()->behaviourHooks() & HookBit(Hook::OnControllerColliderHit)) != 0) {
        // Collected first; a callback destroying this controller or a receiver
        // leaves it readable until the pass ends, and the rest is skipped.
        GamePass pass;
        ReceiverList receivers;
        gameObject()->ForEachComponent<Behaviour>([&](Behaviour* b) {
            if (b->Overrides(Hook::OnControllerColliderHit)) receivers.list.push_back(b);
        });
        if (!receivers.list.empty()) {
            for (const PendingHit& p : result->hits) {
                ControllerColliderHit hit;
                hit.controller_ = this;
                hit.collider_ = p.hit.collider_;
                hit.point = p.hit.point;
                hit.normal = p.hit.normal;
                hit.moveDirection = p.direction;
                hit.moveLength = p.remaining;
                for (Behaviour* b : receivers.list) {
                    if (isDestroying() || !hit.collider_ || b->isDestroying()) continue;
                    CallGame("OnControllerColliderHit", b, [&] { b->OnControllerColliderHit(hit); });
                }
            }
        }
    }
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime();
    const float g = PhysicsWorld::Current().gravity().y;
    simpleMoveFall_ = isGrounded() ? g * dt : simpleMoveFall_ + g * dt;
    return (Move(Vector3{speed.x * dt, simpleMoveFall_ * dt, speed.z * dt}) & CollidedBelow) != 0;
}

}  // namespace engine
