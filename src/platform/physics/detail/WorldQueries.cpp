// Ray casts, shape sweeps and overlap tests against the world.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/Filters.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/detail/RayPrimitives.h"

namespace engine {

using namespace physics_detail;

namespace {

// Applies the per-collider part of a query's filter. The layer comes from the collider's own game
// object, so the colliders of one body can pass or fail separately. A record whose handle no
// longer yields a collider is refused here, which lets callers use the record of an accepted one
// without a further null check.
bool Accepts(const PhysicsWorld& world, const QueryFilter& f, const ColliderRecord& rec) {
    const Collider* c = rec.ref.get();
    if (!c) return false;
    if (!Layers::InMask(f.layerMask, c->gameObject()->layer())) return false;
    if (rec.trigger && !f.hitTriggers) return false;
    // A query made on behalf of a collider follows the same interaction rules as the simulation,
    // and also leaves out bodies and controllers that have collision detection turned off. Plain
    // queries, with no such collider, still find those.
    if (f.collidesWith) {
        if (!world.CollidersInteract(*f.collidesWith, rec)) return false;
        if (rec.owner && !rec.owner->DetectsCollisions()) return false;
        if (rec.controller) {
            if (auto* cc = ComponentCast<CharacterController>(c); cc && !cc->detectCollisions()) return false;
        }
    }
    return true;
}

// The coarse filter, run before a shape is tested. A body passes whenever it has colliders,
// because its children may differ in layer or trigger state; they go through Accepts one by one
// once a hit names the child. Objects of other kinds have one collider that counts, so it is
// judged here at once.
bool AcceptsObject(const PhysicsWorld& world, const QueryFilter& f, const btCollisionObject* obj) {
    if (!obj || obj == f.ignoreObject) return false;
    const WorldObject* wo = ObjectOf(obj);
    if (!wo) return false;
    if (wo->kind == ObjectKind::Body) return !wo->colliders.empty();
    return !wo->colliders.empty() && Accepts(world, f, *wo->colliders[0]);
}

// Finds the collider a Bullet hit belongs to. For a compound, Bullet puts the child's index in
// m_triangleIndex, and a body's colliders are looked up by that index. An index out of range gives
// null, and callers then drop the hit.
ColliderRecord* ColliderOfPart(const WorldObject& wo, const btCollisionWorld::LocalShapeInfo* info) {
    if (wo.colliders.empty()) return nullptr;
    if (wo.kind != ObjectKind::Body) return wo.colliders[0];
    const int index = info ? info->m_triangleIndex : 0;
    if (index < 0 || index >= static_cast<int>(wo.colliders.size())) return nullptr;
    return wo.colliders[static_cast<std::size_t>(index)];
}

// Keeps the nearest hit per collider (ties: the older collider first).
struct HitSet {
    // `hits` and `ids` run in parallel, and `index` maps a collider id to its position in both.
    // Adding to one without the others would pair hits with the wrong ids when sorting.
    std::vector<RaycastHit> hits;
    std::vector<int> ids;
    std::unordered_map<int, std::size_t> index;

    void Add(const RaycastHit& h, int id) {
        // The position offered is the size before the push, which is where a new hit lands. For a
        // known id nothing is inserted and the iterator leads to the stored hit, which is replaced
        // when the new one is strictly nearer.
        auto [it, fresh] = index.try_emplace(id, hits.size());
        if (fresh) {
            hits.push_back(h);
            ids.push_back(id);
        } else if (h.distance < hits[it->second].distance) {
            hits[it->second] = h;
        }
    }
    void SortInto(std::vector<RaycastHit>& out) {
        // Sorts positions instead of the hits, so that the comparison can still reach each hit's
        // id. Distances 5, 2, 2 with ids 7, 9, 4 give the order 2, 1, 0: the hits of colliders 4,
        // 9 and 7.
        std::vector<std::size_t> order(hits.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (hits[a].distance != hits[b].distance) return hits[a].distance < hits[b].distance;
            return ids[a] < ids[b];
        });
        out.clear();
        out.reserve(order.size());
        for (std::size_t i : order) out.push_back(hits[i]);
    }
};

struct Best {
    bool has = false;
    // Starts above 1, the largest fraction a hit on the path can have.
    float fraction = 2;
    int id = 0;
    RaycastHit hit;
    // Only answers whether a hit would win; the caller stores it. Equal fractions go to the lower
    // id, so two colliders offered at the same fraction give the same winner in either order.
    bool Offer(float f, int colliderId) const { return !has || f < fraction || (f == fraction && colliderId < id); }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& world;
    const QueryFilter& filter;
    btVector3 from, to, dir;
    float length;
    HitSet* all = nullptr;
    // Mutable because needsCollision, const in Bullet's interface, already records hits on
    // primitives.
    mutable Best best;

    // `len` must be above zero and equal the distance from `a` to `b`: it scales `dir` to unit
    // length and turns distances into fractions and back. World and filter are held by reference
    // and have to outlive the callback.
    RayCallback(const PhysicsWorld& w, const QueryFilter& f, const btVector3& a, const btVector3& b, float len)
        : world(w), filter(f), from(a), to(b), dir((b - a) / len), length(len) {}

    // Boxes, spheres and capsules are tested here exactly; only meshes go on to Bullet.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Objects entirely beyond the nearest hit so far cannot be nearer.
        if (!all && best.has && EntryFraction(proxy->m_aabbMin, proxy->m_aabbMax) > best.fraction) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!AcceptsObject(world, filter, obj)) return false;
        const WorldObject* wo = ObjectOf(obj);
        bool meshes = false;
        for (const ColliderRecord* rec : wo->colliders) {
            if (!rec) continue;
            if (rec->desc.type == ShapeType::Mesh) {
                meshes = true;
                continue;
            }
            // The one collider of another kind passed with its object.
            if (wo->kind == ObjectKind::Body && !Accepts(world, filter, *rec)) continue;
            // A collider in a body sits at the body's pose times its child transform in the
            // compound. Records without a valid child index have no such pose and are passed over.
            btTransform pose = obj->getWorldTransform();
            if (wo->kind == ObjectKind::Body) {
                const btCompoundShape* compound = rec->body ? rec->body->compound.get() : nullptr;
                if (!compound || rec->childIndex < 0 || rec->childIndex >= compound->getNumChildShapes()) continue;
                pose = pose * compound->getChildTransform(rec->childIndex);
            }
            float distance;
            btVector3 normal;
            if (RayPrimitive(rec->dims, pose, from, dir, length, distance, normal))
                Offer(*rec, distance / length, normal, -1);
        }
        // False keeps Bullet's own narrow test away from this object, since its primitives have
        // been offered above. A body mixing a mesh with a box returns true, so Bullet may report
        // the box a second time; results are kept by collider id, so it is still listed once.
        return meshes;
    }

    // Where the ray enters a box, as a fraction of its length (above 1: never).
    float EntryFraction(const btVector3& lo, const btVector3& hi) const {
        // Clips the ray against the box one axis at a time, keeping the span where it is inside
        // all of them. A ray from x 0 to 10 against a box from 4 to 6 gives 0.4 and 0.6 on that
        // axis, so it enters at 0.4. Starting inside gives 0. A box past the end enters above 1,
        // beyond `leave`, and yields 2.
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float o = from[axis], d = to[axis] - from[axis];
            // A ray parallel to this pair of faces would divide by almost zero. It either lies
            // between them, and the axis sets no limit, or misses the box altogether.
            if (std::fabs(d) < 1e-12f) {
                if (o < lo[axis] || o > hi[axis]) return 2;
                continue;
            }
            float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) return 2;
        }
        return enter;
    }

    // Shared by the primitive tests and Bullet's mesh hits, so both compete on the same fraction
    // scale. With `all` set the hit goes to the set, which keeps one per collider; otherwise it
    // has to beat the best so far.
    void Offer(const ColliderRecord& rec, float f, const btVector3& n, int triangle) const {
        if (!all && !best.Offer(f, rec.instanceId)) return;
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, f));
        // A zero normal is passed on as it is, since normalizing it would divide by zero.
        hit.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
        hit.distance = f * length;
        hit.triangleIndex = triangle;
        hit.collider_ = rec.ref;
        if (all) {
            all->Add(hit, rec.instanceId);
        } else {
            best = {true, f, rec.instanceId, hit};
        }
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const WorldObject* wo = ObjectOf(r.m_collisionObject);
        ColliderRecord* rec = wo ? ColliderOfPart(*wo, r.m_localShapeInfo) : nullptr;
        // Returning the fraction unchanged discards the hit without shortening the ray, so a
        // filtered collider does not hide what lies behind it.
        if (!rec || !Accepts(world, filter, *rec)) return m_closestHitFraction;
        const btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For shapes other than meshes the index may be a compound's child number, so it is not
        // passed on as a triangle.
        const int triangle = rec->desc.type == ShapeType::Mesh && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Offer(*rec, r.m_hitFraction, n, triangle);
        m_collisionObject = r.m_collisionObject;
        // Primitive hits recorded in needsCollision leave m_closestHitFraction alone, so it is
        // brought down to the best here, even when this mesh hit lost. When gathering all hits it
        // stays as it was, or farther colliders would be cut off.
        if (!all && best.has) m_closestHitFraction = best.fraction;
        return m_closestHitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld& world;
    const QueryFilter& filter;
    btVector3 dir;
    float length;
    bool keepInitial;
    HitSet* all = nullptr;
    Best best;

    SweepCallback(const PhysicsWorld& w, const QueryFilter& f, const btVector3& d, float len, bool initial)
        : world(w), filter(f), dir(d), length(len), keepInitial(initial) {}

    // A swept sphere: its centre's path and radius (radius 0: another shape).
    btVector3 sphereFrom, sphereTo;
    float sphereRadius = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!AcceptsObject(world, filter, obj)) return false;
        // The early test takes one shape at one pose, so bodies, whose colliders sit in a
        // compound, go straight to Bullet. So do sweeps of shapes other than spheres, whose radius
        // here stays 0.
        if (sphereRadius <= 0 || ObjectOf(obj)->kind == ObjectKind::Body) return true;
        // Bullet's cast would find nothing this sweep keeps: no hit, or one at
        // the start (kept only by sweeps that keep starting overlaps).
        const SphereSweep sweep =
            ClassifySphereSweep(*obj->getCollisionShape(), obj->getWorldTransform(), sphereFrom, sphereTo, sphereRadius);
        return !(sweep == SphereSweep::Misses || (sweep == SphereSweep::StartsInside && !keepInitial));
    }

    // Sweeps of a sphere leave out the shapes they cannot hit (see needsCollision).
    void SetSphere(const btConvexShape& shape, const btTransform& start, const btTransform& end) {
        if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return;
        sphereFrom = start.getOrigin();
        sphereTo = end.getOrigin();
        // Bullet reports a sphere's full radius as its margin.
        sphereRadius = shape.getMargin();
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const WorldObject* wo = ObjectOf(r.m_hitCollisionObject);
        ColliderRecord* rec = wo ? ColliderOfPart(*wo, r.m_localShapeInfo) : nullptr;
        if (!rec || !Accepts(world, filter, *rec)) return m_closestHitFraction;
        const float f = r.m_hitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Unit length is needed for the facing test below. A zero normal stays zero, and its dot
        // product of 0 makes a sweep with keepInitial drop the hit.
        if (n.length2() > 0) n.normalize();
        // Moving down, a floor normal pointing up gives -1 and is kept; a wall alongside gives 0
        // and is dropped, so sliding along it does not stop the move. Hits at fraction 0 pass this
        // branch if they face the move, and come out with distance 0.
        if (keepInitial) {
            // Sweeps of a moving capsule only stop at surfaces facing the move.
            if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        } else if (f <= 0) {
            return m_closestHitFraction;  // overlapping at the start
        }
        if (!all && !best.Offer(f, rec->instanceId)) return m_closestHitFraction;
        RaycastHit hit;
        // Despite its name, Bullet's convex sweep gives this point in world space, so it needs no
        // transform.
        hit.point = FromBt(r.m_hitPointLocal);
        hit.normal = FromBt(n);
        hit.distance = f * length;
        if (rec->desc.type == ShapeType::Mesh && r.m_localShapeInfo) hit.triangleIndex = r.m_localShapeInfo->m_triangleIndex;
        hit.collider_ = rec->ref;
        if (all) {
            all->Add(hit, rec->instanceId);
            return m_closestHitFraction;
        }
        best = {true, f, rec->instanceId, hit};
        // Lowering the fraction lets Bullet skip anything farther. The branch for all hits returns
        // before this, so its sweep keeps its full length.
        m_closestHitFraction = f;
        return f;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& world;
    const QueryFilter& filter;
    const btCollisionObject* query;
    // Filled once per contact point, so a collider can appear many times; Overlap sorts and
    // removes the repeats. With `penetrations` set this list stays empty.
    std::vector<std::pair<int, ColliderRecord*>> found;
    std::vector<PhysicsWorld::Penetration>* penetrations = nullptr;
    bool firstOnly = false;

    OverlapCallback(const PhysicsWorld& w, const QueryFilter& f, const btCollisionObject* q)
        : world(w), filter(f), query(q) {}

    // For penetrations of a capsule or sphere probe: its core (a segment or a
    // point) and radius (0: another shape).
    btVector3 coreFrom, coreTo;
    float coreRadius = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Ends the search at the next object once something is found. Which collider that is
        // depends on the order Bullet visits objects, not on distance or id.
        if (firstOnly && !found.empty()) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!AcceptsObject(world, filter, obj)) return false;
        if (coreRadius <= 0 || ObjectOf(obj)->kind == ObjectKind::Body) return true;
        // The probe is a sphere swept along its core: one that stays clear of
        // the shape has no contact deeper than zero with it.
        return ClassifySphereSweep(*obj->getCollisionShape(), obj->getWorldTransform(), coreFrom, coreTo, coreRadius) !=
               SphereSweep::Misses;
    }

    // Has to run before the contact test, and only Penetrations calls it. Overlap leaves the
    // radius at 0, so shapes clear of the probe but within its contact distance are not ruled out
    // early.
    void SetCore(const btCollisionShape& shape, const btTransform& pose) {
        if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            coreFrom = coreTo = pose.getOrigin();
        } else if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 half(0, 0, 0);
            // The half height leaves out the round caps, so the core runs between the caps'
            // centres. A half height of 0.5 along y gives local ends at y -0.5 and 0.5.
            half[capsule.getUpAxis()] = capsule.getHalfHeight();
            coreFrom = pose * -half;
            coreTo = pose * half;
        } else {
            return;
        }
        coreRadius = shape.getMargin();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the probe as either side of the contact, so the other object, its child
        // index and the normal's sign all depend on this.
        const bool queryIs0 = w0->getCollisionObject() == query;
        const btCollisionObject* other = queryIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = queryIs0 ? index1 : index0;
        const WorldObject* wo = ObjectOf(other);
        if (!wo || wo->colliders.empty()) return 0;
        ColliderRecord* rec = nullptr;
        if (wo->kind == ObjectKind::Body) {
            if (index >= 0 && index < static_cast<int>(wo->colliders.size())) rec = wo->colliders[static_cast<std::size_t>(index)];
            else if (wo->colliders.size() == 1) rec = wo->colliders[0];
        } else {
            rec = wo->colliders[0];
        }
        if (!rec || !Accepts(world, filter, *rec)) return 0;
        if (penetrations) {
            if (cp.getDistance() < 0) {
                // Bullet's normal points from side 1 towards side 0. Flipped when the probe is
                // side 1, it points the way the probe must move to get out. Distance is negative
                // in an overlap, so -0.2 is stored as a depth of 0.2.
                const btVector3 n = queryIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                penetrations->push_back({FromBt(n), -cp.getDistance()});
            }
            return 0;
        }
        found.emplace_back(rec->instanceId, rec);
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::RayClosest(const Vector3& from, const Vector3& dir, float maxDistance, const QueryFilter& filter,
                              RaycastHit* hit) {
    const Vector3 d = dir.normalized();
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    const float len = ClampDistance(from, maxDistance);
    const btVector3 a = ToBt(from), b = ToBt(from + d * len);
    RayCallback cb(*this, filter, a, b, len);
    world_->rayTest(a, b, cb);
    if (!cb.best.has) return false;
    // `hit` may be null when just the yes or no matters, and is left untouched on a miss.
    if (hit) *hit = cb.best.hit;
    return true;
}

void PhysicsWorld::RayAll(const Vector3& from, const Vector3& dir, float maxDistance, const QueryFilter& filter,
                          std::vector<RaycastHit>& out) {
    out.clear();
    const Vector3 d = dir.normalized();
    if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return;
    const float len = ClampDistance(from, maxDistance);
    const btVector3 a = ToBt(from), b = ToBt(from + d * len);
    HitSet set;
    RayCallback cb(*this, filter, a, b, len);
    // Set before the test, since it switches off both the skipping of farther boxes and the
    // contest for the nearest hit.
    cb.all = &set;
    world_->rayTest(a, b, cb);
    set.SortInto(out);
}

bool PhysicsWorld::SweepClosest(const btConvexShape& shape, const btTransform& start, const Vector3& dir,
                                float maxDistance, const QueryFilter& filter, RaycastHit* hit, bool keepInitialOverlaps) {
    const Vector3 d = dir.normalized();
    if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    const float len = ClampDistance(FromBt(start.getOrigin()), maxDistance);
    // Both ends share one rotation, so the shape slides without turning.
    btTransform end = start;
    end.setOrigin(start.getOrigin() + ToBt(d * len));
    SweepCallback cb(*this, filter, ToBt(d), len, keepInitialOverlaps);
    cb.SetSphere(shape, start, end);
    world_->convexSweepTest(&shape, start, end, cb, 0);
    if (!cb.best.has) return false;
    if (hit) *hit = cb.best.hit;
    return true;
}

void PhysicsWorld::SweepAll(const btConvexShape& shape, const btTransform& start, const Vector3& dir, float maxDistance,
                            const QueryFilter& filter, std::vector<RaycastHit>& out) {
    out.clear();
    const Vector3 d = dir.normalized();
    if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return;
    const float len = ClampDistance(FromBt(start.getOrigin()), maxDistance);
    btTransform end = start;
    end.setOrigin(start.getOrigin() + ToBt(d * len));
    HitSet set;
    // Shapes already overlapping at the start are left out of the list.
    SweepCallback cb(*this, filter, ToBt(d), len, false);
    cb.SetSphere(shape, start, end);
    cb.all = &set;
    world_->convexSweepTest(&shape, start, end, cb, 0);
    set.SortInto(out);
}

void PhysicsWorld::Overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                           std::vector<Collider*>& out, bool firstOnly, float contactDistance) {
    out.clear();
    btCollisionObject probe;
    // Bullet's setter takes a non-const pointer. The probe is a local object that is never added
    // to the world, so it cannot find itself.
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapCallback cb(*this, filter, &probe);
    cb.firstOnly = firstOnly;
    // addSingleResult does not look at the distance when collecting overlaps; this threshold alone
    // decides how near counts.
    cb.m_closestDistanceThreshold = contactDistance;
    world_->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Sorting has put repeats side by side, so comparing with the previous id is enough: 7, 3, 7
    // becomes 3, 7. `any` marks the first entry, as no id value is reserved to mean none.
    int last = 0;
    bool any = false;
    for (auto& [id, rec] : cb.found) {
        if (any && id == last) continue;
        any = true;
        last = id;
        if (Collider* c = rec->ref.get()) out.push_back(c);
        if (firstOnly) break;
    }
}

// Gives one entry per contact point deeper than zero, in the order Bullet reports them, so one
// collider may add several.
void PhysicsWorld::Penetrations(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                                std::vector<Penetration>& out) {
    out.clear();
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapCallback cb(*this, filter, &probe);
    cb.penetrations = &out;
    cb.SetCore(shape, pose);
    world_->contactTest(&probe, cb);
}

// Tests one collider and applies no filter, so layers and trigger state play no part. A collider
// with no record, or whose object is not in the world, counts as a miss.
bool PhysicsWorld::RaySingle(const Collider& c, const Vector3& from, const Vector3& dir, float maxDistance,
                             RaycastHit* hit) {
    PrepareQuery();
    ColliderRecord* rec = c.record_;
    if (!rec || !rec->owner || !rec->owner->inWorld) return false;
    const Vector3 d = dir.normalized();
    if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    // An infinite distance would make the end point and the fractions useless, so it becomes 10000
    // units. A hit at fraction 0.0005 of that is reported at distance 5.
    const float len = std::isfinite(maxDistance) ? maxDistance : 1e4f;
    const btVector3 a = ToBt(from), b = ToBt(from + d * len);
    btTransform shapePose = rec->owner->object->getWorldTransform();
    if (rec->owner->kind == ObjectKind::Body && rec->body && rec->body->compound && rec->childIndex >= 0 &&
        rec->childIndex < rec->body->compound->getNumChildShapes())
        shapePose = shapePose * rec->body->compound->getChildTransform(rec->childIndex);
    btCollisionWorld::ClosestRayResultCallback cb(a, b);
    // The collider's own shape is passed with its own pose, so the other children of its body are
    // not tested.
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), a), btTransform(btQuaternion::getIdentity(), b),
                                    rec->owner->object, rec->shape.get(), shapePose, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld.normalized());
        hit->distance = cb.m_closestHitFraction * len;
        hit->collider_ = rec->ref;
    }
    return true;
}

}  // namespace engine
