// The third-person body on a player made from the template: the animator's
// parameters and states as the body animation sets them, the drop tilt, the
// reload speed, the hands released on a weapon change, and the feet planted
// on the floor by the IK while the body stands still.

#include <gtest/gtest.h>

#include <cmath>

#include "BodyFixture.h"
#include "foundation/config/kx_GameData.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/kx_Footstep.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_NetworkGun.h"

using namespace Vantor;
using engine::AvatarIKGoal;
using playertest::BodyTest;

namespace {
bool InState(engine::Animator& a, int layer, const char* state) {
    return a.GetCurrentAnimatorStateInfo(layer).IsName(state);
}
}  // namespace

TEST_F(BodyTest, EachHitAlternatesTheHitTypeAndPlaysItsReaction) {
    const int expected[] = {1, 0, 1};
    const char* reaction[] = {"Left Hit", "Right Hit", "Left Hit"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Steps(30);  // the previous reaction is over
        ASSERT_TRUE(InState(*animator, 2, "No Hit"));
        body->HitPlayer();
        EXPECT_EQ(animator->GetInteger("HitType"), expected[i]);
        EXPECT_TRUE(animator->GetBool("Hit")) << "the trigger is set";
        Steps(6);
        EXPECT_FALSE(animator->GetBool("Hit")) << "the reaction consumed the trigger";
        EXPECT_TRUE(InState(*animator, 2, reaction[i]));
    }
}

TEST_F(BodyTest, BlockingReleasesTheArmsAndHidesOrRestoresTheGunType) {
    body->SetNetworkGun(GunType::Pistol, nullptr);
    Steps(30);
    struct Case {
        int blockState;
        bool arms;
        int gunType;
    };
    const Case cases[] = {
        {1, false, -1},                                 // blocked: no gun in the hands
        {2, true, -1},                                  // the arms flag only
        {0, true, static_cast<int>(GunType::Pistol)},  // the cached type comes back
        {1, false, -1},
        {3, true, static_cast<int>(GunType::Pistol)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockState);
        body->BlockWeapons(c.blockState);
        EXPECT_EQ(ik->ControlArmsWithIK, c.arms);
        EXPECT_EQ(animator->GetInteger("GunType"), c.gunType);
    }
}

TEST_F(BodyTest, DroppingTiltsTheBodyByTheDropSpeedAndStandsItUpAfterwards) {
    auto* controller = dynamic_cast<kx_FirstPersonController*>(hub->firstPersonController.get());
    ASSERT_NE(controller, nullptr);
    engine::Transform* model = body->transform();
    struct Case {
        float upperDropSpeed;
        float speed;
        float tilt;
    };
    const Case cases[] = {
        {60, 50, 70},  // the upper drop speed minus 10: the full tilt
        {60, 80, 70},  // faster never tilts further
        {60, 25, 35},
        {10, 5, 70},   // no range left above 10: the full tilt, never a division by zero
        {8, 5, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upperDropSpeed);
        SCOPED_TRACE(c.speed);
        controller->dropTiltSpeedRange.y = c.upperDropSpeed;
        body->BodyState = PlayerState::Dropping;
        body->Velocity = {0, -c.speed, 0};
        Steps(240);
        const engine::Vector3 euler = model->localEulerAngles();
        EXPECT_NEAR(euler.x, c.tilt, 0.5f);
        EXPECT_FALSE(std::isnan(euler.x));
        body->BodyState = PlayerState::Idle;
        body->Velocity = {};
        Steps(1);
        EXPECT_EQ(model->localRotation(), engine::Quaternion::identity()) << "leaving the drop stands the body up";
    }
}

TEST_F(BodyTest, TheReloadAnimationIsStretchedToTheWeaponsReloadTime) {
    kx_GunManager* guns = hub->gunManager.get();
    ASSERT_FALSE(guns->AllGuns.empty());
    kx_Gun* local = guns->AllGuns.front().get();
    local->extraReloadTime = 2.5f - local->Info().ReloadTime;
    ASSERT_FLOAT_EQ(local->GetReloadTime(), 2.5f);
    engine::GameObject* model = engine::GameObject::Create("Third-person gun");
    model->transform()->SetParent(animator->transform(), false);
    auto* gun = model->AddComponent<kx_NetworkGun>();
    gun->LocalGun = local;
    body->SetNetworkGun(local->WeaponType(), gun);
    EXPECT_EQ(animator->GetInteger("GunType"), static_cast<int>(local->WeaponType()));

    // The body's reload state raises the reload event itself.
    Steps(30);  // the equip animation is over
    body->FPState = PlayerFPState::Reloading;
    Steps(10);
    const engine::AnimatorStateInfo reload = animator->GetCurrentAnimatorStateInfo(1);
    ASSERT_TRUE(reload.IsName("Reload"));
    ASSERT_FLOAT_EQ(reload.length, 2.0f);
    EXPECT_FLOAT_EQ(body->reloadSpeed, 0.8f);
    EXPECT_FLOAT_EQ(animator->GetFloat("ReloadSpeed"), 0.8f);

    // Another animator's reload state changes nothing here.
    engine::Animator* other = engine::GameObject::Create("Other")->AddComponent<engine::Animator>();
    body->OnTPReload(false, other, reload);
    EXPECT_FLOAT_EQ(animator->GetFloat("ReloadSpeed"), 0.8f);

    body->FPState = PlayerFPState::Idle;
    Steps(20);
    EXPECT_FALSE(InState(*animator, 1, "Reload"));
    EXPECT_FLOAT_EQ(animator->GetFloat("ReloadSpeed"), 1.0f) << "leaving the state restores the speed";

    // A weapon without a first-person counterpart reloads at the normal speed.
    body->OnTPReload(true, animator, reload);
    gun->LocalGun = nullptr;
    body->SetNetworkGun(GunType::Machinegun, gun);
    EXPECT_FLOAT_EQ(body->reloadSpeed, 1.0f);
}

TEST_F(BodyTest, AWeaponChangeDropsTheHandsForAThirdOfASecond) {
    ASSERT_TRUE(ik->ControlArmsWithIK);
    body->SetNetworkGun(GunType::Machinegun, nullptr);
    EXPECT_FALSE(ik->ControlArmsWithIK);
    Steps(12);  // 0.2 s: a second change restarts the wait
    body->SetNetworkGun(GunType::Pistol, nullptr);
    Steps(15);  // 0.45 s after the first change, 0.25 s after the second
    EXPECT_FALSE(ik->ControlArmsWithIK);
    Steps(5);
    EXPECT_TRUE(ik->ControlArmsWithIK);
    EXPECT_EQ(body->GetCurretWeaponType(), GunType::Pistol);
}

TEST_F(BodyTest, FeetArePlantedWhileStillAndReleasedWhenMoving) {
    body->IsGrounded = true;
    Steps(60);
    const engine::AnimatorIKFrame& frame = animator->GetIKFrame(0);
    const auto& left = frame.goals[static_cast<int>(AvatarIKGoal::LeftFoot)];
    const auto& right = frame.goals[static_cast<int>(AvatarIKGoal::RightFoot)];
    EXPECT_NEAR(ik->lFootIKWeight, 1.0f, 1e-3f);
    EXPECT_NEAR(ik->rFootIKWeight, 1.0f, 1e-3f);
    EXPECT_NEAR(left.positionWeight, 1.0f, 1e-3f);
    EXPECT_NEAR(right.rotationWeight, 1.0f, 1e-3f);
    EXPECT_NEAR(left.position.y, ik->TerrainOffset, 1e-3f) << "on the floor's top plus the offset";
    EXPECT_NEAR(left.position.x, ik->LeftFeed.get()->position().x, 1e-4f);
    EXPECT_GT(frame.hints[static_cast<int>(engine::AvatarIKHint::LeftKnee)].positionWeight, 0.99f);

    // Moving: the goals are released at once, the weights keep their values.
    body->Velocity = {0, 0, 3};
    Steps(2);
    EXPECT_EQ(animator->GetIKFrame(0).goals[static_cast<int>(AvatarIKGoal::LeftFoot)].positionWeight, 0.0f);
    EXPECT_NEAR(ik->lFootIKWeight, 1.0f, 1e-3f);

    // Still again over nothing: each foot fades out at 4 times the frame time.
    body->Velocity = {};
    floor->SetActive(false);
    Steps(1);
    const float before = ik->lFootIKWeight;
    Steps(1);
    EXPECT_NEAR(ik->lFootIKWeight, before * (1 - 4 * kDt), 1e-4f);
    EXPECT_NEAR(animator->GetIKFrame(0).goals[static_cast<int>(AvatarIKGoal::LeftFoot)].positionWeight,
                ik->lFootIKWeight, 1e-5f);
}

namespace {
class NetworkFootstepsTest : public BodyTest {
protected:
    void BeforePlayer() override { kx_GameData::Instance()->CalculateNetworkFootSteps = true; }
};
}  // namespace

TEST_F(NetworkFootstepsTest, TheBodyStepsWhenMovingOnTheGroundOrClimbing) {
    ASSERT_TRUE(body->useFootSteps);
    kx_Footstep* steps = body->footstep.get();
    ASSERT_NE(steps, nullptr);
    hub->firstPersonController.get()->SetEnabled(false);  // only the body steps here
    struct Case {
        PlayerState state;
        bool grounded;
        float speed;
        bool stepped;
        float volume;
    };
    const Case cases[] = {
        {PlayerState::Walking, true, 3, true, 1},
        {PlayerState::Stealth, true, 3, true, steps->stealthModeVolumeMultiplier},
        {PlayerState::Climbing, false, 2, true, 1},
        {PlayerState::Sliding, true, 6, false, -1},
        {PlayerState::Jumping, false, 5, false, -1},
        {PlayerState::Walking, true, 0.2f, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        body->BodyState = c.state;
        body->IsGrounded = c.grounded;
        body->Velocity = {0, 0, c.speed};
        steps->volumeMultiplier = -1;
        const float before = steps->lastStepTime;
        Steps(90);
        EXPECT_EQ(steps->lastStepTime != before, c.stepped);
        EXPECT_FLOAT_EQ(steps->volumeMultiplier, c.volume);
    }
}
