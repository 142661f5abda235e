/*
 * Checks touches and the gyroscope as game code reads them through the static Input functions.
 * Touches come either from a scripted gesture or from single finger events, and in both cases a
 * finger shows one phase per frame, so the tests tick and look in turn. An ended or cancelled
 * finger stays in the list for the frame that reports it and is gone in the next.
 */
#include "InputTestFixture.h"


namespace engine::testing_input {
namespace {

struct Seen {
    int count;
    TouchPhase phase;
    Vector2 position, delta;
    int tapCount;
};

// The count covers all fingers, not just the one asked for. A finger missing from the list gives
// tapCount -1.
Seen Look(int fingerId) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == fingerId) return {Input::touchCount(), t.phase, t.position, t.deltaPosition, t.tapCount};
    return {Input::touchCount(), TouchPhase::Canceled, {}, {}, -1};
}

TEST_F(InputTest, SwipeGesturePlaysFrameByFrame) {
    in.PlayGesture(TouchGesture::Swipe(3, {100, 100}, {160, 40}, 3));
    // The path of (60, -60) is split into 3 moves of (20, -20). With one frame each for Began and
    // Ended, the gesture takes five frames, and the last has no movement.
    const Seen expected[] = {
        {1, TouchPhase::Began, {100, 100}, {0, 0}, 1},
        {1, TouchPhase::Moved, {120, 80}, {20, -20}, 1},
        {1, TouchPhase::Moved, {140, 60}, {20, -20}, 1},
        {1, TouchPhase::Moved, {160, 40}, {20, -20}, 1},
        {1, TouchPhase::Ended, {160, 40}, {0, 0}, 1},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(in.gesturePlaying());
        Frame();
        const Seen s = Look(3);
        EXPECT_EQ(s.count, e.count);
        EXPECT_EQ(s.phase, e.phase);
        EXPECT_EQ(s.position, e.position);
        EXPECT_EQ(s.delta, e.delta);
        EXPECT_EQ(s.tapCount, e.tapCount);
    }
    // The gesture stops playing with the frame that reports Ended, although that touch is still
    // listed until the next tick.
    EXPECT_FALSE(in.gesturePlaying());
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoFingersKeepTheirOrderAndAStillFingerIsStationary) {
    // Finger 0 holds still while finger 1 taps; the list keeps down order.
    in.PlayGesture(TouchGesture::Hold(0, {10, 10}, 3).With(TouchGesture().Wait(1).Then(TouchGesture::Tap(1, {50, 50}))));
    // Finger 0 begins in frame 1, is stationary in frames 2 to 4 and ends in frame 5. The wait of
    // one frame puts finger 1's Began in frame 2 and its Ended in frame 3.
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    LogCapture log;
    // An index out of range gives a touch with finger 0 and logs an error.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(InputTest, TapCountGrowsForQuickTapsAtOnePlace) {
    in.PlayGesture(TouchGesture::DoubleTap(0, {200, 200}, 1).Wait(8).Then(TouchGesture::Tap(0, {200, 200})));
    std::vector<int> began;
    // Only Began is recorded, so each tap adds one entry. Eight waiting frames of 0.1 s are
    // already 0.8 s, enough to restart the count.
    while (in.gesturePlaying()) {
        Frame();
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Began) began.push_back(t.tapCount);
    }
    // The third tap comes more than half a second after the second.
    EXPECT_EQ(began, (std::vector<int>{1, 2, 1}));
}

TEST_F(InputTest, FingerEventsFedTogetherSpreadOverFrames) {
    in.BeginTouch(4, {0, 0});
    in.MoveTouch(4, {5, 0});
    in.MoveTouch(4, {9, 0});
    in.CancelTouch(4);
    // Four events take three frames, since the moves must wait until Began has had its own.
    Frame();
    EXPECT_EQ(Look(4).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Look(4).phase, TouchPhase::Moved);
    EXPECT_EQ(Look(4).delta, (Vector2{9, 0}));  // both moves merge into one frame
    Frame();
    EXPECT_EQ(Look(4).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ReleaseAllLiftsKeysAndFingers) {
    in.PressKey(KeyCode::W);
    in.BeginTouch(1, {1, 1});
    Frame();
    // Keys get a normal up frame, but fingers end as Canceled, not Ended.
    in.ReleaseAll();
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_EQ(Look(1).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, GyroscopeReadsOnlyWhileEnabled) {
    Gyroscope& g = Input::gyro();
    EXPECT_TRUE(Input::isGyroAvailable());
    g.FeedRotationRate({0.5f, -1, 0}, {0.4f, -0.9f, 0});
    g.FeedAttitude(Quaternion::Euler(0, 90, 0));
    // Readings fed while disabled are kept but hidden: enabling shows them without a new feed.
    EXPECT_EQ(g.rotationRate(), Vector3::zero());
    EXPECT_EQ(g.attitude(), Quaternion::identity());
    g.SetEnabled(true);
    EXPECT_EQ(g.rotationRate(), (Vector3{0.5f, -1, 0}));
    EXPECT_EQ(g.rotationRateUnbiased(), (Vector3{0.4f, -0.9f, 0}));
    EXPECT_EQ(g.attitude(), Quaternion::Euler(0, 90, 0));
    in.SetGyroSupported(false);
    EXPECT_FALSE(Input::isGyroAvailable());
}

}  // namespace
}  // namespace engine::testing_input
