/*
 * Pins down the arithmetic, geometry and text output of the vector types with small cases whose
 * answers can be worked out by hand. The tests share no state, so their order does not matter.
 * Some checks are static_assert: a wrong result stops the build, and the functions they call must
 * stay constexpr. EXPECT_EQ on vectors goes through their tolerant operator==, so it forgives
 * rounding of less than about 1e-5, while Near serves results that come from interpolation,
 * rotation or repeated steps.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {
namespace {

using test::Near;

TEST(Vector3, AxesAreLeftHandedYUp) {
    // With right = (1, 0, 0) and up = (0, 1, 0) the usual cross formula gives (0, 0, 1), which is
    // forward. The next two lines are the cyclic shifts; swapping the operands of one would flip
    // its sign.
    static_assert(Vector3::Cross(Vector3::right(), Vector3::up()) == Vector3::forward());
    static_assert(Vector3::Cross(Vector3::up(), Vector3::forward()) == Vector3::right());
    static_assert(Vector3::Cross(Vector3::forward(), Vector3::right()) == Vector3::up());
    static_assert(Vector3::Dot(Vector3{1, 2, 3}, Vector3{4, 5, 6}) == 32.0f);
    EXPECT_EQ(Vector3::left(), -Vector3::right());
    EXPECT_EQ(Vector3::back(), -Vector3::forward());
    EXPECT_EQ(Vector3::down(), -Vector3::up());
}

TEST(Vector3, EqualityIsWithinOneHundredThousandth) {
    const Vector3 a{1, 2, 3};
    // The difference of 9e-6 is inside the tolerance and the 2e-5 on the next line is outside, so
    // the two lines bracket the limit from both sides.
    EXPECT_EQ(a, (Vector3{1.000009f, 2, 3}));
    EXPECT_NE(a, (Vector3{1.00002f, 2, 3}));
    EXPECT_EQ((Vector2{1, 1}), (Vector2{1.000005f, 0.999995f}));
    EXPECT_NE((Vector4{0, 0, 0, 1}), (Vector4{0, 0, 0, 1.0001f}));
}

TEST(Vector3, IndexingArithmeticAndText) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 3);
    // Indexing must return a reference into the vector, since the write through v[1] has to show
    // up in v.y.
    v[1] = 5;
    EXPECT_EQ(v.y, 5);
    EXPECT_EQ(v * 2.0f, (Vector3{2, 10, 6}));
    EXPECT_EQ(v / 2.0f, (Vector3{0.5f, 2.5f, 1.5f}));
    EXPECT_EQ(v + v - v, v);
    EXPECT_EQ(Vector3{}, Vector3::zero());
    EXPECT_EQ((Vector3{1, 2, 3}).ToString(), "(1.00, 2.00, 3.00)");
    // A value that rounds to zero prints without a minus sign. 1.005f is stored slightly below
    // 1.005, so it rounds down to 1.00.
    EXPECT_EQ((Vector3{-0.001f, 1.005f, -2.5f}).ToString(), "(0.00, 1.00, -2.50)");
    EXPECT_EQ((Vector2{0.126f, 7}).ToString(), "(0.13, 7.00)");
    EXPECT_EQ((Vector4{1, 2, 3, 4}).ToString(1), "(1.0, 2.0, 3.0, 4.0)");
}

TEST(Vector3, NormalizingTinyVectorsGivesZero) {
    EXPECT_EQ((Vector3{3, 0, 4}).magnitude(), 5.0f);
    EXPECT_EQ((Vector3{3, 0, 4}).normalized(), (Vector3{0.6f, 0, 0.8f}));
    // Too short to give a dependable direction, so the result is zero instead of (1, 0, 0).
    EXPECT_EQ((Vector3{1e-6f, 0, 0}).normalized(), Vector3::zero());
    Vector2 v{0, -2};
    v.Normalize();
    EXPECT_EQ(v, Vector2::down());
}

TEST(Vector3, AnglesAndSignedAngles) {
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90, 1e-4f);
    // The second vector has length √2, so Angle has to allow for lengths: the cosine is 1 / √2,
    // which is 45 degrees.
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3{1, 0, 1}), 45, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // Turning from forward to right is positive about up (clockwise seen from above).
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4f);
    // In 2D the positive sense is counter-clockwise, from x towards y, and there is no axis
    // argument to choose it.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90, 1e-4f);
}

TEST(Vector3, ProjectionsAndReflection) {
    const Vector3 v{3, 4, 5};
    // The direction need not be of unit length: dot(v, n) / dot(n, n) = 8 / 4 = 2, and 2 * (0, 2,
    // 0) = (0, 4, 0).
    EXPECT_EQ(Vector3::Project(v, Vector3{0, 2, 0}), (Vector3{0, 4, 0}));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), (Vector3{3, 0, 5}));
    // A zero direction would divide zero by zero; the agreed answer is the zero vector.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    // v - 2 * dot(v, n) * n with dot = -1 gives (1, -1, 0) + (0, 2, 0).
    EXPECT_EQ(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::up()), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector2::Reflect(Vector2{1, -1}, Vector2::up()), (Vector2{1, 1}));
    EXPECT_EQ(Vector3::Scale(v, Vector3{2, 0, -1}), (Vector3{6, 0, -5}));
    EXPECT_EQ(Vector3::Min(v, Vector3{4, 1, 5}), (Vector3{3, 1, 5}));
    EXPECT_EQ(Vector3::Max(v, Vector3{4, 1, 5}), (Vector3{4, 4, 5}));
}

TEST(Vector3, MovingAndClamping) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3{10, 0, 0}, 3), (Vector3{3, 0, 0}));
    // The target is nearer than the step of 3, so the move ends on it and does not run past.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3{1, 0, 0}, 3), (Vector3{1, 0, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 0, 10}, 2), (Vector3{0, 0, 2}));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3{0, 0, 1}, 2), (Vector3{0, 0, 1}));
    // Lerp clamps t = 2 to 1 and returns the end point; LerpUnclamped carries on to twice the
    // distance.
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 2), Vector3::one());
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 2), Vector3::one() * 2);
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3{1, 1, 1}, Vector3{1, 4, 5}), 5);
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot) {
    const Vector3 target{10, -4, 2};
    Vector3 velocity;
    Vector3 p;
    float previousDistance = Vector3::Distance(p, target);
    for (int i = 0; i < 100; ++i) {
        // The velocity is read and updated by the call, so the same variable must be passed in
        // step after step. A hundred steps of 0.02 s make 2 s, well over six smoothing times.
        p = Vector3::SmoothDamp(p, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
        const float d = Vector3::Distance(p, target);
        ASSERT_LE(d, previousDistance + 1e-6f);
        // The dot product turns negative once p passes the plane through the target, which would
        // be an overshoot that the distance check alone could miss.
        ASSERT_GE(Vector3::Dot(target - p, target), -1e-4f);  // still on the near side
        previousDistance = d;
    }
    EXPECT_TRUE(Near(p, target, 0.01f));
    // Same first step as the scalar spring, along the direction.
    Vector3 v1;
    const Vector3 step = Vector3::SmoothDamp(Vector3::zero(), Vector3{10, 0, 0}, v1, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(step.x, 0.0795709f, 1e-5f);
    Vector2 v2;
    EXPECT_NEAR(Vector2::SmoothDamp(Vector2::zero(), Vector2{0, 10}, v2, 0.3f, Mathf::Infinity, 0.02f).y, 0.0795709f,
                1e-5f);
}

TEST(Vector3, SlerpInterpolatesDirectionAndLength) {
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward(), 0.5f), Vector3{h, 0, h}));
    // Length is interpolated apart from direction: halfway between 1 and 3 is 2, along the 45
    // degree direction.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward() * 3, 0.5f), Vector3{h, 0, h} * 2));
    // Opposite directions still turn through a perpendicular.
    const Vector3 mid = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
    // Many perpendiculars are equally good here, so the length and the right angle are checked but
    // not the direction chosen.
    EXPECT_NEAR(mid.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(mid, Vector3::right()), 0, 1e-5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::up(), 2.0f), Vector3::up()));
}

TEST(Vector3, RotateTowardsLimitsAngleAndLength) {
    // The angle limit is in radians and the last argument limits the change in length: from 1
    // towards 5 by at most 1 gives 2.
    const Vector3 r = Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 5, 45 * Mathf::Deg2Rad, 1);
    EXPECT_NEAR(Vector3::Angle(r, Vector3::forward()), 45, 1e-3f);
    EXPECT_NEAR(r.magnitude(), 2, 1e-5f);
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 10, 10), Vector3::right()));
}

TEST(Vector3, OrthoNormalizeBuildsAnOrthonormalFrame) {
    Vector3 n{0, 2, 0}, t{1, 1, 0}, b{0.2f, 0.3f, -5};
    // Works in order: n is scaled to (0, 1, 0), t loses its part along n and becomes (1, 0, 0),
    // then b loses its parts along both, leaving (0, 0, -5) to be scaled.
    Vector3::OrthoNormalize(n, t, b);
    EXPECT_TRUE(Near(n, Vector3::up()));
    EXPECT_TRUE(Near(t, Vector3::right()));
    EXPECT_TRUE(Near(b, Vector3::back()));  // keeps its side
    // t2 is parallel to n2, so removing that part leaves nothing; a unit perpendicular must still
    // come out.
    Vector3 n2 = Vector3::forward(), t2 = Vector3::forward() * 2;
    Vector3::OrthoNormalize(n2, t2);
    EXPECT_NEAR(t2.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(n2, t2), 0, 1e-5f);
}

TEST(Vector3, ConversionsBetweenSizes) {
    static_assert(ToVector3(Vector2{1, 2}) == Vector3{1, 2, 0});
    static_assert(ToVector2(Vector3{1, 2, 3}) == Vector2{1, 2});
    static_assert(ToVector4(Vector3{1, 2, 3}, 1) == Vector4{1, 2, 3, 1});
    // w is dropped without dividing by it: w = 4 leaves x, y and z as they were.
    static_assert(ToVector3(Vector4{1, 2, 3, 4}) == Vector3{1, 2, 3});
    EXPECT_EQ(Vector4::Project(Vector4{1, 2, 3, 4}, Vector4{0, 0, 0, 2}), (Vector4{0, 0, 0, 4}));
}

}  // namespace
}  // namespace engine
