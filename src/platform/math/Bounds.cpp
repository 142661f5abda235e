/*
 * Clips a ray against the box's pair of faces on each axis and reports a hit when the three
 * intervals overlap at or ahead of the origin.
 */
#include "platform/math/Bounds.h"

#include "platform/math/Mathf.h"

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    const Vector3 lo = min(), hi = max();
    float tEnter = Mathf::NegativeInfinity;
    float tExit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        // A parallel ray never crosses these faces, so only its origin decides, without dividing
        // by zero.
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        if (t0 > t1) {
            const float t = t0;
            t0 = t1;
            t1 = t;
        }
        tEnter = Mathf::Max(tEnter, t0);
        tExit = Mathf::Min(tExit, t1);
    }
    if (tEnter > tExit || tExit < 0.0f) {
        distance = 0.0f;
        return false;
    }
    // A zero direction leaves tEnter infinite.
    distance = std::isfinite(tEnter) ? tEnter : 0.0f;
    return true;
}

}  // namespace engine
