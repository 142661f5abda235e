#pragma once
// Exact ray tests against boxes, spheres and capsules. A ray that starts
// inside a shape does not hit it.

#include <LinearMath/btTransform.h>

#include "platform/physics/detail/Records.h"

namespace engine::physics_detail {

// `dir` is a unit vector. On a hit within `maxDistance`, sets the distance
// along the ray and the world normal.
bool RayPrimitive(const ScaledShape& s, const btTransform& pose, const btVector3& from, const btVector3& dir,
                  float maxDistance, float& distance, btVector3& normal);

}  // namespace engine::physics_detail
