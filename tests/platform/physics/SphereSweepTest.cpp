// Sphere sweeps leave out the shapes Bullet's cast could not hit: each verdict
// is checked against the cast itself.
#include <memory>

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include "platform/physics/detail/RayPrimitives.h"

namespace engine::physics_detail {
namespace {

// A table of sweeps, each a shape with its pose, a path and a radius, runs through two independent
// checks. One compares ClassifySphereSweep with the verdict written in the row; the other runs
// Bullet's convex cast on the same data and compares it with castHits. In the table, Misses and
// StartsInside stand only beside castHits false, while Unknown stands beside both values, since it
// promises nothing about the cast.
struct SweepCase {
    const char* name;
    std::shared_ptr<btCollisionShape> shape;
    btTransform pose;
    btVector3 from, to;
    float radius;
    SphereSweep verdict;
    bool castHits;  // Bullet's cast finds a hit past the start
};

std::shared_ptr<btCollisionShape> Box(float half) { return std::make_shared<btBoxShape>(btVector3(half, half, half)); }
// Bullet's capsule height runs between the cap centres, so this one stands along y from -1 to 1.
std::shared_ptr<btCollisionShape> Capsule() { return std::make_shared<btCapsuleShape>(0.5f, 1.0f); }
std::shared_ptr<btCollisionShape> Ball() { return std::make_shared<btSphereShape>(1.0f); }
btTransform At(float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); }
// The yaw is in radians: 0.785398 is 45 degrees, which puts an edge of the half-unit box at about
// x = 0.707.
btTransform Turned(float yaw) { return btTransform(btQuaternion(btVector3(0, 1, 0), yaw), btVector3(0, 0, 0)); }

bool CastHitsPastTheStart(const SweepCase& c) {
    btSphereShape sphere(c.radius);
    btCollisionObject object;
    // The object keeps a plain pointer to the shape; the row's shared_ptr keeps it alive during
    // the query.
    object.setCollisionShape(c.shape.get());
    object.setWorldTransform(c.pose);
    btCollisionWorld::ClosestConvexResultCallback cb(c.from, c.to);
    // Queries this one object directly, so no collision world or broadphase is needed.
    btCollisionWorld::objectQuerySingle(&sphere, At(c.from.x(), c.from.y(), c.from.z()),
                                        At(c.to.x(), c.to.y(), c.to.z()), &object, c.shape.get(), c.pose, cb, 0);
    // hasHit() needs a fraction below 1; a fraction of 0 is contact at the start, which counts as
    // no hit here.
    return cb.hasHit() && cb.m_closestHitFraction > 0;
}

TEST(SphereSweepTest, VerdictsAgreeWithBulletsCast) {
    // Against Box(0.5f), a radius of 0.5 touches a face at 1.0 from the centre. A path at x = 1.2
    // is clear, 0.998 overlaps by only 0.002 and stays Unknown; a start at y = 0.9 is StartsInside
    // whichever way it heads, but 0.995 is too shallow for that verdict.
    const SweepCase cases[] = {
        {"box straight below", Box(0.5f), At(0, 0, 0), {0, 2, 0}, {0, -2, 0}, 0.5f, SphereSweep::Unknown, true},
        {"box overlapped, leaving", Box(0.5f), At(0, 0, 0), {0, 0.9f, 0}, {0, 3, 0}, 0.5f,
         SphereSweep::StartsInside, false},
        {"box overlapped, entering", Box(0.5f), At(0, 0, 0), {0, 0.9f, 0}, {0, -3, 0}, 0.5f,
         SphereSweep::StartsInside, false},
        {"box passed clear", Box(0.5f), At(0, 0, 0), {1.2f, 3, 0}, {1.2f, -3, 0}, 0.5f, SphereSweep::Misses, false},
        {"box grazed", Box(0.5f), At(0, 0, 0), {0.998f, 3, 0}, {0.998f, -3, 0}, 0.5f, SphereSweep::Unknown, true},
        {"box barely overlapped", Box(0.5f), At(0, 0, 0), {0, 0.995f, 0}, {0, 3, 0}, 0.5f, SphereSweep::Unknown,
         false},
        {"moved box passed clear", Box(0.5f), At(10, 0, 0), {10, 3, 1.2f}, {10, -3, 1.2f}, 0.5f,
         SphereSweep::Misses, false},
        {"turned box hit on its edge", Box(0.5f), Turned(0.785398f), {0.95f, 0, -3}, {0.95f, 0, 3}, 0.5f,
         SphereSweep::Unknown, true},
        {"capsule overlapped at its cap", Capsule(), At(0, 0, 0), {0, -1, 0}, {0, -3, 0}, 0.3f,
         SphereSweep::StartsInside, false},
        {"capsule cores meeting", Capsule(), At(0, 0, 0), {0, 0, 0}, {0, 0, 3}, 0.3f, SphereSweep::Unknown, false},
        {"capsule beside its axis", Capsule(), At(0, 0, 0), {1, 0, -3}, {1, 0, 3}, 0.3f, SphereSweep::Misses, false},
        {"capsule hit on its side", Capsule(), At(0, 0, 0), {0.7f, 0, -3}, {0.7f, 0, 3}, 0.3f, SphereSweep::Unknown,
         true},
        {"sphere head on", Ball(), At(0, 0, 0), {3, 0, 0}, {-3, 0, 0}, 0.5f, SphereSweep::Unknown, true},
        {"sphere passed clear", Ball(), At(0, 0, 0), {3, 1.6f, 0}, {-3, 1.6f, 0}, 0.5f, SphereSweep::Misses, false},
        {"sphere stopped short", Ball(), At(0, 0, 0), {5, 0, 0}, {1.6f, 0, 0}, 0.5f, SphereSweep::Misses, false},
        {"other shapes", std::make_shared<btCylinderShape>(btVector3(0.5f, 0.5f, 0.5f)), At(0, 0, 0), {3, 5, 0},
         {3, -5, 0}, 0.5f, SphereSweep::Unknown, false},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifySphereSweep(*c.shape, c.pose, c.from, c.to, c.radius), c.verdict);
        // Checks the row's own expectation, so a wrong castHits cannot quietly support a verdict.
        EXPECT_EQ(CastHitsPastTheStart(c), c.castHits);
    }
}

}  // namespace
}  // namespace engine::physics_detail
