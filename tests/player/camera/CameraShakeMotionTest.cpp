// Camera shakes (decay, restart, loops, one routine, per-registration state,
// presets without octaves) and the camera motion (landing dip, breathing
// only with the wiggle, the weapon bob's rotation).

#include <gtest/gtest.h>

#include <cmath>

#include "support/PlayerTestSupport.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/update/kx_UpdateManager.h"
#include "platform/core/Transform.h"
#include "player/camera/kx_CameraMotion.h"
#include "player/camera/kx_CameraShaker.h"

using namespace Vantor;

namespace {

// Drives a camera through simulated frames of 0.01 s and checks how shakes, a landing, breathing
// and the bob rotation change its local angles. Shakes enter through the shaker or the event
// handler, are kept by key in shakersRunning, and one shared routine lowers the strength of those
// that don't loop from 1 until the entry is dropped. The motion tests reuse this set-up but read a
// second object, so shake angles never mix with theirs. Expected values follow from frame counts,
// where starting a routine takes one step at once, before the first frame.
constexpr float kDt = 0.01f;

// Signed angle in (-180, 180].
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// The camera rests at pitch 5 and yaw 0, so a shake shows as a deviation from those two values.
class CameraShakeTest : public playertest::ClientTest {
protected:
    CameraShakeTest() {
        engine::GameObject::Create("UpdateManager")->AddComponent<Internal::kx_UpdateManager>();
        camera = engine::GameObject::Create("PlayerCamera");
        camera->transform()->SetLocalEulerAngles({5, 0, 0});
        shaker = camera->AddComponent<kx_CameraShaker>();
        Frame(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(kDt);
    }
    // Uses find because operator[] would insert a missing key. The -1 for an absent key makes a
    // "greater than 0" check fail for a dropped shake too.
    float Strength(const std::string& key) {
        auto it = shaker->shakersRunning.find(key);
        return it == shaker->shakersRunning.end() ? -1 : it->second.currentTime;
    }
    engine::GameObject* camera = nullptr;
    kx_CameraShaker* shaker = nullptr;
};

}  // namespace

TEST_F(CameraShakeTest, TheDefaultPresetDecaysOverItsDurationLessTheFadeIn) {
    ShakerPresent preset;  // 0.4 s, a fifth of it fade-in: 0.32 s
    shaker->SetShake(preset, "fire");
    EXPECT_TRUE(shaker->IsRunning());
    // With the start step this is 29 steps: 1 - 0.29 / 0.32 leaves about 0.09, nearly spent but
    // still listed.
    Frames(28);
    EXPECT_GT(Strength("fire"), 0);
    bool moved = false;
    // The offset of a single frame may happen to be close to zero, so up to three are sampled. The
    // loop takes one to three frames, which puts the total after the next four at 33 to 35, beyond
    // 0.32 s in each case.
    for (int i = 0; i < 3 && !moved; ++i) {
        moved = std::fabs(Signed(camera->transform()->localEulerAngles().x) - 5) > 1e-4f ||
                std::fabs(Signed(camera->transform()->localEulerAngles().y)) > 1e-4f;
        Frame(kDt);
    }
    EXPECT_TRUE(moved);
    Frames(4);  // 0.35 s
    EXPECT_TRUE(shaker->shakersRunning.empty());
    // The map empties first; the routine gets one more frame to find nothing left and end.
    Frames(1);
    EXPECT_FALSE(shaker->IsRunning());
    EXPECT_EQ(preset.currentTime, 1);  // the caller's preset is never touched
}

TEST_F(CameraShakeTest, ReAddingAKeyRestartsItAtFullStrengthUnderTheOneRoutine) {
    ShakerPresent preset;
    shaker->SetShake(preset, "damage");
    Frames(20);
    ASSERT_LT(Strength("damage"), 0.5f);
    shaker->AddShake(&preset, "damage", 1);
    // Exactly 1: the routine is already running, so re-adding resets the strength without taking a
    // start step.
    EXPECT_EQ(Strength("damage"), 1);
    Frames(10);
    // One routine: ten frames take 10 x 0.01 / 0.32 of the strength (two would take twice that).
    EXPECT_NEAR(Strength("damage"), 1 - 10 * kDt / 0.32f, 0.01f);
    // Re-adding after the shake ended starts the routine again.
    Frames(30);
    ASSERT_FALSE(shaker->IsRunning());
    shaker->SetShake(preset, "damage");
    Frames(5);
    // Six steps in five frames, since a routine that starts afresh takes its first step inside
    // SetShake: 1 - 0.06 / 0.32 is about 0.81. The tolerance is below one step (0.031), so a
    // missing or extra step fails.
    EXPECT_NEAR(Strength("damage"), 1 - 6 * kDt / 0.32f, 0.01f);
}

TEST_F(CameraShakeTest, OnePresetUnderTwoKeysKeepsTwoStrengthsAndInfluences) {
    ShakerPresent preset;
    kx_EventHandler::DoPlayerCameraShake(preset, "explosion", 0.3f);
    Frames(10);
    kx_EventHandler::DoPlayerCameraShake(preset, "explosion2", 1);
    EXPECT_EQ(Strength("explosion2"), 1);
    EXPECT_LT(Strength("explosion"), 0.7f);
    EXPECT_FLOAT_EQ(shaker->shakersRunning["explosion"].influence, 0.3f);
    EXPECT_FLOAT_EQ(shaker->shakersRunning["explosion2"].influence, 1);
    // The first shake is now past its 32 steps, while the second has used 25 and keeps about 0.22.
    Frames(25);
    EXPECT_EQ(shaker->shakersRunning.count("explosion"), 0u);
    EXPECT_GT(Strength("explosion2"), 0);
    shaker->AddShake(nullptr, "none", 1);
    EXPECT_EQ(shaker->shakersRunning.count("none"), 0u);
}

TEST_F(CameraShakeTest, ALoopNeverDecaysUntilStoppedAndAPresetWithoutOctavesAddsNothing) {
    ShakerPresent loop;
    loop.Loop = true;
    loop.shakeMethod = ShakerPresent::ShakeMethod::RandomSet;
    loop.amplitude = 2;
    shaker->SetShake(loop, "jetpack");
    // Two seconds, over six times the life of a shake that decays.
    Frames(200);
    EXPECT_EQ(Strength("jetpack"), 1);
    const engine::Vector3 e = camera->transform()->localEulerAngles();
    EXPECT_LE(std::fabs(Signed(e.x) - 5), 1.0f + 1e-3f);  // within half the amplitude
    shaker->RemoveShake("jetpack");
    EXPECT_TRUE(shaker->shakersRunning.empty());

    ShakerPresent flat;
    // An average over zero octaves would be 0 / 0, and a NaN would spoil the camera's rotation,
    // hence the separate NaN check below.
    flat.octaves = 0;
    flat.Loop = true;
    shaker->SetShake(flat, "flat");
    Frames(20);
    const engine::Vector3 f = camera->transform()->localEulerAngles();
    EXPECT_FALSE(std::isnan(f.x) || std::isnan(f.y));
    EXPECT_NEAR(Signed(f.x), 5, 1e-3f);
    EXPECT_NEAR(Signed(f.y), 0, 1e-3f);
    // Stop drops every shake and returns the camera to its origin.
    shaker->SetShake(loop, "jetpack");
    Frames(3);
    shaker->Stop();
    EXPECT_TRUE(shaker->shakersRunning.empty());
    EXPECT_FALSE(shaker->IsRunning());
    EXPECT_NEAR(Signed(camera->transform()->localEulerAngles().x), 5, 1e-3f);
}

namespace {
// Inherits the update manager and the frame helpers; the pivot is an object of its own at rest
// angle 0, so Pitch and Yaw read the motion alone.
class CameraMotionTest : public CameraShakeTest {
protected:
    CameraMotionTest() {
        pivot = engine::GameObject::Create("CameraMotion");
        motion = pivot->AddComponent<kx_CameraMotion>();
    }
    float Pitch() const { return Signed(pivot->transform()->localEulerAngles().x); }
    float Yaw() const { return Signed(pivot->transform()->localEulerAngles().y); }
    engine::GameObject* pivot = nullptr;
    kx_CameraMotion* motion = nullptr;
};
}  // namespace

TEST_F(CameraMotionTest, ALandingDipsThePitchByEightDegreesAtMidWayAndReturns) {
    kx_EventHandler::DispatchPlayerLandEvent(3);
    Frames(49);  // d = 0.5 with the start step
    EXPECT_NEAR(Pitch(), 8, 0.3f);
    // 105 steps in all, past the end of the dip, so the pitch must be back at rest.
    Frames(55);
    EXPECT_NEAR(Pitch(), 0, 0.3f);
}

TEST_F(CameraMotionTest, BreathingShowsOnlyWithTheWiggleAndTheBobRotationIsAdded) {
    motion->wiggleMotion = false;
    motion->SetActiveBreathing(true, 2);
    Frames(60);
    EXPECT_NEAR(Pitch(), 0, 1e-3f);
    EXPECT_NEAR(Yaw(), 0, 1e-3f);
    motion->wiggleMotion = true;
    Frames(60);
    // The two axes are summed because either one may be crossing zero at this frame.
    EXPECT_GT(std::fabs(Pitch()) + std::fabs(Yaw()), 0.3f);
    // Breathing off returns the sway to rest.
    motion->SetActiveBreathing(false, 0);
    // Switching off restores the configured amplitude, not the 0 passed in.
    EXPECT_FLOAT_EQ(motion->m_breatingAmplitude, motion->motionSettings.breatheAmplitude);
    Frames(200);
    EXPECT_NEAR(Yaw(), 0, 0.05f);
    // The weapon bob's rotation is composed on top.
    motion->AddCameraRotation(engine::Quaternion::Euler(0, 10, 0));
    Frames(1);
    EXPECT_NEAR(Yaw(), 10, 0.1f);
}

#include "player/camera/FirstPersonMotionData.h"

// The start curve has keys at 0 and 1. Time 0.5 adds a third, the second call at 0.5 overwrites
// it, and the call at 1 overwrites the end key, so the length stays 3. The first vector goes to
// the head curves and the second to the arms.
TEST(FirstPersonMotionDataTest, AFrameAtAKeyedTimeReplacesItsValuesAndANewTimeAddsKeys) {
    FirstPersonMotionData motion;
    EXPECT_EQ(motion.HeadAnimation.X.length(), 2);  // the ease-in-out from (0, 0) to (1, 0)
    motion.ApplyFrame(0.5f, {1, 2, 3}, {4, 5, 6});
    motion.ApplyFrame(0.5f, {7, 8, 9}, {4, 5, 6});
    motion.ApplyFrame(1, {-1, 0, 0}, {0, 0, 0});
    EXPECT_EQ(motion.HeadAnimation.X.length(), 3);
    EXPECT_FLOAT_EQ(motion.HeadAnimation.X.Evaluate(0.5f), 7);
    EXPECT_FLOAT_EQ(motion.HeadAnimation.Z.Evaluate(0.5f), 9);
    EXPECT_FLOAT_EQ(motion.ArmsAnimation.Y.Evaluate(0.5f), 5);
    EXPECT_FLOAT_EQ(motion.HeadAnimation.X.Evaluate(1), -1);
}
