// The local player's first-person legs and their shadow, on a player made
// offline from the template: the model preparation, the shadow copy with its
// upper body and weapon, the turn and slide cues from the movement
// controller's state, and one subscription per event however often the
// legs are switched on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/PlayerScenario.h"
#include "BodyFixture.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/assets/AssetService.h"
#include "platform/render/Renderer.h"
#include "player/animation/kx_PlayerLegs.h"
#include "player/animation/kx_PlayerLegsActivator.h"
#include "player/animation/kx_PlayerShadowIK.h"
#include "player/controller/kx_FirstPersonController.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"
#include "weapons/guns/kx_NetworkGun.h"

using namespace Vantor;
using playertest::BodyTest;
using playertest::PlayerScenario;

namespace {

engine::Transform* Spine(engine::Animator* a) { return a->GetBoneTransform(engine::HumanBodyBones::Spine); }

// Adds the legs and the movement controller to the body fixture. With the controller disabled, the
// state and velocity a test writes into it stay as written.
class LegsTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        legs = root->GetComponentInChildren<kx_PlayerLegs>(true);
        ASSERT_NE(legs, nullptr);
        controller = dynamic_cast<kx_FirstPersonController*>(hub->firstPersonController.get());
        // The test plays the movement controller's part.
        controller->SetEnabled(false);
        Steps(2);
    }
    // The controller's velocity: `speed` units per second along the body's
    // forward axis, while the body turns by `turnPerFrame` degrees a frame.
    void Walk(int frames, float speed, float turnPerFrame = 0) {
        // The velocity is set anew each frame because the turn changes the forward axis. A speed
        // of 0 still turns the body, which gives a turn on the spot; 1.5 degrees a frame is 90
        // degrees a second.
        for (int i = 0; i < frames; ++i) {
            controller->SetVelocity(root->transform()->forward() * speed);
            root->transform()->Rotate(engine::Vector3::up(), turnPerFrame);
            Steps(1);
        }
    }
    kx_PlayerLegs* legs = nullptr;
    kx_FirstPersonController* controller = nullptr;
};

class LegsWithoutShadowTest : public LegsTest {
protected:
    // The setting has to be in place before the player is made, since the legs build their shadow
    // from it. The shipped data is copied to the test's own directory first, so the override never
    // touches the original files.
    void BeforePlayer() override {
        auto& assets = engine.GetService<engine::AssetService>();
        const auto data = dir / "data";
        std::filesystem::copy(assets.dataDirectory(), data, std::filesystem::copy_options::recursive);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the asset service is pointed at the copy.
        std::ofstream(data / "FPLegsSettings.json") << R"({ "drawFPShadow": false })";
        assets.SetDataDirectory(data.string());
    }
};

}  // namespace

// The upper body hangs from one extra node under the spine. Scaling that node to zero collapses
// every bone below it, the head included, while the hips and legs keep their size.
TEST_F(LegsTest, TheLegsModelHasItsUpperBodyCollapsedAndTheShadowHasItBack) {
    engine::Animator* legsAnimator = legs->m_animator.get();
    engine::Transform* spine = Spine(legsAnimator);
    ASSERT_GT(spine->childCount(), 0);
    engine::Transform* upper = spine->GetChild(0);
    EXPECT_EQ(upper->gameObject()->name(), kx_PlayerLegs::kUpperBones);
    EXPECT_EQ(upper->localScale(), engine::Vector3::zero());
    EXPECT_EQ(legsAnimator->GetBoneTransform(engine::HumanBodyBones::Head)->parent(), upper);
    EXPECT_NEAR(legs->transform()->localPosition().z, -0.3f, 1e-4f);
    // Euler angles are reported from 0 to 360, so 356 is a tilt of -4 degrees.
    EXPECT_NEAR(legs->transform()->localEulerAngles().x, 356.0f, 1e-3f);
    for (auto* r : legs->GetComponentsInChildren<engine::Renderer>(true))
        EXPECT_EQ(r->shadowCastingMode, engine::ShadowCastingMode::Off);

    engine::GameObject* shadow = legs->Shadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->name(), "Player LegsShadow");
    EXPECT_EQ(shadow->transform()->parent(), legs->transform()->parent());
    EXPECT_EQ(shadow->GetComponent<kx_PlayerLegs>(), nullptr) << "the legs drive the shadow";
    EXPECT_NE(shadow->GetComponent<kx_PlayerShadowIK>(), nullptr);
    engine::Animator* shadowAnimator = legs->shadowAnimator.get();
    engine::Transform* head = shadowAnimator->GetBoneTransform(engine::HumanBodyBones::Head);
    // The head sits directly under the spine again, so the collapsing node is out of its parent
    // chain. The world scale of one confirms it: a zero scale left on any ancestor would carry
    // through to the head.
    EXPECT_EQ(head->parent(), Spine(shadowAnimator)) << "the upper body is restored";
    EXPECT_EQ(head->lossyScale(), engine::Vector3::one());
    // The two models split the work: the legs are drawn without casting, and the copy casts
    // without being drawn.
    for (auto* r : shadow->GetComponentsInChildren<engine::Renderer>(true))
        EXPECT_EQ(r->shadowCastingMode, engine::ShadowCastingMode::ShadowsOnly);
}

TEST_F(LegsTest, AWeaponChangeArmsTheShadowAndFirePlaysItsAnimation) {
    kx_GunManager* guns = hub->gunManager.get();
    kx_Gun* rifle = nullptr;
    for (auto& g : guns->AllGuns)
        if (g && g.get()->WeaponType() == GunType::Machinegun) rifle = g.get();
    ASSERT_NE(rifle, nullptr);
    // The checks that follow run without a step in between, so the legs must react to the event
    // during this call.
    kx_EventHandler::ChangeWeaponEvent(rifle->GunID);
    ASSERT_NE(legs->CurrentGun.get(), nullptr);
    EXPECT_EQ(legs->CurrentGun.get()->LocalGun.get(), rifle);
    EXPECT_TRUE(legs->CurrentGun.get()->gameObject()->activeSelf());
    EXPECT_FALSE(legs->CurrentGun.get()->AutoSetup());
    // Exactly one of several shadow weapons may be active, so a change also has to leave the
    // others hidden.
    int shown = 0;
    for (auto& g : legs->shadowWeapons) shown += g.get()->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_GT(legs->shadowWeapons.size(), 1u);
    engine::Animator* shadow = legs->shadowAnimator.get();
    EXPECT_EQ(shadow->GetInteger("GunType"), static_cast<int>(GunType::Machinegun));
    EXPECT_NE(legs->CurrentGun.get()->transform()->root(), nullptr);
    EXPECT_EQ(legs->CurrentGun.get()->LeftHandPosition.get() != nullptr, true);

    kx_EventHandler::DispatchLocalPlayerFire(rifle->GunID);
    // The fire event only reaches the animator's current state once a frame has been stepped.
    Steps(1);
    EXPECT_TRUE(shadow->GetCurrentAnimatorStateInfo(1).IsName("RifleFire"));
    // The shadow's upper state follows the weapon's, firing while aiming sent as firing.
    rifle->FPState = PlayerFPState::FireAiming;
    // The upper state is read from the gun manager's current gun, so setting the state on the
    // rifle alone is not enough.
    guns->CurrentGun = rifle;
    Steps(1);
    EXPECT_EQ(shadow->GetInteger("UpperState"), static_cast<int>(PlayerFPState::Firing));
}

// Both events are sent with a real gun's id, so the handlers get valid input and have to cope with
// the absent shadow. Any gun will do here, hence the first one.
TEST_F(LegsWithoutShadowTest, WithoutTheShadowFireAndWeaponChangesDoNothing) {
    EXPECT_EQ(legs->Shadow(), nullptr);
    EXPECT_TRUE(engine::FindObjectsOfType<kx_PlayerShadowIK>(true).empty());
    kx_GunManager* guns = hub->gunManager.get();
    kx_Gun* rifle = guns->AllGuns.front().get();
    kx_EventHandler::ChangeWeaponEvent(rifle->GunID);
    kx_EventHandler::DispatchLocalPlayerFire(rifle->GunID);
    Steps(2);
    EXPECT_EQ(legs->CurrentGun.get(), nullptr);
    EXPECT_TRUE(legs->shadowWeapons.empty());
    EXPECT_EQ(legs->m_animator.get()->GetInteger("UpperState"), 0) << "the legs have no upper body to send";
}

// Compares exactly with zero, as the turn must be held there and not merely be small. The wait is
// bracketed from both sides: 54 still frames are 0.9 s, and 12 more make 66 frames, or 1.1 s, when
// the turn may start to grow.
TEST_F(LegsTest, TheTurnStaysZeroWhileMovingAndForASecondAfter) {
    Walk(60, 3, 1.5f);  // a second of walking while turning
    EXPECT_GT(legs->VelocityMagnitude, 0.1f);
    EXPECT_EQ(legs->locomotion.TurnLerp, 0.0f);
    EXPECT_EQ(legs->shadowAnimator.get()->GetFloat("Turn"), 0.0f);
    Walk(54, 0, 1.5f);  // 0.9 s after the last step, still turning
    EXPECT_EQ(legs->locomotion.TurnLerp, 0.0f);
    Walk(12, 0, 1.5f);  // past the second
    EXPECT_GT(legs->locomotion.TurnLerp, 0.0f);
    // The animator receives the smoothed value itself, without further scaling.
    EXPECT_EQ(legs->m_animator.get()->GetFloat("Turn"), legs->locomotion.TurnLerp);
}

// The legs and the shadow have separate animators, so both are checked for the slide and for the
// return. After the slide ends, 6 frames (0.1 s) fall inside the crossfade and 14 frames (about
// 0.23 s) lie just past its end.
TEST_F(LegsTest, AfterASlideTheLegsAreBackInMoveInAFifthOfASecond) {
    controller->State = PlayerState::Sliding;
    Steps(3);
    for (engine::Animator* a : {legs->m_animator.get(), legs->shadowAnimator.get()})
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Slide"));
    controller->State = PlayerState::Idle;
    Steps(6);  // 0.1 s: crossing over
    EXPECT_TRUE(legs->m_animator.get()->IsInTransition(0));
    Steps(8);  // past 0.2 s
    for (engine::Animator* a : {legs->m_animator.get(), legs->shadowAnimator.get()}) {
        EXPECT_FALSE(a->IsInTransition(0));
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Move"));
    }
}

TEST_F(LegsTest, SwitchingTheLegsOffAndOnKeepsOneSubscriptionPerEvent) {
    // Other components may listen to the same events, so the counts are compared with a baseline
    // taken while the legs are on, not with 1.
    const std::size_t changes = kx_EventHandler::onChangeWeapon.Count();
    const std::size_t fires = kx_EventHandler::onLocalPlayerFire.Count();
    engine::GameObject* holder = engine::GameObject::Create("Legs Hider");
    holder->transform()->SetParent(root->transform(), false);
    // The holder is inactive before the activator is added, so the legs stay on until the loop
    // first switches the holder on.
    holder->SetActive(false);
    auto* activator = holder->AddComponent<kx_PlayerLegsActivator>();
    for (int i = 0; i < 3; ++i) {
        holder->SetActive(true);  // hides the legs
        EXPECT_FALSE(legs->gameObject()->activeSelf());
        // One listener fewer shows that hiding the legs really unsubscribes them; otherwise each
        // round would leave one more behind.
        EXPECT_EQ(kx_EventHandler::onChangeWeapon.Count(), changes - 1);
        holder->SetActive(false);  // shows them again
        EXPECT_TRUE(legs->gameObject()->activeSelf());
        // The legs are already on at this point, so this repeated call must not add a second
        // subscription.
        activator->SetLegsActive(true);
    }
    EXPECT_EQ(kx_EventHandler::onChangeWeapon.Count(), changes);
    EXPECT_EQ(kx_EventHandler::onLocalPlayerFire.Count(), fires);
}

// Each client looks at both players, with 1 - i naming the other one. Its own player has active
// legs and a shadow; its copy of the other has the legs component too, but inactive and with no
// shadow made.
TEST_F(PlayerScenario, OnlyTheOwnersCopyHasLegsAndAShadow) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Do(i, [i] {
            const std::string me = "p" + std::to_string(i);
            const std::string other = "p" + std::to_string(1 - i);
            auto* own = PlayerOf(me)->GetComponentInChildren<kx_PlayerLegs>(true);
            auto* copy = PlayerOf(other)->GetComponentInChildren<kx_PlayerLegs>(true);
            ASSERT_NE(own, nullptr);
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(own->gameObject()->activeInHierarchy());
            EXPECT_NE(own->Shadow(), nullptr);
            EXPECT_FALSE(copy->gameObject()->activeInHierarchy());
            EXPECT_EQ(copy->Shadow(), nullptr);
            // Switching a copy's legs on with the owner check keeps them hidden.
            copy->SetActive(true, true);
            // Checks the object's own flag, which is stricter than the hierarchy check above: an
            // inactive parent alone would satisfy that one.
            EXPECT_FALSE(copy->gameObject()->activeSelf());
        });
    }
}
