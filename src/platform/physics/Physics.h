/*
 * Gives game code one static entry point to the physics world that is current when the call is
 * made; the struct itself holds no state, only constants. Settings and ignore rules stay in that
 * world and shape later results. Queries share a pattern: geometry first, then a distance limit
 * for casts, a layer mask and a trigger option, with defaults for the trailing ones. After moving
 * transforms with automatic syncing off, call SyncTransforms() before querying, or the query may
 * see the old positions.
 */
#pragma once
// The physics API of the current client: global settings, the layer
// collision matrix and scene queries. Casts report hits nearest first; overlap
// results come in collider creation order.

#include <limits>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

// A forward declaration is enough here, as colliders appear only as pointers and references; code
// that uses a returned collider must include its header.
class Collider;

struct Physics {
    // The default distance limit of the casts, meaning no limit.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int DefaultRaycastLayers = Layers::DefaultRaycastLayers;
    static constexpr int AllLayers = Layers::AllLayers;
    // A bit mask, not a layer number, so it can be combined with other masks or inverted for a
    // `layerMask` argument. IgnoreLayerCollision() takes layer numbers instead.
    static constexpr int IgnoreRaycastLayer = Layers::Bit(Layers::IgnoreRaycast);

    // Settings ------------------------------------------------------------------------
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    static bool queriesHitTriggers();
    // Affects queries whose trigger option is left at UseGlobal; the option is resolved for each
    // call, so a change applies from the next query on.
    static void SetQueriesHitTriggers(bool value);
    // When on, every query first pushes moved transforms into the world; when off
    // (the default) that happens before each step and on SyncTransforms().
    static bool autoSyncTransforms();
    // Turning this on spares callers the manual sync but adds that work to queries.
    static void SetAutoSyncTransforms(bool value);
    // Needed when a transform has moved since the last step and a query must see it at once: move,
    // sync, then cast.
    static void SyncTransforms();
    // Simulates one step now, outside the frame's fixed steps (tests, tools).
    static void Simulate(float step);

    // Collision filtering ---------------------------------------------------------------
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Works on one pair of colliders, whatever their layers. Nothing happens when either pointer
    // is null or both are the same collider.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    // Returns false when either pointer is null.
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // Rays --------------------------------------------------------------------------------
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The third argument is a distance, not a mask. An int mask passed there converts silently to
    // float and becomes the distance limit, so give `maxDistance` explicitly whenever you pass a
    // mask.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Same result as the origin and direction form, to which it forwards.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The returned vector is empty when nothing is hit, and belongs to the caller.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills `results` (up to its size) nearest first; returns how many were written.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                               float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Returns false without touching `hit` when start and end coincide. The distance limit is the
    // length of the segment, so there is no `maxDistance` to pass.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // For line-of-sight tests: runs the same cast and discards the hit details.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Shape casts (colliders the shape overlaps at the start are not reported) ------------
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The radius comes after the ray here, whereas in the other form it sits between origin and
    // direction.
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A radius of zero or less is raised to a tiny positive value, so the cast still works and
    // behaves much like a ray.
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A capsule between the centres of its two end spheres.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                            RaycastHit& hit, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The points are sphere centres, so the capsule reaches one radius beyond each: points 2 apart
    // with radius 0.5 span 3 units. Coinciding points act as a sphere.
    static std::vector<RaycastHit> CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                  const Vector3& direction, float maxDistance = kInfinity,
                                                  int layerMask = DefaultRaycastLayers,
                                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sizes are half extents: a box 2 wide, 1 high and 2 deep is (1, 0.5, 1). `orientation` stands
    // before `maxDistance`, so limiting the distance means passing a rotation as well, identity
    // for an unrotated box.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                        const Quaternion& orientation = Quaternion::identity(), float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Takes its arguments in a different order from BoxCast only in that there is no `hit`; the
    // results come back as a vector.
    static std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                              const Vector3& direction,
                                              const Quaternion& orientation = Quaternion::identity(),
                                              float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Overlaps ------------------------------------------------------------------------------
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Size `results` before the call: it is filled up to its present size and never grown, so an
    // empty vector always returns 0. Only the entries below the returned count are fresh.
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Like the other overlap queries, it defaults to AllLayers, where the casts default to
    // DefaultRaycastLayers. The signs of the half extents don't matter.
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity(),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The points are the centres of the end spheres, as in CapsuleCast.
    static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                 int layerMask = AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The default mask is DefaultRaycastLayers, not the AllLayers of OverlapSphere. With default
    // arguments the two can disagree about the same sphere, so pass the mask explicitly when they
    // must match.
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Tests the volume at rest, with no direction or distance, so it suits checks such as whether
    // a capsule has room to stand somewhere.
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // `orientation` comes before the mask, so a custom mask needs an explicit rotation too.
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::identity(), int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The point of `collider` nearest to `position` (the position itself when inside).
    static Vector3 ClosestPoint(const Vector3& position, const Collider& collider);
};

}  // namespace engine
