#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

TEST(AnimationCurve, EaseInOutIsFlatAtBothEnds) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), Mathf::SmoothStep(0, 1, 0.25f));  // zero tangents: smoothstep
    EXPECT_LT(c.Evaluate(0.01f), 0.001f);
    EXPECT_GT(c.Evaluate(0.99f), 0.999f);
    const AnimationCurve scaled = AnimationCurve::EaseInOut(2, 10, 4, 20);
    EXPECT_FLOAT_EQ(scaled.Evaluate(3), 15);
    EXPECT_FLOAT_EQ(scaled.Evaluate(-100), 10);  // clamped outside
    EXPECT_FLOAT_EQ(scaled.Evaluate(100), 20);
}

TEST(AnimationCurve, LinearAndHermiteWithTangents) {
    const AnimationCurve lin = AnimationCurve::Linear(0, 1, 2, 5);
    EXPECT_FLOAT_EQ(lin.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(lin.Evaluate(1.5f), 4);
    // Hermite: 0 -> 1 over one unit, slope 3 leaving the first key, 0 entering the second.
    const AnimationCurve h{{0, 0, 0, 3}, {1, 1, 0, 0}};
    // h10 * 3 + h01 at s = 0.5: 0.125 * 3 + 0.5
    EXPECT_FLOAT_EQ(h.Evaluate(0.5f), 0.875f);
    // An infinite tangent holds the left value over the segment.
    const AnimationCurve step{{0, 2, 0, Mathf::Infinity}, {1, 7, 0, 0}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 2);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 7);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 5, 3).Evaluate(2.5f), 3);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
    EXPECT_FLOAT_EQ((AnimationCurve{{4, 9, 0, 0}}).Evaluate(-3), 9);
}

TEST(AnimationCurve, LoopAndPingPongWrapModes) {
    AnimationCurve c = AnimationCurve::Linear(1, 0, 3, 10);
    c.postWrapMode = WrapMode::Loop;
    c.preWrapMode = WrapMode::PingPong;
    EXPECT_FLOAT_EQ(c.Evaluate(4), 5);       // 4 wraps to 2
    EXPECT_FLOAT_EQ(c.Evaluate(5.5f), 2.5f);  // 5.5 wraps to 1.5
    EXPECT_FLOAT_EQ(c.Evaluate(0), 5);       // one unit before the start mirrors to 2
    EXPECT_FLOAT_EQ(c.Evaluate(-1.5f), 7.5f);  // 2.5 units before the start mirrors to 2.5
}

TEST(AnimationCurve, KeysStaySortedWhenEdited) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(Keyframe{2, 20}), 0);
    EXPECT_EQ(c.AddKey(Keyframe{0, 0}), 0);
    EXPECT_EQ(c.AddKey(1, 5), 1);
    EXPECT_EQ(c.AddKey(1, 99), -1);  // a key already has that time
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c[1].inTangent, 10);  // smooth: slope from the neighbours (0,0) -> (2,20)
    EXPECT_FLOAT_EQ(c[1].outTangent, 10);

    EXPECT_EQ(c.MoveKey(0, Keyframe{3, 30}), 2);
    EXPECT_FLOAT_EQ(c.keys().back().time, 3);
    EXPECT_FLOAT_EQ(c.keys().front().time, 1);
    EXPECT_EQ(c.MoveKey(0, Keyframe{2, 7}), 0);  // time taken: keeps its own
    EXPECT_FLOAT_EQ(c[0].time, 1);
    EXPECT_FLOAT_EQ(c[0].value, 7);
    EXPECT_EQ(c.MoveKey(5, Keyframe{}), -1);

    c.RemoveKey(1);
    c.RemoveKey(17);
    ASSERT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c[1].value, 30);
}

}  // namespace
}  // namespace engine
