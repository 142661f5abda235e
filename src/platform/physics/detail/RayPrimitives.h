#pragma once
// Exact ray tests against boxes, spheres and capsules. A ray that starts
// inside a shape does not hit it.

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include "platform/physics/detail/Records.h"

namespace engine::physics_detail {

// `dir` is a unit vector. On a hit within `maxDistance`, sets the distance
// along the ray and the world normal.
bool RayPrimitive(const ScaledShape& s, const btTransform& pose, const btVector3& from, const btVector3& dir,
                  float maxDistance, float& distance, btVector3& normal);

// What Bullet's convex cast of a sphere (radius `radius`, centre moving from
// `from` to `to`) can find on a box, sphere or capsule shape at `pose`, told
// without running it. Bullet's shapes are a core (box, point or segment)
// grown by their margin; the answers leave room to spare for its rounding:
//  - StartsInside: the sphere overlaps the shape at the start, their cores
//    apart. The cast answers "no hit" or a hit at fraction 0.
//  - Misses: the sphere never comes near the shape. The cast answers "no hit".
//  - Unknown: anything else, and other shapes. The cast has to tell.
enum class SphereSweep { Unknown, StartsInside, Misses };
SphereSweep ClassifySphereSweep(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                const btVector3& to, float radius);

}  // namespace engine::physics_detail
