/*
 * Checks Rect, Bounds, Ray and Plane against small cases worked out by hand. Bounds is built from
 * a centre and full size but stores half sizes, and Plane keeps a unit normal and a signed
 * distance. The shapes meet in the ray queries, where distances come out in world units because
 * Ray normalises its direction. Edge rules differ: Rect excludes its maximum edges, while Bounds
 * includes its faces.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"

namespace engine {
namespace {

using test::Near;

TEST(Rect, EdgesContainmentAndOverlap) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_EQ(r.center(), (Vector2{25, 40}));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    EXPECT_TRUE(r.Contains(Vector2{10, 20}));   // min edges inside
    EXPECT_FALSE(r.Contains(Vector2{40, 30}));  // max edges outside
    EXPECT_FALSE(r.Contains(Vector2{9.99f, 30}));
    EXPECT_TRUE(r.Overlaps(Rect{39, 59, 5, 5}));
    EXPECT_FALSE(r.Overlaps(Rect{40, 20, 5, 5}));  // touching only
    const Rect negative{40, 60, -30, -40};        // same area, inverted
    EXPECT_TRUE(negative.Contains(Vector2{20, 30}));
    Rect moved = r;
    moved.SetXMin(0);
    // Moving the left edge keeps the right edge at 40, so the width grows from 30 to 40.
    EXPECT_EQ(moved, (Rect{0, 20, 40, 40}));
    // (25 - 10) / 30 = 0.5 and (60 - 20) / 40 = 1.
    EXPECT_EQ(r.PointToNormalized(Vector2{25, 60}), (Vector2{0.5f, 1}));
}

TEST(Bounds, SizeContainmentAndGrowth) {
    Bounds b(Vector3{1, 2, 3}, Vector3{2, 4, 6});
    EXPECT_EQ(b.extents, (Vector3{1, 2, 3}));
    EXPECT_EQ(b.min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(b.max(), (Vector3{2, 4, 6}));
    EXPECT_TRUE(b.Contains(Vector3{2, 4, 6}));  // faces inclusive
    EXPECT_FALSE(b.Contains(Vector3{2.01f, 4, 6}));
    b.Encapsulate(Vector3{-2, 1, 1});
    EXPECT_EQ(b.min(), (Vector3{-2, 0, 0}));
    EXPECT_EQ(b.max(), (Vector3{2, 4, 6}));
    // This box spans 9 to 11 in y and -1 to 1 in z, so it also lowers the minimum z to -1, which
    // the later checks rely on.
    b.Encapsulate(Bounds(Vector3{0, 10, 0}, Vector3{2, 2, 2}));
    EXPECT_EQ(b.max(), (Vector3{2, 11, 6}));
    // The amount is added to the full size, so each face moves out by 1.
    b.Expand(2);
    EXPECT_EQ(b.min(), (Vector3{-3, -1, -2}));
    // The other box starts at x = 3, exactly on this box's face, so touching counts as
    // intersecting, unlike Rect::Overlaps.
    EXPECT_TRUE(b.Intersects(Bounds(Vector3{5, 0, 0}, Vector3{4, 1, 1})));
    EXPECT_FALSE(b.Intersects(Bounds(Vector3{6, 0, 0}, Vector3{1, 1, 1})));
    EXPECT_EQ(b.ClosestPoint(Vector3{10, 0, 0}), (Vector3{3, 0, 0}));
    EXPECT_EQ(b.ClosestPoint(Vector3{0, 1, 2}), (Vector3{0, 1, 2}));
    // The point is 3 beyond the box in x and 3 in y, and within it in z.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3{6, 15, 0}), 9 + 9);
    EXPECT_EQ(Bounds::FromMinMax(Vector3{-1, -1, -1}, Vector3{1, 1, 1}).size(), Vector3::one() * 2);
}

TEST(Bounds, IntersectRayGivesTheEntryDistance) {
    const Bounds b(Vector3::zero(), Vector3{2, 2, 2});
    float d = 0;
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3{0, 0, -5}, Vector3::forward()), d));
    EXPECT_FLOAT_EQ(d, 4);
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3{-5, -5, 0}, Vector3{1, 1, 0}), d));
    // The ray meets the edge at (-1, -1, 0) after moving 4 along both x and y.
    EXPECT_NEAR(d, 4 * std::sqrt(2.0f), 1e-4f);
    EXPECT_FALSE(b.IntersectRay(Ray(Vector3{0, 0, -5}, Vector3::back())));  // behind
    EXPECT_FALSE(b.IntersectRay(Ray(Vector3{0, 2, -5}, Vector3::forward())));
    EXPECT_TRUE(b.IntersectRay(Ray(Vector3::zero(), Vector3::up()), d));  // from inside
    // From inside, the entry point lies behind the origin, so a hit can report a negative
    // distance.
    EXPECT_FLOAT_EQ(d, -1);
}

TEST(Ray, DirectionIsNormalised) {
    const Ray r(Vector3{1, 0, 0}, Vector3{0, 0, 10});
    EXPECT_EQ(r.direction, Vector3::forward());
    EXPECT_EQ(r.GetPoint(3), (Vector3{1, 0, 3}));
}

TEST(Plane, DistancesSidesAndRaycasts) {
    const Plane ground(Vector3{0, 5, 0}, Vector3{0, 2, 0});
    EXPECT_EQ(ground.normal, Vector3::up());
    // The plane satisfies dot(normal, p) + distance = 0, so passing through y = 2 gives -2.
    EXPECT_FLOAT_EQ(ground.distance, -2);
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3{3, 5, 1}), 3);
    EXPECT_TRUE(ground.GetSide(Vector3{0, 3, 0}));
    EXPECT_FALSE(ground.GetSide(Vector3{0, 1, 0}));
    EXPECT_EQ(ground.ClosestPointOnPlane(Vector3{4, -7, 1}), (Vector3{4, 2, 1}));

    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3{0, 10, 0}, Vector3{0, -1, 1}), enter));
    // The ray drops 8 units at 45 degrees, so its path is 8 * sqrt(2) long.
    EXPECT_NEAR(enter, 8 * std::sqrt(2.0f), 1e-4f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3{0, 10, 0}, Vector3::up()), enter));
    EXPECT_FLOAT_EQ(enter, -8);  // behind the origin
    // A parallel ray sets the distance to 0, so the return value is needed to tell a miss from a
    // hit.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3{0, 10, 0}, Vector3::right()), enter));
    EXPECT_EQ(enter, 0);

    Plane p;
    // The point order sets the facing: the cross product of the first two edges, +Z and +X, points
    // up. Swapping two points would reverse the normal.
    p.Set3Points(Vector3{0, 1, 0}, Vector3{0, 1, 1}, Vector3{1, 1, 0});
    EXPECT_TRUE(Near(p.normal, Vector3::up()));
    EXPECT_FLOAT_EQ(p.distance, -1);
    EXPECT_TRUE(Near(p.flipped().normal, Vector3::down()));
}

}  // namespace
}  // namespace engine
