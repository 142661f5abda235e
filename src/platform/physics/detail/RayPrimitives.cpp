/*
 * Intersects a ray with a single box, sphere or capsule in closed form. RayPrimitive moves the ray
 * into the shape's own frame, where the shape is centred on the origin, picks the test for its
 * type and turns the local normal back into world space. The pose must be a rotation and a
 * translation only, so that lengths along the ray are the same in both frames. Meshes report no
 * hit here.
 */
#include "platform/physics/detail/RayPrimitives.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Cuts the ray with three pairs of parallel planes and keeps the latest entry and earliest exit.
// With half extents of 1, origin (-3,0,0) and direction +x, the x axis gives 2 and 4, so t is 2
// and the normal is (-1,0,0).
bool RayBox(const btVector3& half, const btVector3& o, const btVector3& d, float maxDistance, float& t, btVector3& n) {
    float enter = -1e30f, leave = 1e30f;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these planes would divide by zero; it stays between them for its whole
        // length or never gets there.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;  // inside, behind or too far
    t = enter;
    n = btVector3(0, 0, 0);
    n[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Takes the nearer root of t² + 2bt + cc = 0, which relies on `d` having unit length. A unit
// sphere seen from 3 away gives b = -3, cc = 8, h = 1 and t = 2.
bool RaySphere(const btVector3& c, float r, const btVector3& o, const btVector3& d, float& t) {
    const btVector3 oc = o - c;
    const float b = oc.dot(d);
    const float cc = oc.length2() - r * r;
    if (cc <= 0) return false;  // starts inside
    const float h = b * b - cc;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    return t >= 0;
}

bool RayCapsule(const btVector3& a, const btVector3& b, float r, const btVector3& o, const btVector3& d, float& t) {
    // Inside: no hit.
    const btVector3 ab = b - a;
    const float abab = ab.length2();
    const float s = abab > 0 ? std::clamp((o - a).dot(ab) / abab, 0.0f, 1.0f) : 0.0f;
    if ((o - (a + ab * s)).length2() <= r * r) return false;
    float best = 1e30f;
    bool any = false;
    if (abab > 1e-12f) {
        const btVector3 oa = o - a;
        const float bard = ab.dot(d), baoa = ab.dot(oa), rdoa = d.dot(oa), oaoa = oa.length2();
        // Close to zero when the ray runs along the axis; it can then only enter through a cap.
        const float qa = abab - bard * bard;
        if (qa > 1e-9f) {
            const float qb = abab * rdoa - baoa * bard;
            const float qc = abab * oaoa - baoa * baoa - r * r * abab;
            const float h = qb * qb - qa * qc;
            if (h >= 0) {
                const float tc = (-qb - std::sqrt(h)) / qa;
                // Position along the axis scaled by abab, so 0 to abab means between the cap
                // centres.
                const float y = baoa + tc * bard;
                if (tc >= 0 && y > 0 && y < abab) {
                    best = tc;
                    any = true;
                }
            }
        }
    }
    for (const btVector3& c : {a, b}) {
        float ts;
        if (RaySphere(c, r, o, d, ts) && ts < best) {
            best = ts;
            any = true;
        }
    }
    if (any) t = best;
    return any;
}

}  // namespace

bool RayPrimitive(const ScaledShape& s, const btTransform& pose, const btVector3& from, const btVector3& dir,
                  float maxDistance, float& distance, btVector3& normal) {
    const btTransform inv = pose.inverse();
    const btVector3 o = inv * from;
    const btVector3 d = inv.getBasis() * dir;
    float t = 0;
    btVector3 n;
    switch (s.type) {
        case ShapeType::Box:
            if (!RayBox(btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z), o, d, maxDistance, t, n)) return false;
            break;
        case ShapeType::Sphere:
            if (!RaySphere(btVector3(0, 0, 0), s.radius, o, d, t) || t > maxDistance) return false;
            n = (o + d * t).normalized();
            break;
        case ShapeType::Capsule: {
            btVector3 axis(0, 0, 0);
            axis[s.axis] = s.halfSegment;
            if (!RayCapsule(-axis, axis, s.radius, o, d, t) || t > maxDistance) return false;
            const btVector3 p = o + d * t;
            // The nearest point of the segment gives a sideways normal on the cylinder and a
            // radial one on the caps.
            const float k = std::clamp(p[s.axis], -s.halfSegment, s.halfSegment);
            btVector3 onAxis(0, 0, 0);
            onAxis[s.axis] = k;
            n = (p - onAxis).normalized();
            break;
        }
        case ShapeType::Mesh:
            return false;
    }
    distance = t;
    normal = pose.getBasis() * n;
    return true;
}

}  // namespace engine::physics_detail
