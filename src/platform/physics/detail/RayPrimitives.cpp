/*
 * Finds where a ray first enters a box, sphere or capsule, and tells cheaply whether a sphere's
 * sweep surely overlaps a shape at its start or surely misses it. Both entry points first move
 * their input into the shape's own frame, where the shape is centred on the origin and aligned
 * with the axes. RayPrimitive then picks the test for the shape's type and turns the normal back
 * to world space. ClassifySphereSweep measures from the shape's core instead, and answers Unknown
 * whenever the result is close. No state is kept between calls.
 */
#include "platform/physics/detail/RayPrimitives.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine::physics_detail {

namespace {

// Clips the ray against the three pairs of faces: it is inside the box from the largest entry to
// the smallest exit. With half extents of 1, an origin at x = -3 and direction +x, the x faces
// give 2 and 4, so t is 2 and the normal -x. A ray starting exactly on a face and heading inward
// hits at 0.
bool RayBox(const btVector3& half, const btVector3& o, const btVector3& d, float maxDistance, float& t, btVector3& n) {
    float enter = -1e30f, leave = 1e30f;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them, and dividing by its tiny component
        // would be meaningless: it misses if it starts outside them, else this axis sets no limit.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        // The comparison is strict, so a ray entering exactly through an edge takes its normal
        // from the lower axis.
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

// Solves t² + 2bt + cc = 0, which has no leading factor only because `d` is a unit vector. For
// radius 1 at the origin, a start at x = -3 and direction +x: b = -3, cc = 8, h = 1, so t = 3 - 1
// = 2. `t` may be written on a miss too, so it means something only when the result is true.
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
    // Nearest point of the segment to the origin of the ray. Without this test, a ray starting in
    // the middle part but outside both end spheres would report an end sphere it reaches from
    // within.
    const float s = abab > 0 ? std::clamp((o - a).dot(ab) / abab, 0.0f, 1.0f) : 0.0f;
    if ((o - (a + ab * s)).length2() <= r * r) return false;
    float best = 1e30f;
    bool any = false;
    if (abab > 1e-12f) {
        const btVector3 oa = o - a;
        const float bard = ab.dot(d), baoa = ab.dot(oa), rdoa = d.dot(oa), oaoa = oa.length2();
        const float qa = abab - bard * bard;
        // Near zero when the ray runs along the axis: it can then enter only through an end
        // sphere.
        if (qa > 1e-9f) {
            const float qb = abab * rdoa - baoa * bard;
            const float qc = abab * oaoa - baoa * baoa - r * r * abab;
            const float h = qb * qb - qa * qc;
            if (h >= 0) {
                const float tc = (-qb - std::sqrt(h)) / qa;
                // Position of the hit along the segment, scaled by `abab`: only values strictly
                // between the two ends lie on the side wall, beyond them the end spheres decide.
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

// The half extents of a shape's core (a box; flat for a segment or a point).
bool CoreOf(const btCollisionShape& shape, btVector3& half) {
    half.setZero();
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
            return true;
        case SPHERE_SHAPE_PROXYTYPE:
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            half[capsule.getUpAxis()] = capsule.getHalfHeight();
            return true;
        }
        default:
            return false;
    }
}

// Whether the segment a-b stays outside the box of half extents `half`.
bool SegmentMissesBox(const btVector3& a, const btVector3& b, const btVector3& half) {
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = a[axis], d = b[axis] - a[axis];
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(o) > half[axis]) return true;
            continue;
        }
        float t0 = (-half[axis] - o) / d, t1 = (half[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return true;
    }
    return false;
}

}  // namespace

SphereSweep ClassifySphereSweep(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                const btVector3& to, float radius) {
    // Bullet's cast reports a hit once the shapes come within 1 mm, and takes
    // cores nearer than 1 mm to one another as a case apart: 1 cm to spare.
    constexpr float kSpare = 0.01f;
    btVector3 half;
    if (!CoreOf(shape, half)) return SphereSweep::Unknown;
    // Bullet's margin of a sphere or capsule is its radius, so this is the distance between the
    // sphere's centre and the core at which the surfaces meet.
    const float reach = radius + shape.getMargin();
    const btTransform inv = pose.inverse();
    const btVector3 a = inv * from, b = inv * to;
    btVector3 outside;
    for (int axis = 0; axis < 3; ++axis) outside[axis] = std::max(std::fabs(a[axis]) - half[axis], 0.0f);
    const float gap = outside.length();
    // For a box core of half extent 0.46 with margin 0.04 and a sphere of radius 0.3, reach is
    // 0.34: a centre at x = 0.7 has a gap of 0.24, between 0.01 and 0.33, so it starts inside.
    if (gap > kSpare && gap < reach - kSpare) return SphereSweep::StartsInside;
    // This box also covers the corners that the rounded shape leaves free, so a path through a
    // corner gives Unknown, never a wrong Misses.
    const btVector3 grown = half + btVector3(1, 1, 1) * (reach + kSpare);
    return SegmentMissesBox(a, b, grown) ? SphereSweep::Misses : SphereSweep::Unknown;
}

bool RayPrimitive(const ScaledShape& s, const btTransform& pose, const btVector3& from, const btVector3& dir,
                  float maxDistance, float& distance, btVector3& normal) {
    const btTransform inv = pose.inverse();
    const btVector3 o = inv * from;
    // Directions take the rotation alone. It keeps lengths, so `d` stays a unit vector and the
    // local `t` is also the world distance.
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
            // The normal points away from the nearest point of the axis segment: with a half
            // segment of 1, a hit at 1.3 along the axis is measured from the cap centre at 1, one
            // at 0.4 from 0.4 itself.
            const float k = std::clamp(p[s.axis], -s.halfSegment, s.halfSegment);
            btVector3 onAxis(0, 0, 0);
            onAxis[s.axis] = k;
            n = (p - onAxis).normalized();
            break;
        }
        case ShapeType::Mesh:
            return false;
    }
    // Reached on a hit only, so a miss leaves the caller's distance and normal as they were.
    distance = t;
    normal = pose.getBasis() * n;
    return true;
}

}  // namespace engine::physics_detail
