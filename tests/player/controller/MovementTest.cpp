// The movement controller on a small physics level: speeds and body states
// from the stick, steps and ramps, jumps, slides, crouching under a ceiling,
// falls and their damage, drops and glides (the jetpack and ladders are in
// ClimbAndFlyTest).

#include <cmath>

#include "MovementFixture.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "player/input/kx_TouchHelper.h"

using namespace Vantor;
using engine::Vector2;
using engine::Vector3;

namespace {

// Puts a player on a small physics level, drives it through the stick or the touch hub, advances
// the simulation and compares state, speed, position and lost health with fixed numbers. A case
// normally places the player, gives the input, then runs a set number of steps or waits until a
// condition holds, since input shows its full effect only as the simulation advances. Fifty steps
// make one second. The sprint lock is a toggle, so a run begun with one click needs a second click
// to end. The level is built in SetUp, and what a fixture wants different must be set before that.
class Movement : public playertest::MovementTest {
protected:
    void SetUp() override { Build(); }
};

// The flag decides whether the weapon's weight counts. Running gives 8 without it and 8 - 1 = 7
// with it at a weight of 1, while proning reads 1 both ways.
TEST_F(Movement, SpeedsByStateAndWeight) {
    struct Case {
        PlayerState state;
        bool modifiers;
        float speed;
    };
    const Case cases[] = {{PlayerState::Running, false, 8}, {PlayerState::Dropping, false, 60},
                          {PlayerState::Proning, false, 1}, {PlayerState::JettPack, false, 4.5f},
                          {PlayerState::Running, true, 7},  {PlayerState::Idle, true, 3.5f},
                          {PlayerState::Proning, true, 1}};
    // A weight other than zero is needed, or the rows with and without modifiers could not be told
    // apart.
    player->WeaponWeight = 1;
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(player->GetSpeedOnState(c.state, c.modifiers), c.speed) << static_cast<int>(c.state);
}

TEST_F(Movement, TheStickSetsTheBodyStateAndTheGroundSpeed) {
    ASSERT_TRUE(player->isGrounded());
    EXPECT_EQ(player->State, PlayerState::Idle);
    player->WeaponWeight = 1;
    Stick({0, 1});
    // The raw deflection of 1 is multiplied by 1.25 and not clamped back to 1.
    EXPECT_FLOAT_EQ(player->VerticalInput, 1.25f) << "full deflection, scaled";
    // The state follows on a later step rather than inside the stick call, hence the wait with its
    // limit of 100 steps.
    ASSERT_TRUE(StepUntil([&] { return player->State == PlayerState::Running; }, 100));
    // The length stays 1 although the scaled vertical value is 1.25, so the scaling cannot make
    // the player faster than full speed.
    EXPECT_NEAR(player->m_Input.magnitude(), 1, 1e-5f) << "normalised to one";
    // Speed builds up gradually, so it is read only after another 1.2 seconds.
    Steps(60);
    EXPECT_NEAR(player->GetCurrentSpeed(), 7, 0.05f) << "run speed less the weight of 1";
    EXPECT_GT(Position().z, 3) << "it went forward";

    // A slight push forward sneaks.
    Stick({0, 0.064f});
    // The same factor applies to a small push: 0.064 x 1.25 = 0.08.
    EXPECT_NEAR(player->VerticalInput, 0.08f, 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return player->State == PlayerState::Stealth; }, 100));
    Steps(60);
    EXPECT_FLOAT_EQ(player->GetCurrentSpeed(), 1.0f);

    // A heavy gun never brings walking below 1.75.
    Stick({0, 0.5f});
    // A weight of 9 is more than even the running speed of 8, so plain subtraction would go below
    // zero. The exact 1.75 expected below shows that the lower bound decides the speed here.
    player->WeaponWeight = 9;
    Steps(30);
    EXPECT_EQ(player->State, PlayerState::Walking);
    EXPECT_FLOAT_EQ(player->GetCurrentSpeed(), 1.75f);
    ReleaseStick();
    Steps(10);
    EXPECT_EQ(player->State, PlayerState::Idle);
}

TEST_F(Movement, AJumpTappedInTheAirHappensOnTheNextGroundedStep) {
    Place({0, 4, 0});
    Place({0, 6, 0});  // falling
    // Sets the height directly just before stepping, so that three steps later the body is still
    // falling and the tap arrives in the air.
    player->transform()->SetPosition({0, 6, 0});
    Steps(3);
    ASSERT_FALSE(player->isGrounded());
    // The tap is remembered in m_Jump instead of being dropped, and it must survive further
    // airborne steps until the ground is reached.
    kx_TouchHelper::Instance()->OnJumpClicked();
    EXPECT_TRUE(player->m_Jump) << "pending while airborne";
    Steps(2);
    EXPECT_TRUE(player->m_Jump);
    // Both halves matter: the state shows that the jump began, the cleared flag that the pending
    // tap was spent and cannot start another jump.
    ASSERT_TRUE(StepUntil([&] { return player->State == PlayerState::Jumping && !player->m_Jump; }, 200));
    EXPECT_LT(Position().y, 0.5f) << "it jumped from the ground";
    // The height was below 0.5 when the jump began. Being above it ten steps later proves a real
    // rise and not just a change of state.
    Steps(10);
    EXPECT_GT(Position().y, 0.5f);
}

// A crouch click has three outcomes here: a slide when running fast, a plain crouch when the last
// slide ended too recently, and standing up when already crouched.
TEST_F(Movement, ASecondSlideSoonAfterTheFirstIsRefused) {
    kx_TouchHelper* hub = kx_TouchHelper::Instance();
    hub->OnSprintLockClick();
    // The slide needs a running player with speed, so the click waits for both. The state alone
    // could already hold while the body is still accelerating.
    ASSERT_TRUE(StepUntil([&] { return player->State == PlayerState::Running && player->VelocityMagnitude() > 5; }));
    hub->OnCrouchClicked();
    EXPECT_EQ(player->State, PlayerState::Sliding);
    EXPECT_EQ(player->GetMouseLook()->tiltTarget, -22);
    ASSERT_TRUE(StepUntil([&] { return player->State != PlayerState::Sliding; }, 100));
    Steps(10);  // 0.2 s after the slide ended, running again
    // Confirms that the player is moving fast again, so the crouch that follows comes from the
    // recent slide and not from standing still.
    ASSERT_GT(player->VelocityMagnitude(), 4.5f);
    hub->OnCrouchClicked();
    EXPECT_EQ(player->State, PlayerState::Crouching) << "within 0.9 s of the last slide";
    // This click leaves the crouch. The 50 steps after it are one second, which takes the next
    // attempt past the 0.9-second window.
    hub->OnCrouchClicked();
    Steps(50);
    ASSERT_TRUE(StepUntil([&] { return player->State == PlayerState::Running && player->VelocityMagnitude() > 5; }));
    hub->OnCrouchClicked();
    EXPECT_EQ(player->State, PlayerState::Sliding) << "a second later";
}

// Standing up is refused while something is overhead, but the request is kept in forcedCrouch and
// carried out once the head is free, without another click.
TEST_F(Movement, CrouchReleasedUnderACeilingWaitsForAFreeHead) {
    kx_TouchHelper* hub = kx_TouchHelper::Instance();
    auto* capsule = player->GetComponent<engine::CharacterController>();
    hub->OnCrouchClicked();
    Steps(30);
    EXPECT_EQ(player->State, PlayerState::Crouching);
    EXPECT_NEAR(capsule->height(), 1.4f, 1e-4f);
    // The centre at 2.1 less half the height of 1 gives 1.6. That lies between the crouched height
    // of 1.4 and the standing 1.8, so the player fits under it only when crouched.
    engine::GameObject* ceiling = Box("Ceiling", {0, 2.1f, 0}, {4, 1, 4});  // its underside at 1.6
    Steps(2);
    hub->OnCrouchClicked();
    EXPECT_EQ(player->State, PlayerState::Crouching);
    EXPECT_TRUE(player->forcedCrouch);
    // Twenty-five steps span at least two of the periodic head checks, so the crouch is seen to
    // outlast a check and not merely the wait for one.
    Steps(25);
    EXPECT_EQ(player->State, PlayerState::Crouching) << "the head is still under the ceiling";
    EXPECT_NEAR(capsule->height(), 1.4f, 1e-4f);

    engine::Destroy(ceiling);
    int freedAt = -1;
    // Single steps pin down the frame on which the state changed. Twelve of them cover a whole
    // cycle of ten, wherever in the cycle the ceiling was removed.
    for (int i = 0; i < 12 && freedAt < 0; ++i) {
        Steps(1);
        if (player->State == PlayerState::Idle) freedAt = static_cast<int>(engine::Time::frameCount());
    }
    ASSERT_GE(freedAt, 0);
    EXPECT_EQ(freedAt % 10, 0) << "checked on every tenth frame";
    // The capsule grows over several steps after the state has changed, so its height is checked
    // later than the state.
    Steps(20);
    EXPECT_NEAR(capsule->height(), 1.8f, 1e-4f) << "standing again";
}

// Runs the player off three ledges and compares both the reported fall and the health it cost. A
// fall of 2.85 costs nothing, one of 10 costs 66 and one of 15 costs 100.
TEST_F(Movement, FallsHurtByTheirHeightOnceThePlayerHasLanded) {
    EXPECT_EQ(Lost(), 0);
    // The landing after the spawn must already be behind the player, because that first one is
    // free and would hide the damage of the first row.
    EXPECT_TRUE(player->haslanding);
    struct Case {
        float ledgeX, top, fall;
        int lost;
    };
    const Case cases[] = {{-60, 3, 2.85f, 0}, {-40, 10.1f, 10, 66}, {-20, 15.2f, 15, 100}};
    player->WeaponWeight = 1;  // the ledges are sized for leaving them at 7 units a second
    for (const auto& c : cases) {
        // Health is restored for each row, so the losses do not add up from one ledge to the next.
        Heal();
        Place({c.ledgeX + 2.5f, c.top + 0.1f, 0});
        ASSERT_TRUE(player->isGrounded()) << c.top;
        player->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));  // facing +x, off the edge
        // Emptied so that the last entry read below belongs to this ledge and not to an earlier
        // landing.
        lands.clear();
        kx_TouchHelper::Instance()->OnSprintLockClick();
        ASSERT_TRUE(StepUntil([&] { return !player->isGrounded(); }, 200)) << c.top;
        // The second click releases the sprint lock once the edge is behind, so the player does
        // not go on running after the landing.
        kx_TouchHelper::Instance()->OnSprintLockClick();
        ASSERT_TRUE(Land()) << c.top;
        ASSERT_FALSE(lands.empty());
        EXPECT_NEAR(lands.back(), c.fall, 0.06f) << "the measured fall";
        EXPECT_EQ(Lost(), c.lost) << "a fall of " << lands.back();
    }
    // These two read what the last row left behind: after the loss of 100 the armour is gone and
    // health stands at 50.
    EXPECT_EQ(health->ShieldHealth, 0) << "armour goes first";
    EXPECT_EQ(health->currentHealth, 50);
}

TEST_F(Movement, ShortFallsAndJumpPadsNeverHurt) {
    // A quick fall (under 0.4 s in the air) of 4 units.
    player->m_GravityMultiplier = 12;
    // The raised gravity multiplier set just above shortens the time in the air, so a drop of
    // about 4 units counts as a quick fall.
    Place({-77.5f, 4.1f, 0});
    player->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    lands.clear();
    kx_TouchHelper::Instance()->OnSprintLockClick();
    ASSERT_TRUE(StepUntil([&] { return !player->isGrounded(); }, 200));
    kx_TouchHelper::Instance()->OnSprintLockClick();
    ASSERT_TRUE(Land());
    EXPECT_EQ(Lost(), 0);
    // Checked with an assertion that ends the test, because both entries are indexed below.
    ASSERT_GE(lands.size(), 2u);
    EXPECT_EQ(lands[0], 0.2f) << "a short landing reports 0.2";
    EXPECT_GT(lands[1], 3.5f) << "then the fall itself";

    // A jump pad throws the player high; the fall after it is harmless.
    player->m_GravityMultiplier = 2;
    Place({0, 0.2f, 30});
    // The pad's launch grants immunity for one landing. The flag must be cleared by that landing,
    // or a later ordinary fall would cost nothing as well.
    player->PlatformJump(22);
    ASSERT_TRUE(StepUntil([&] { return Position().y > 8; }, 200));
    ASSERT_TRUE(Land());
    EXPECT_EQ(Lost(), 0);
    EXPECT_FALSE(player->JumpInmune) << "used up";

    // Both moves need a player in the air. On the ground each is turned down with its own log line
    // and the state stays as it was.
    player->DoDrop();
    player->DoGliding();
    EXPECT_TRUE(Logged("Can't drop when player is in a surface"));
    EXPECT_TRUE(Logged("Can't gliding when player is in a surface"));
    EXPECT_EQ(player->State, PlayerState::Idle);
}

class HighSpawn : public playertest::MovementTest {
protected:
    void SetUp() override {
        // The spawn point has to be set before Build, which places the player there.
        spawn = {0, 15, 0};
        Build();
    }
};

// The ledge test charges 100 for a fall of the same 15 units, so losing nothing here shows the
// exemption for the spawn landing and not a harmless height.
TEST_F(HighSpawn, TheFirstLandingAfterTheSpawnNeverHurts) {
    ASSERT_TRUE(Land());
    EXPECT_TRUE(player->haslanding);
    EXPECT_EQ(Lost(), 0);
    EXPECT_LT(Position().y, 1) << "down from 15 units";
}

TEST_F(Movement, ADropFallsFasterThanAGlide) {
    auto fallIn = [&](bool drop) {
        Place({0, 0.2f, -30});
        // Lifts the player to 40 units, and two steps follow so that it no longer counts as
        // standing on a surface, where both moves are refused.
        player->transform()->SetPosition({0, 40, -30});
        Steps(2);
        if (drop) player->DoDrop();
        else player->DoGliding();
        EXPECT_EQ(player->State, drop ? PlayerState::Dropping : PlayerState::Gliding);
        const float start = Position().y;
        // Half a second of falling. The difference returned is positive when the player went down.
        Steps(25);
        return start - Position().y;
    };
    const float glide = fallIn(false);
    // The drop runs second so that the landing awaited below ends a drop. It starts from a fresh
    // placement, so the glide does not affect it.
    const float drop = fallIn(true);
    EXPECT_GT(glide, 0);
    EXPECT_GT(drop, glide);
    ASSERT_TRUE(Land(2000));
    EXPECT_EQ(player->State, PlayerState::Idle) << "the landing ends it";
}

TEST_F(Movement, StepsUpToTheStepOffsetAndRampsUnderTheSlopeLimitAreClimbed) {
    // Each obstacle rises from the floor 3 units ahead of a lane's start; the player runs at it for 3 s.
    const float r20 = 20 * engine::Mathf::Deg2Rad, r60 = 60 * engine::Mathf::Deg2Rad;
    // A depth of 4 centred at z 5 puts the front face at z 3. The top is at 0.15 + 0.15 = 0.3 here
    // and at 0.35 + 0.35 = 0.7 for the high step.
    Box("Low Step", {100, 0.15f, 5}, {4, 0.3f, 4});
    Box("High Step", {110, 0.35f, 5}, {4, 0.7f, 4});
    // The centre is moved so that the lower edge of the top surface meets the floor at about z 3.
    // At 20 degrees the centre lies at y 1.71 - 0.23 = 1.48 and z 3 + 4.70 = 7.70. Without the
    // thickness term the foot would stand above the floor as a small step.
    auto ramp = [&](const char* name, float x, float angle) {
        engine::GameObject* go =
            Box(name, {x, 5 * std::sin(angle) - 0.25f * std::cos(angle), 3 + 5 * std::cos(angle)}, {4, 0.5f, 10});
        // The angle is negated because a positive turn about x would tip the far end down instead
        // of up.
        go->transform()->SetRotation(engine::Quaternion::Euler(-angle * engine::Mathf::Rad2Deg, 0, 0));
    };
    ramp("Gentle Ramp", 120, r20);
    ramp("Steep Ramp", 130, r60);
    Steps(2);
    struct Case {
        float x;
        const char* what;
        float minHighest, maxHighest;  // the highest the feet got
        bool passes;                   // beyond the obstacle's foot (z 3) at the end
    };
    const Case cases[] = {{100, "a step of 0.3 is climbed", 0.25f, 0.45f, true},
                          {110, "a step of 0.7 stops the player", -0.05f, 0.1f, false},
                          {120, "a 20-degree ramp is walked up", 2.5f, 3.6f, true},
                          {130, "a 60-degree ramp is not", -0.05f, 1.0f, false}};
    auto* touch = kx_TouchHelper::Instance();
    for (const Case& c : cases) {
        Place({c.x, 0.1f, 0});
        player->transform()->SetRotation(engine::Quaternion::identity());
        touch->OnSprintLockClick();
        // Starts far below the floor, so the first sample replaces it.
        float highest = -10;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            // The peak is sampled after each step, because by the end the player may have crossed
            // the obstacle and be lower again.
            highest = std::max(highest, Position().y);
        }
        touch->OnSprintLockClick();
        Steps(20);
        EXPECT_GE(highest, c.minHighest) << c.what;
        EXPECT_LE(highest, c.maxHighest) << c.what;
        EXPECT_EQ(Position().z > 3, c.passes) << c.what << " (z " << Position().z << ")";
        // The lane's x must hardly change, or walking round an obstacle could pass for climbing
        // it.
        EXPECT_NEAR(Position().x, c.x, 0.3f) << c.what;
    }
}

}  // namespace
