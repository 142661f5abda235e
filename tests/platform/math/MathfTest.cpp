/*
 * Pins down the scalar math helpers: angle wrapping, rounding, clamping, interpolation, damping,
 * powers of two, gamma and noise. Most checks compare with literal results, often from a table
 * whose input is streamed into the failure message, while the damping and noise tests also check
 * properties over many steps or samples. The tests share no state; the velocity that damping needs
 * belongs to the test and is carried from call to call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "MathTestUtil.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

TEST(Mathf, DeltaAngleIsShortestSignedDifference) {
    struct Case { float current, target, expected; };
    // Whole turns drop out first: 1080 is three turns, so the way to 90 is +90. A target of 181 is
    // reached by 181 - 360 = -179, and an exact half turn is reported as +180, not -180.
    const Case cases[] = {
        {1080, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 181, -179},
        {-90, 90, 180}, {720, -720, 0}, {45, 45, 0},   {0, -190, 170}, {359.5f, 0.5f, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-3f) << c.current << " -> " << c.target;
}

TEST(Mathf, LerpAngleTakesTheShortWayAndClampsT) {
    // The result is the start plus a fraction of the wrapped difference and is not wrapped itself:
    // 350 + 20 * 0.5 gives 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90, 1e-4f);
    // From 0 to 270 the short way is -90, so halfway is -45.
    EXPECT_NEAR(Mathf::LerpAngle(0, 270, 0.5f), -45, 1e-4f);
}

TEST(Mathf, MoveTowardsAngleStopsAtTarget) {
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // Only 20 degrees remain, less than the step of 50, so the result is the target as passed in,
    // 10, and not the equivalent 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 30), -10);
}

TEST(Mathf, RepeatAndPingPong) {
    struct Case { float t, length, repeat, pingPong; };
    // Repeat rounds down for negative input, so -1 with length 3 gives 2, where fmod would give
    // -1. PingPong folds a period of twice the length: 3.5 becomes 6 - 3.5 = 2.5, and -1 wraps to
    // 5 and folds to 1.
    const Case cases[] = {
        {0, 3, 0, 0}, {2.5f, 3, 2.5f, 2.5f}, {3.5f, 3, 0.5f, 2.5f}, {7, 3, 1, 1},
        {-1, 3, 2, 1}, {6, 3, 0, 0},          {4.5f, 3, 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
}

TEST(Mathf, RoundingSendsHalvesToEven) {
    struct Case { float value; int expected; };
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0}, {1.5f, 2},
                          {2.4999f, 2}, {2.5001f, 3}, {-0.4f, 0}, {10.7f, 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
        // A result of -0 for -0.4f would still pass, because negative and positive zero compare
        // equal.
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected)) << c.value;
    }
    // Floor and ceiling go towards negative and positive infinity; truncating -0.5 would give 0
    // for both.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
    // Out-of-range input saturates instead of overflowing.
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // Converting an out-of-range float to int is undefined behaviour in C++, so the limits have to
    // be applied before the cast.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::CeilToInt(Mathf::NegativeInfinity), std::numeric_limits<int>::min());
}

TEST(Mathf, SignClampAndMixedArguments) {
    // Zero counts as positive, so Sign gives 1 here and not 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    // The return type is part of the contract: all-int arguments stay int, while a mix of double
    // and int yields float.
    static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
    static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5, 0, 1)), float>);
    EXPECT_FLOAT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Max(2, 3.5f), 3.5f);
    EXPECT_EQ(Mathf::Abs(-4), 4);
    EXPECT_FLOAT_EQ(Mathf::Abs(-4.5), 4.5f);
    EXPECT_FLOAT_EQ(Mathf::Max({1.0f, 7.0f, -3.0f}), 7.0f);
    EXPECT_EQ(Mathf::Min({4, -2, 9}), -2);
    // An empty span has no first element to start from, so the result is defined as 0.
    EXPECT_EQ(Mathf::Max(std::span<const float>{}), 0.0f);
}

TEST(Mathf, InterpolationHelpers) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // Equal end points would mean dividing by zero, so the fraction is defined as 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 30), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The curve is 3t^2 - 2t^3. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, so the result is
    // 1.5625, below the 2.5 of a linear blend.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 10 * (3 * 0.0625f - 2 * 0.015625f));
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // A gap of 0.5 passes here because it is only 5e-7 of the value, while the much smaller gap of
    // 0.0001 at 1.0 fails.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // The tolerance near zero must be smaller than 1e-38, so a fixed epsilon such as 1e-6 would
    // break this case.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-38f));
}

TEST(Mathf, SmoothDampMatchesTheReferenceStepAndNeverOvershoots) {
    float velocity = 0.0f;
    // One step of the critically damped spring, computed by hand in double precision.
    float x = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(x, 0.0795709f, 1e-5f);
    EXPECT_NEAR(velocity, 7.7807287f, 1e-4f);
    float previous = x;
    for (int i = 1; i < 75; ++i) {  // 1.5 s in total
        // Velocity is both input and output, so the same variable must be passed on every step for
        // the motion to continue smoothly.
        x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_GE(x, previous);
        ASSERT_LE(x, 10.0f);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 0.01f);

    // Heading at the target too fast: lands exactly on it with no velocity.
    velocity = 100.0f;
    // The gap is 0.1, but a speed of 100 over 0.02 s would cover 2 units, so the step has to be
    // cut off at the target.
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // A speed cap limits the distance covered.
    velocity = 0.0f;
    x = 0.0f;
    // Fifty steps of 0.02 s make one second, so a cap of 2 units per second allows at most 2 units
    // of travel. The lower bound of 1 shows that the motion is limited, not stalled.
    for (int i = 0; i < 50; ++i) x = Mathf::SmoothDamp(x, 100.0f, velocity, 0.3f, 2.0f, 0.02f);
    EXPECT_LE(x, 2.0f * 1.0f + 1e-3f);
    EXPECT_GT(x, 1.0f);
}

TEST(Mathf, SmoothDampAngleWrapsThroughZero) {
    float velocity = 0.0f;
    float a = 350.0f;
    // The 200 steps cover 4 s, twenty times the smoothing time, which is ample for settling.
    for (int i = 0; i < 200; ++i) a = Mathf::SmoothDampAngle(a, 10.0f, velocity, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(Mathf::DeltaAngle(a, 10.0f), 0.0f, 1e-3f);
    EXPECT_GT(a, 360.0f);  // went up through 360, not down through 180
}

TEST(Mathf, PowersOfTwo) {
    struct Case { int value; bool isPow; int next; int closest; };
    // The closest power is picked by distance: 19 is 3 away from 16 and 13 away from 32. A tie
    // goes up, so 3 gives 4. The last entry is the largest power of two an int can hold.
    const Case cases[] = {{1, true, 1, 1},      {2, true, 2, 2},     {3, false, 4, 4},     {7, false, 8, 8},
                          {19, false, 32, 16},  {64, true, 64, 64},  {100, false, 128, 128}, {1000, false, 1024, 1024},
                          {1 << 30, true, 1 << 30, 1 << 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPow) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
    EXPECT_EQ(Mathf::NextPowerOfTwo(0), 0);
    EXPECT_EQ(Mathf::NextPowerOfTwo(-5), 0);
}

TEST(Mathf, GammaCurveRoundTrips) {
    // The expected value follows the sRGB curve; a plain power of 2.2 would give about 0.2176 and
    // fail.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
    EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-5f);
    for (float v = 0.0f; v <= 1.0f; v += 0.05f)
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f);
}

TEST(Mathf, PerlinNoiseIsDeterministicSmoothAndInRange) {
    // Lattice points are zero crossings of the gradient noise.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, -7), 0.5f);
    float lo = 1.0f, hi = 0.0f;
    // The grid runs over x from -17 to about 17.4, so cells with negative coordinates are covered
    // as well.
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            const float x = i * 0.173f - 17.0f, y = j * 0.131f + 3.0f;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = std::fmin(lo, n);
            hi = std::fmax(hi, n);
            // Continuous: a tiny step moves the value only a little.
            ASSERT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 0.01f);
        }
    // Requires a real spread of values, since a constant 0.5 would satisfy every check inside the
    // loop.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    EXPECT_EQ(Mathf::PerlinNoise(1.37f, 2.71f), Mathf::PerlinNoise(1.37f, 2.71f));
    EXPECT_NE(Mathf::PerlinNoise(1.37f, 2.71f), Mathf::PerlinNoise(2.71f, 1.37f));
    // Period of the permutation table: 256 units.
    EXPECT_NEAR(Mathf::PerlinNoise(1.37f, 2.71f), Mathf::PerlinNoise(1.37f + 256.0f, 2.71f), 1e-4f);
}

}  // namespace
}  // namespace engine
