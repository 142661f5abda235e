/*
 * Pins down how quaternions convert to and from Euler angles in degrees, axis and angle pairs and
 * look directions, and how they interpolate and normalise. The first tests fix the axis
 * conventions by turning known vectors. Many later ones build their expected values with
 * Quaternion::Euler, so a fault there can make several tests fail at once. Most comparisons go
 * through tolerant helpers, but three tests compare raw bytes, where a change in the last bit or
 * in the sign of a zero is a failure. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "MathTestUtil.h"
#include "platform/math/Quaternion.h"
#include "platform/math/QuaternionYaw.h"

namespace engine {
namespace {

using test::Near;
using test::SameAngle;
using test::SameRotation;

TEST(Quaternion, EulerAxesFollowTheLeftHandedConvention) {
    struct Case { Vector3 euler, in, out; };
    // The last two rows turn about two axes and so depend on the order too. For {90, 90, 0} pitch
    // takes forward to down first, and the yaw about the vertical then leaves it there; yaw first
    // would end elsewhere.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
        {{0, 180, 0}, Vector3::right(), Vector3::left()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler.ToString();
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const float angles[][3] = {{30, 45, 60}, {-20, 170, 5}, {80, -30, 200}, {10, 20, 30}};
    for (const auto& a : angles) {
        // The rightmost factor acts on a vector first, so the product reads y, x, z from left to
        // right although z is applied first. Swapping factors changes the rotation, as these
        // angles are non-zero on each axis.
        const Quaternion expected = Quaternion::AngleAxis(a[1], Vector3::up()) *
                                    Quaternion::AngleAxis(a[0], Vector3::right()) *
                                    Quaternion::AngleAxis(a[2], Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(a[0], a[1], a[2]), expected, 1e-3f));
    }
}

TEST(Quaternion, EulerAnglesAreCanonicalInZeroTo360) {
    struct Case { Vector3 in, out; };
    // A pitch beyond 90 comes back folded: 120 about x is the same rotation as pitch 60 with yaw
    // and roll both turned by 180. Negative angles gain a full turn (-30 gives 330) and 370 loses
    // one.
    const Case cases[] = {
        {{-30, 0, 0}, {330, 0, 0}},     {{0, -90, 0}, {0, 270, 0}},    {{0, 0, -45}, {0, 0, 315}},
        {{120, 0, 0}, {60, 180, 180}},  {{10, 370, 20}, {10, 10, 20}}, {{0, 360, 0}, {0, 0, 0}},
        {{45, 300, 170}, {45, 300, 170}}, {{-89, 45, 10}, {271, 45, 10}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper bound is strict, so a full turn must come back as 0. SameAngle cannot
            // stand in for this range check, since the round trip test below relies on it to match
            // 315 with -45.
            EXPECT_LT(e[i], 360.0f);
            EXPECT_TRUE(SameAngle(e[i], c.out[i], 2e-3f)) << c.in.ToString() << " axis " << i << ": " << e.ToString();
        }
    }
}

TEST(Quaternion, EulerYawIsTheSameBitsAsEulerAnglesY) {
    // These three are not of unit length: zero, a scaled identity, and one whose squared length is
    // 2.5. The two functions have to agree on such input as well.
    std::vector<Quaternion> qs = {Quaternion{0, 0, 0, 0}, Quaternion{0, 0, 0, 2.5f}, Quaternion{0.3f, -1.2f, 0.4f, 0.9f}};
    // Both poles and their neighbourhood take other branches.
    const float pitches[] = {0, 15, -45, 89.9999f, 90, -90, -89.9999f, 271};
    // The yaw of -0.001 lies just below the seam, where wrapping into 0 to 360 is most sensitive
    // to rounding.
    const float yaws[] = {0, 30, 135, 180, 250, 359.9f, -0.001f};
    const float rolls[] = {0, 10, 200};
    for (float x : pitches)
        for (float y : yaws)
            for (float z : rolls) qs.push_back(Quaternion::Euler(x, y, z));
    for (const Quaternion& q : qs) {
        const float a = q.eulerAngles().y, b = EulerYaw(q);
        // Comparing bytes tells 0 from -0, which == would not, and it accepts two identical NaNs,
        // which == would reject.
        EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << q.ToString() << ": " << a << " against " << b;
    }
}

TEST(Quaternion, EulerRoundTripsIncludingNearGimbalLock) {
    const float pitches[] = {0, 15, -45, 60, 89, 89.9f, 89.99f, 90, -89.9f, -90, 270, 271};
    const float yaws[] = {0, 30, 135, 180, 250, 359};
    const float rolls[] = {0, 10, 90, 200, 330};
    for (float x : pitches)
        for (float y : yaws)
            for (float z : rolls) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                // Only the rotation is compared here. At a pitch of 90 or -90 yaw and roll turn
                // about the same line, so many pairs give one rotation and the original pair
                // cannot be recovered.
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.002f)) << x << ", " << y << ", " << z << " -> "
                                                                        << e.ToString();
                // DeltaAngle brings the pitch to a signed angle first, so 271 counts as -89. The
                // comparison is strict, which leaves out 89 and 271 themselves.
                if (std::fabs(Mathf::DeltaAngle(0, x)) < 89.0f) {
                    // Away from the poles the angles themselves come back.
                    EXPECT_TRUE(SameAngle(e.x, x, 1e-3f));
                    EXPECT_TRUE(SameAngle(e.y, y, 1e-3f));
                    EXPECT_TRUE(SameAngle(e.z, z, 1e-3f));
                }
            }
}

TEST(Quaternion, LookRotationOfAxisDirections) {
    struct Case { Vector3 forward, euler; };
    // Directions need not be of unit length: {1, 0, 1} is a yaw of 45. Looking upwards is a
    // negative pitch, so {0, 1, 1} gives -45, written as 315.
    const Case cases[] = {
        {Vector3::forward(), {0, 0, 0}},  {Vector3::right(), {0, 90, 0}}, {Vector3::back(), {0, 180, 0}},
        {Vector3::left(), {0, 270, 0}},   {Vector3::up(), {270, 0, 0}},   {Vector3::down(), {90, 0, 0}},
        {Vector3{1, 0, 1}, {0, 45, 0}},   {Vector3{0, 1, 1}, {315, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward);
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.euler))) << c.forward.ToString() << " -> "
                                                                  << q.eulerAngles().ToString();
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized()));
    }
    // A zero vector has no direction to look in; the result is identity, not NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, LookRotationHonoursTheUpHint) {
    const Quaternion q = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    EXPECT_TRUE(Near(q * Vector3::up(), Vector3::right()));
    // A roll of 90 takes right to up, so taking up to right needs -90, which is 270.
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 0, 270)));
    const Vector3 f{0.3f, -0.2f, 0.9f};
    // The hint is not perpendicular to f (their dot product is 0.25), so up cannot match it
    // exactly. Forward is kept exact and up only leans towards the hint.
    const Quaternion r = Quaternion::LookRotation(f, Vector3{0, 1, 0.5f});
    EXPECT_TRUE(Near(r * Vector3::forward(), f.normalized()));
    EXPECT_NEAR(Vector3::Dot(r * Vector3::right(), Vector3{0, 1, 0.5f}), 0, 1e-5f);  // right is perpendicular to up
    // Right and up could both be flipped and still pass the two checks above; this one rules out
    // the upside-down answer.
    EXPECT_GT(Vector3::Dot(r * Vector3::up(), Vector3::up()), 0.0f);
}

TEST(Quaternion, FromToRotationMapsOneDirectionOntoTheOther) {
    // Three pairs are exact opposites. Their cross product is zero and gives no axis, and any half
    // turn about a perpendicular axis would do, so the loop checks where the vector lands and not
    // which rotation was chosen.
    const std::vector<std::pair<Vector3, Vector3>> pairs = {
        {Vector3::up(), Vector3::forward()},     {Vector3{1, 2, 3}, Vector3{-2, 0.5f, 1}},
        {Vector3::right(), Vector3::left()},     {Vector3::up(), Vector3::down()},
        {Vector3{0, 0, 2}, Vector3{0, 0, 5}},    {Vector3{1, 1, 0}, Vector3{-1, -1, 0}},
    };
    for (const auto& [from, to] : pairs) {
        const Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_TRUE(Near(q * from.normalized(), to.normalized())) << from.ToString() << " -> " << to.ToString();
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // The shortest arc: the rotation angle equals the angle between the vectors.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::FromToRotation(Vector3::up(), Vector3{1, 1, 0})),
                45, 1e-3f);
}

TEST(Quaternion, SlerpAndLerpMidpoints) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // Slerp clamps the parameter, so 2 stops at b, while SlerpUnclamped carries on along the arc
    // to twice 90 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // Across the 0/360 seam the short way round is taken.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f), a));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f), a));
    // Slerp against the negated (same) rotation stays put.
    const Quaternion c = Quaternion::Euler(20, 30, 40);
    // Negating all four components leaves the rotation unchanged. A plain average of c and negC
    // would be zero, so the blend has to bring both to the same sign first.
    const Quaternion negC{-c.x, -c.y, -c.z, -c.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(c, negC, 0.5f), c));
    // By symmetry the two methods agree at the midpoint; at other fractions Lerp does not keep an
    // even turning speed.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
}

TEST(Quaternion, AnglesRotateTowardsAndInverse) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 90, 0)), 60, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::identity()), 0.0f);

    Quaternion q = Quaternion::identity();
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    q = Quaternion::RotateTowards(q, target, 30);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity()), 30, 1e-3f);
    // Two of these steps go from 30 to 60 to 90 degrees; the other three must stay on the target
    // without overshooting.
    for (int i = 0; i < 5; ++i) q = Quaternion::RotateTowards(q, target, 30);
    EXPECT_EQ(q, target);

    const Quaternion r = Quaternion::Euler(10, 200, -35);
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(r) * r, Quaternion::identity(), 1e-3f));
    const Vector3 p{1, 2, 3};
    EXPECT_TRUE(Near(Quaternion::Inverse(r) * (r * p), p));
    // Composition applies the right-hand rotation first.
    EXPECT_TRUE(Near((Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)) * Vector3::forward(),
                     Vector3::down()));
}

TEST(Quaternion, AngleAxisRoundTrip) {
    const Quaternion q = Quaternion::AngleAxis(73, Vector3{1, 2, -1});
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 73, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3{1, 2, -1}.normalized()));
    // Identity has no axis of its own, so right is reported with angle 0. In the other direction,
    // a zero axis gives identity.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, EqualityAndNormalisation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // Equality has a tolerance: a pitch off by 0.0001 degrees still compares equal, half a degree
    // does not. Tests that need exact bits therefore use memcmp.
    EXPECT_EQ(q, Quaternion::Euler(10.0001f, 20, 30));
    EXPECT_NE(q, Quaternion::Euler(10.5f, 20, 30));
    EXPECT_EQ((Quaternion{0, 0, 0, 2}).normalized(), Quaternion::identity());
    EXPECT_EQ((Quaternion{0, 0, 0, 0}).normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion{}, Quaternion::identity());
}

}  // namespace
}  // namespace engine

// Angles of zero skip the library's sine and cosine; the result must be the
// library formula's to the bit, signed zeros included (replays depend on it).
TEST(Quaternion, EulerWithZeroAnglesMatchesTheFullFormulaToTheBit) {
    const auto full = [](float x, float y, float z) {
        constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
        // The work stays in double and is narrowed to float once per component at the end;
        // rounding earlier could change the last bit.
        const double hx = x * kDeg2Rad * 0.5, hy = y * kDeg2Rad * 0.5, hz = z * kDeg2Rad * 0.5;
        const double sx = std::sin(hx), cx = std::cos(hx), sy = std::sin(hy), cy = std::cos(hy);
        const double sz = std::sin(hz), cz = std::cos(hz);
        // Signs of zero come out of these sums. With z at 0 and x at -0, the first component is -0
        // if y is -0 too, but +0 if y is +0, because -0 + 0 is +0.
        return std::array<float, 4>{static_cast<float>(cy * sx * cz + sy * cx * sz),
                                    static_cast<float>(sy * cx * cz - cy * sx * sz),
                                    static_cast<float>(cy * cx * sz - sy * sx * cz),
                                    static_cast<float>(cy * cx * cz + sy * sx * sz)};
    };
    // 1e-30 is tiny but not zero, and half of it in radians still fits a float, so a shortcut that
    // treated small angles as zero would fail here.
    const float values[] = {0.0f, -0.0f, 37.5f, -90.0f, 180.0f, 1e-30f};
    for (float x : values)
        for (float y : values)
            for (float z : values) {
                const engine::Quaternion q = engine::Quaternion::Euler(x, y, z);
                const std::array<float, 4> got{q.x, q.y, q.z, q.w};
                EXPECT_EQ(std::memcmp(got.data(), full(x, y, z).data(), sizeof got), 0) << x << " " << y << " " << z;
            }
}

// A quaternion whose squared length comes out as 1 exactly is given back as it
// is; any other, even an ulp off, is divided by its length. Either way the
// bits are those of the division (the transforms and the physics sync compare
// rotations bit for bit).
TEST(Quaternion, NormalisedGivesTheBitsOfTheDivisionByTheLength) {
    // The floats next to 1 on either side. The square of justUnder does not round to 1, so it is
    // divided by its length and comes out as exactly 1.
    const float justOver = std::nextafter(1.0f, 2.0f), justUnder = std::nextafter(1.0f, 0.0f);
    const engine::Quaternion turned = engine::Quaternion::Euler(12.5f, -70.0f, 33.0f);
    const engine::Quaternion cases[] = {
        engine::Quaternion::identity(),
        {-0.0f, 0.0f, -0.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, -1.0f},
        {0.0f, 0.0f, 0.0f, justOver},
        {0.0f, 0.0f, 0.0f, justUnder},
        {0.0f, justUnder, 0.0f, 0.0f},
        {0.6f, 0.8f, 0.0f, 0.0f},
        {0.5f, -0.5f, 0.5f, 0.5f},
        turned,
        turned * engine::Quaternion::Euler(-3.0f, 41.0f, 7.5f),
        engine::Quaternion::Inverse(turned) * turned,
        {turned.x * 1.0001f, turned.y, turned.z, turned.w},
        {0.0f, 0.0f, 0.0f, 2.0f},
        {0.0f, 0.0f, 0.0f, 0.0f},
        {std::nanf(""), 0.0f, 0.0f, 1.0f},
    };
    for (const engine::Quaternion& q : cases) {
        const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // NaN fails each ordered comparison, so the Epsilon test alone would let it through;
        // isfinite catches it. Both kinds of degenerate input are expected to give identity with
        // positive zeros.
        const bool degenerate = n < engine::Mathf::Epsilon || !std::isfinite(n);
        const std::array<float, 4> want = degenerate ? std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}
                                                     : std::array<float, 4>{q.x / n, q.y / n, q.z / n, q.w / n};
        const engine::Quaternion r = q.normalized();
        const std::array<float, 4> got{r.x, r.y, r.z, r.w};
        EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof got), 0) << q.ToString(9);
    }
}
