/*
 * Turns the static physics API into calls on the current PhysicsWorld. A scene query takes the
 * world from World(), which prepares it for querying, builds a QueryFilter, wraps its shape and
 * pose in Bullet types where it needs them, and hands all of it to a ray, sweep or overlap call.
 * The Ray, Linecast and NonAlloc forms are built on the basic queries, so a change to those
 * reaches them too. Settings and collision filtering go straight to the world without preparing
 * it.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// Queries must get the world here rather than from Current(), since PrepareQuery() has to run
// before the world is searched. The reference is then used for both the filter and the query, so
// the two concern the same world.
PhysicsWorld& World() {
    PhysicsWorld& w = PhysicsWorld::Current();
    w.PrepareQuery();
    return w;
}

// The world is needed because it decides whether triggers count: UseGlobal can only be settled
// against its own setting.
QueryFilter Filter(PhysicsWorld& w, int layerMask, QueryTriggerInteraction triggers) {
    QueryFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = w.HitsTriggers(triggers);
    return f;
}

// A capsule between two sphere centres: its shape and pose.
struct CapsuleProbe {
    btCapsuleShape shape;
    btTransform pose;
    // Bullet's capsule stands along Y and its height is the distance between the sphere centres,
    // without the caps. Points (0,0,0) and (0,2,0) with radius 0.5 give height 2, overall length 3
    // and a pose centred at (0,1,0). A zero or negative radius becomes 0.0001 so that the shape
    // keeps some volume.
    CapsuleProbe(const Vector3& p1, const Vector3& p2, float radius)
        : shape(std::max(radius, 1e-4f), (p2 - p1).magnitude()), pose(ToBt((p1 + p2) * 0.5f, Orientation(p1, p2))) {}
    static Quaternion Orientation(const Vector3& p1, const Vector3& p2) {
        const Vector3 axis = p2 - p1;
        // Points closer than about 0.000001 units give no usable direction, so the rotation falls
        // back to identity. The capsule is then practically a sphere, and its rotation makes no
        // difference.
        if (axis.sqrMagnitude() < 1e-12f) return Quaternion::identity();
        return Quaternion::FromToRotation(Vector3::up(), axis);
    }
};

// Negative extents are mirrored and flat ones get a minimum thickness: (-1, 0, 2) becomes (1,
// 0.0001, 2). This lets a caller pass a zero-thickness box without creating a degenerate Bullet
// shape.
btVector3 Half(const Vector3& h) {
    return btVector3(std::max(std::fabs(h.x), 1e-4f), std::max(std::fabs(h.y), 1e-4f), std::max(std::fabs(h.z), 1e-4f));
}

// A query box; Bullet keeps the margin inside the extents.
void FitMargin(btBoxShape& box, const Vector3& h) {
    // Starts from the same clamped extents the box was built with, so the margin is above zero
    // even for a flat box.
    const btVector3 e = Half(h);
    // The margin is at most a fifth of the thinnest half extent, so it fits inside thin boxes.
    // Half extents (1, 1, 1) keep 0.04, while (1, 0.05, 1) get 0.01.
    box.setMargin(std::min(0.04f, 0.2f * std::min({e.x(), e.y(), e.z()})));
}

}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Current().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Current().SetQueriesHitTriggers(value); }
bool Physics::autoSyncTransforms() { return PhysicsWorld::Current().autoSyncTransforms(); }
void Physics::SetAutoSyncTransforms(bool value) { PhysicsWorld::Current().SetAutoSyncTransforms(value); }
void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(0); }
void Physics::Simulate(float step) { PhysicsWorld::Current().Step(step); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    // A null collider, or a pair made of one collider twice, is dropped silently, so callers
    // needn't check first.
    if (!a || !b || a == b) return;
    PhysicsWorld::Current().IgnoreCollision(*a, *b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    // A null on either side reads as "not ignored".
    return a && b && PhysicsWorld::Current().GetIgnoreCollision(*a, *b);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    return w.RayClosest(origin, direction, maxDistance, Filter(w, layerMask, triggers), &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    // The null hit pointer tells the world that the caller wants only a yes or no.
    return w.RayClosest(origin, direction, maxDistance, Filter(w, layerMask, triggers), nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    std::vector<RaycastHit> out;
    w.RayAll(origin, direction, maxDistance, Filter(w, layerMask, triggers), out);
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Every hit is gathered first and the caller's vector is filled afterwards, so its size limits
    // what is returned, not the search.
    const std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    // The vector is never resized. Five hits and a size of 3 write the nearest three and return 3;
    // an empty vector gives 0. Entries past the returned count keep their old values.
    const std::size_t n = std::min(all.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = all[i];
    return static_cast<int>(n);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    const float len = d.magnitude();
    // Equal end points leave no direction to cast in. Returning here also avoids the division by
    // zero below, and `hit` stays as the caller passed it.
    if (len <= 0) return false;
    // The direction is normalised and the length becomes the distance limit, so nothing beyond
    // `end` is reported: from (0,0,0) to (0,0,4) casts along (0,0,1) for 4 units.
    return Raycast(start, d / len, hit, len, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    // The radius has a floor of 0.0001, so a zero or negative radius sweeps a tiny sphere, close
    // to a plain ray.
    btSphereShape shape(std::max(radius, 1e-4f));
    // A sphere looks the same from every side, so an identity rotation is enough.
    return w.SweepClosest(shape, ToBt(origin, Quaternion::identity()), direction, maxDistance,
                          Filter(w, layerMask, triggers), &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    btSphereShape shape(std::max(radius, 1e-4f));
    std::vector<RaycastHit> out;
    w.SweepAll(shape, ToBt(origin, Quaternion::identity()), direction, maxDistance, Filter(w, layerMask, triggers), out);
    return out;
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    // The probe owns the Bullet shape and lives on the stack, so the shape exists only for this
    // call.
    CapsuleProbe probe(point1, point2, radius);
    return w.SweepClosest(probe.shape, probe.pose, direction, maxDistance, Filter(w, layerMask, triggers), &hit);
}

std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    CapsuleProbe probe(point1, point2, radius);
    std::vector<RaycastHit> out;
    w.SweepAll(probe.shape, probe.pose, direction, maxDistance, Filter(w, layerMask, triggers), out);
    return out;
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    btBoxShape shape(Half(halfExtents));
    // Has to follow construction and take the same half extents, because the margin is derived
    // from the box's own size.
    FitMargin(shape, halfExtents);
    return w.SweepClosest(shape, ToBt(center, orientation), direction, maxDistance, Filter(w, layerMask, triggers), &hit);
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                            const Quaternion& orientation, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    btBoxShape shape(Half(halfExtents));
    FitMargin(shape, halfExtents);
    std::vector<RaycastHit> out;
    w.SweepAll(shape, ToBt(center, orientation), direction, maxDistance, Filter(w, layerMask, triggers), out);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    btSphereShape shape(std::max(radius, 1e-4f));
    std::vector<Collider*> out;
    // The last argument is false here because the full list is wanted; the Check functions pass
    // true, as they only need to know whether the list is empty.
    w.Overlap(shape, ToBt(position, Quaternion::identity()), Filter(w, layerMask, triggers), out, false);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    const std::vector<Collider*> all = OverlapSphere(position, radius, layerMask, triggers);
    // As with the ray version, the vector's size is the limit: four overlaps and a size of 2
    // return 2. A result equal to results.size() can therefore mean that more colliders were
    // found.
    const std::size_t n = std::min(all.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = all[i];
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    btBoxShape shape(Half(halfExtents));
    FitMargin(shape, halfExtents);
    std::vector<Collider*> out;
    w.Overlap(shape, ToBt(center, orientation), Filter(w, layerMask, triggers), out, false);
    return out;
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    // Swapping the two points describes the same capsule, since the centre is their midpoint and
    // the shape is symmetric along its axis.
    CapsuleProbe probe(point0, point1, radius);
    std::vector<Collider*> out;
    w.Overlap(probe.shape, probe.pose, Filter(w, layerMask, triggers), out, false);
    return out;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    btSphereShape shape(std::max(radius, 1e-4f));
    std::vector<Collider*> out;
    w.Overlap(shape, ToBt(position, Quaternion::identity()), Filter(w, layerMask, triggers), out, true);
    // The list serves only as a found flag; don't read it as the complete set of overlapping
    // colliders.
    return !out.empty();
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    CapsuleProbe probe(start, end, radius);
    std::vector<Collider*> out;
    w.Overlap(probe.shape, probe.pose, Filter(w, layerMask, triggers), out, true);
    return !out.empty();
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, int layerMask,
                       QueryTriggerInteraction triggers) {
    PhysicsWorld& w = World();
    btBoxShape shape(Half(halfExtents));
    FitMargin(shape, halfExtents);
    std::vector<Collider*> out;
    w.Overlap(shape, ToBt(center, orientation), Filter(w, layerMask, triggers), out, true);
    return !out.empty();
}

Vector3 Physics::ClosestPoint(const Vector3& position, const Collider& collider) {
    // Works from the collider's current transform and shape without going through World(), so it
    // sees a moved transform without a sync.
    return collider.ClosestPoint(position);
}

}  // namespace engine
