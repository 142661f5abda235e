/*
 * Checks the static random source for repeatable sequences, range limits, even spread and
 * separation between threads. The generator state belongs to the calling thread, so tests seed it
 * before drawing and do not depend on what ran earlier. Fixed seeds also make the statistical
 * limits give the same outcome on every run.
 */
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "MathTestUtil.h"
#include "platform/math/Random.h"

namespace engine {
namespace {

// Advances the calling thread's generator by n steps, so the order of calls matters.
std::vector<std::uint32_t> Draw(int n) {
    std::vector<std::uint32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(Random::NextUInt());
    return v;
}

TEST(Random, SameSeedSameSequence) {
    Random::InitState(42);
    const auto a = Draw(64);
    Random::InitState(42);
    const auto b = Draw(64);
    EXPECT_EQ(a, b);
    Random::InitState(43);
    EXPECT_NE(Draw(64), a);
}

TEST(Random, StateCanBeSavedAndRestored) {
    Random::InitState(7);
    // Moves away from the seed, so that the saved state lies in the middle of a sequence.
    Draw(10);
    const Random::State saved = Random::state();
    const float v1 = Random::value();
    const int r1 = Random::Range(0, 1000);
    Random::SetState(saved);
    // The replay must draw in the same order as before, since each call advances the state.
    EXPECT_EQ(Random::value(), v1);
    EXPECT_EQ(Random::Range(0, 1000), r1);
}

TEST(Random, IntRangeExcludesTheUpperBoundAndHitsEveryValue) {
    Random::InitState(1);
    std::array<int, 7> counts{};
    for (int i = 0; i < 7000; ++i) {
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        ++counts[static_cast<std::size_t>(v + 3)];
    }
    // Even spread gives 1000 hits per value with a standard deviation of about 29, so 800 leaves a
    // wide margin.
    for (int c : counts) EXPECT_GT(c, 800);  // about 1000 each
    // An empty or reversed range yields the first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(9, 10), 9);
    // The width of this range is 2^32 - 1, which overflows a signed int.
    const int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, FloatRangeIsInclusive) {
    Random::InitState(2);
    float lo = 1, hi = 0, sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
        sum += v;
        const float r = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
    }
    // About 20 of the 20000 draws should fall below 0.001, and as many above 0.999.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_NEAR(sum / 20000, 0.5f, 0.01f);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
    static_assert(std::is_same_v<decltype(Random::Range(0, 2.5)), float>);
    static_assert(std::is_same_v<decltype(Random::Range(0u, 3)), int>);
    Random::SetState({0, 0, 0, 0});  // repaired to a valid state, never stuck at zero
    // Three draws are combined because a single 0 is a legitimate output.
    EXPECT_NE(Random::NextUInt() | Random::NextUInt() | Random::NextUInt(), 0u);
}

TEST(Random, GeometricSamples) {
    Random::InitState(3);
    Vector3 mean;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        mean += on;
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        const Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        const Color c = Random::ColorHSV();
        ASSERT_GE(c.r, 0.0f);
        ASSERT_LE(c.g, 1.0f);
        ASSERT_EQ(c.a, 1.0f);
    }
    // The mean of 2000 unbiased unit vectors has a length of about 1/sqrt(2000) = 0.022, well
    // under the limit.
    EXPECT_LT((mean / 2000.0f).magnitude(), 0.1f);  // no preferred direction
}

TEST(Random, EachThreadHasItsOwnDeterministicSource) {
    // A fresh thread starts from the fixed default seed.
    std::vector<std::uint32_t> first, second;
    // Each thread is joined before the next one starts, so equal output comes from the seed and
    // not from timing.
    std::thread([&] { first = Draw(16); }).join();
    std::thread([&] { second = Draw(16); }).join();
    EXPECT_EQ(first, second);
    Random::InitState(Random::kDefaultSeed);
    EXPECT_EQ(Draw(16), first);

    // Two threads drawing at the same time do not disturb each other or this thread.
    Random::InitState(99);
    const Random::State mine = Random::state();
    std::vector<std::uint32_t> a, b, expectA, expectB;
    // Each vector is written by one thread and read only after the joins, so no lock is needed.
    std::thread ta([&] {
        Random::InitState(5);
        for (int i = 0; i < 1000; ++i) a.push_back(Random::NextUInt());
    });
    std::thread tb([&] {
        Random::InitState(6);
        for (int i = 0; i < 1000; ++i) b.push_back(Random::NextUInt());
    });
    ta.join();
    tb.join();
    EXPECT_EQ(Random::state(), mine);
    // Reseeding replaces this thread's state, so the comparison with the saved state has to come
    // first.
    Random::InitState(5);
    expectA = Draw(1000);
    Random::InitState(6);
    expectB = Draw(1000);
    EXPECT_EQ(a, expectA);
    EXPECT_EQ(b, expectB);
}

}  // namespace
}  // namespace engine
