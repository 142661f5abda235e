// The first-person weapon's feel on one client: the bob of the weapon holder
// (steps, aiming, idle, frozen), the sway's landing dip, the recoil pivot
// through real shots, the sprint pose and the fire effect's particle set.

#include "support/WeaponsWorld.h"

#include <algorithm>
#include <cmath>

#include "foundation/events/kx_EventHandler.h"
#include "platform/render/ParticleSystem.h"
#include "player/camera/kx_CameraMotionBase.h"
#include "player/controller/MouseLook.h"
#include "weapons/fx/kx_WeaponFX.h"
#include "weapons/guns/kx_Recoil.h"
#include "weapons/guns/kx_WeaponBob.h"
#include "weapons/guns/kx_WeaponMovements.h"
#include "weapons/guns/kx_WeaponSway.h"

using namespace Vantor;
using weaponstest::WeaponsWorld;

namespace {

// Keeps the camera's share of the bob.
class CameraMotionRecorder : public kx_CameraMotionBase {
    KX_BEHAVIOUR(CameraMotionRecorder)
public:
    // Overwrites the previous rotation but counts each call, so a test can tell that the bob
    // reached the camera even when the last rotation happens to be near identity.
    void AddCameraRotation(const engine::Quaternion& rotation) override {
        last = rotation;
        ++calls;
    }
    void SetActiveBreathing(bool, float) override {}
    engine::Quaternion last = engine::Quaternion::identity();
    int calls = 0;
};

// Euler angles are read back here as 0 to 360, so a small upward pitch arrives as a large number:
// 358 becomes -2, while 13 stays 13. It undoes one turn only.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

class WeaponFeelTest : public WeaponsWorld {
protected:
    // A bob on an empty holder of its own under the camera, with the given settings.
    kx_WeaponBob* AddBob(kx_WeaponBobSettings settings = {}) {
        // The recorder goes into the hub before the bob exists, so the bob has a camera to hand
        // its share to from its first frame.
        cameraMotion = player->AddComponent<CameraMotionRecorder>();
        hub->cameraMotion = cameraMotion;
        auto* go = engine::GameObject::Create("Bob Holder");
        go->transform()->SetParent(camera->transform(), false);
        // The offset is set before the bob component is added, so the holder already stands at its
        // resting place when the bob starts. It is not zero, which is why Watch measures against
        // the midpoint.
        go->transform()->SetLocalPosition({0.2f, -0.2f, 0.3f});
        auto* bob = go->AddComponent<kx_WeaponBob>();
        // The settings move into a shared const object of this bob's own, so they must be complete
        // when passed in. A test cannot alter them afterwards through its local copy.
        bob->settings = std::make_shared<const kx_WeaponBobSettings>(std::move(settings));
        hub->weaponBob = bob;
        return bob;
    }

    // Extremes of the holder's offset and roll over a stretch of frames. The minima start huge and
    // the maxima hugely negative so that the first sample replaces both; the spread means
    // something only after at least one frame.
    struct Track {
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, maxAngle = 0;
    };
    // Runs the world itself at 60 frames a second, so 3 seconds are 180 samples and a fraction of
    // a frame is dropped. Calls follow on from each other in game time, which lets a test throw
    // away one call as settling time and measure the next.
    Track Watch(kx_WeaponBob* bob, float seconds) {
        Track t;
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const engine::Vector3 p = bob->transform()->localPosition() - bob->midpoint;
            t.minX = std::min(t.minX, p.x);
            t.maxX = std::max(t.maxX, p.x);
            t.minY = std::min(t.minY, p.y);
            t.maxY = std::max(t.maxY, p.y);
            // The angle to identity is unsigned and covers rotation about any axis, so a roll to
            // either side raises the same maximum.
            t.maxAngle = std::max(t.maxAngle,
                                  engine::Quaternion::Angle(bob->transform()->localRotation(), engine::Quaternion::identity()));
        }
        return t;
    }

    kx_Recoil* AddRecoil() {
        // The component sits on the camera's own object, while the rotation it drives is on a
        // pivot that ends up between player and camera. The hub entry is how a gun's shot finds
        // it.
        auto* recoil = camera->gameObject()->AddComponent<kx_Recoil>();
        hub->recoil = recoil;
        return recoil;
    }

    // Null until AddBob runs; the component itself belongs to the player object.
    CameraMotionRecorder* cameraMotion = nullptr;
};

}  // namespace

TEST_F(WeaponFeelTest, AimingDampsTheBobAndItsRoll) {
    kx_WeaponBob* bob = AddBob();
    kx_EventHandler::DispatchLocalAimEvent(true);
    EXPECT_FLOAT_EQ(bob->Intensitity(), 0.01f);
    EXPECT_FLOAT_EQ(bob->rotationIntensity, 0.33f);
    kx_EventHandler::DispatchLocalAimEvent(false);
    EXPECT_FLOAT_EQ(bob->Intensitity(), 1);
    EXPECT_FLOAT_EQ(bob->rotationIntensity, 1);

    // Walking: the holder swings sideways and rolls; aiming, it barely moves.
    controller->State = PlayerState::Walking;
    controller->velocity = 3;
    controller->headBob = 1;
    const Track walking = Watch(bob, 3);
    EXPECT_GT(walking.maxX - walking.minX, 0.02f);
    EXPECT_GT(walking.maxAngle, 1.0f);
    EXPECT_GT(controller->footsteps, 4) << "one footstep per half period of the roll wave";
    EXPECT_GT(cameraMotion->calls, 0);

    kx_EventHandler::DispatchLocalAimEvent(true);
    Watch(bob, 1);  // settle into the aimed amplitude
    const Track aiming = Watch(bob, 3);
    // The aimed intensity is 0.01 and the bound 0.05, which leaves room for leftover blending. The
    // roll keeps 0.33 of its strength, hence the looser bound of a half below.
    EXPECT_LT(aiming.maxX - aiming.minX, (walking.maxX - walking.minX) * 0.05f);
    EXPECT_LT(aiming.maxAngle, walking.maxAngle * 0.5f);
}

TEST_F(WeaponFeelTest, StandingStillTheHolderLiftsSlightlyWithoutRolling) {
    kx_WeaponBob* bob = AddBob();
    controller->State = PlayerState::Idle;
    // The result is dropped on purpose: the move from the start pose to the idle wave would
    // otherwise widen the measured range.
    Watch(bob, 1);
    const Track idle = Watch(bob, 4);
    EXPECT_GT(idle.maxY - idle.minY, 0.0005f);
    EXPECT_LT(idle.maxY - idle.minY, 0.01f) << "a tenth of the walking oscillation";
    EXPECT_NEAR(idle.maxX - idle.minX, 0, 1e-5f);
    EXPECT_LT(idle.maxAngle, 0.01f);
    EXPECT_EQ(controller->footsteps, 0);
}

TEST_F(WeaponFeelTest, WithoutIdleBobbingSpeedTheBobFreezes) {
    kx_WeaponBobSettings frozen;
    frozen.idleBobbingSpeed = 0;
    kx_WeaponBob* bob = AddBob(frozen);
    // The player walks, so this shows that a zero idle speed stops the walking and running waves
    // too.
    controller->State = PlayerState::Walking;
    controller->velocity = 3;
    Frames(30);
    EXPECT_EQ(bob->tempWalkSpeed, 0);
    EXPECT_EQ(bob->tempRunSpeed, 0);
    EXPECT_EQ(bob->tempIdleSpeed, 0);
    const float timer = bob->timer;
    const engine::Vector3 at = bob->transform()->localPosition();
    Frames(60);
    EXPECT_EQ(bob->timer, timer);
    EXPECT_LT((bob->transform()->localPosition() - at).magnitude(), 1e-4f);
    EXPECT_EQ(controller->footsteps, 0);
}

TEST_F(WeaponFeelTest, TheWeaponStateMachineTakesTheBobOver) {
    kx_WeaponBob* bob = AddBob();
    std::vector<PlayerState> seen;
    // With the callback in place the bob reports the player state instead of swinging the holder,
    // so the state arrives here while the position stays put.
    bob->AnimatedThis([&](PlayerState s) { seen.push_back(s); }, true);
    controller->State = PlayerState::Running;
    controller->velocity = 6;
    const Track t = Watch(bob, 1);
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), PlayerState::Running);
    EXPECT_NEAR(t.maxX - t.minX, 0, 1e-5f) << "the holder rests";
    bob->Stop();
    EXPECT_FLOAT_EQ(bob->BobbingAmount, bob->settings->WalkOscillationAmount * 0.1f);
}

TEST_F(WeaponFeelTest, LandingDipsByTheImpactUpToTheFullAmount) {
    auto* go = engine::GameObject::Create("Sway");
    go->transform()->SetParent(camera->transform(), false);
    auto* sway = go->AddComponent<kx_WeaponSway>();
    sway->SliderAmount = 0;  // no random yaw
    // No per-frame return: the dip alone. The room menu refreshes the cursor state every frame, so it rests.
    menu->SetEnabled(false);
    menu->isCursorLocked = false;
    struct Case {
        float impact, pitch;
    };
    // A quarter of the largest impact (1.65 of 6.6) still gives half of the dip (6.5 of 13), so
    // the pitch is not proportional to the impact over the whole range.
    for (const Case& c : {Case{6.6f, 13}, Case{1.65f, 6.5f}, Case{0, 0}}) {
        // Nothing pulls the sway back during these cases, so each must start level or the dips
        // would add up.
        go->transform()->SetLocalRotation(engine::Quaternion::identity());
        kx_EventHandler::DispatchPlayerLandEvent(c.impact);
        Seconds(0.4f);
        EXPECT_NEAR(Signed(go->transform()->localEulerAngles().x), c.pitch, 0.05f) << c.impact;
    }
    menu->isCursorLocked = true;
    menu->SetEnabled(true);
    Seconds(3);
    EXPECT_LT(engine::Quaternion::Angle(go->transform()->localRotation(), engine::Quaternion::identity()), 0.5f)
        << "the sway pulls back to rest";

    sway->UseAimSettings();
    EXPECT_FLOAT_EQ(sway->amplitudeMultiplier, sway->aimMultiplier);
    // An amount that differs from the default, so that the reset has something to undo.
    sway->SetAmount(7);
    sway->ResetSettings();
    EXPECT_FLOAT_EQ(sway->amplitudeMultiplier, 1);
    EXPECT_FLOAT_EQ(sway->Amount(), sway->delayAmplitude);
}

TEST_F(WeaponFeelTest, RecoilKicksUpToItsMaximumAndAShotDuringTheReturnAddsToWhatIsLeft) {
    kx_Recoil* recoil = AddRecoil();
    ASSERT_EQ(camera->transform()->parent()->name(), "Recoil");
    EXPECT_EQ(camera->transform()->parent()->parent(), player->transform());
    kx_Gun* pistol = Hold(1);
    Seconds(1);
    pistol->RecoilAmount = 3;
    // Fired directly and read before any frame runs, so the pivot has not yet begun to use up the
    // kick.
    pistol->OnFire();
    EXPECT_FLOAT_EQ(recoil->Recoil, 3) << "the shot hands its kick to the recoil";
    // 3 + 3 would be 6, but the sum is cut to 5.
    recoil->SetRecoil({3, pistol->RecoilSpeed});
    EXPECT_FLOAT_EQ(recoil->Recoil, 5) << "two kicks of 3 stop at the maximum";

    // The return: the pivot still 2 degrees up; a kick of 1 makes 3.
    recoil->RecoilSpeed = 0.001f;
    recoil->m_Transform->SetLocalRotation(engine::Quaternion::Euler(-2, 0, 0));
    // With no shot being fired, this frame takes the stored recoil from the pivot's actual angle:
    // 5 drops to 2. The next kick therefore gives 2 + 1 = 3, not 5 + 1 cut to the maximum.
    Frames(1);
    EXPECT_NEAR(recoil->Recoil, 2, 0.01f);
    recoil->SetRecoil({1, 0.001f});
    EXPECT_NEAR(recoil->Recoil, 3, 0.01f);

    // Firing turns the pivot up; releasing brings it back.
    Hold(0);
    Seconds(1);
    recoil->SetRecoil({2, 20});
    touch->FireDown = true;
    Frames(20);
    // Negative pitch is upward.
    EXPECT_LT(Signed(recoil->m_Transform->localEulerAngles().x), -1);
    touch->FireDown = false;
    Seconds(3);
    EXPECT_NEAR(Signed(recoil->m_Transform->localEulerAngles().x), 0, 0.05f);
    EXPECT_NEAR(recoil->Recoil, 0, 0.05f);
}

TEST_F(WeaponFeelTest, WithoutComingBackTheKickStaysInTheAimAndTheCountersResetOnce) {
    PlayerController::MouseLook look;
    // The controller only points at this local object, so the pointer is cleared at the end of the
    // test before the object goes away.
    controller->look = &look;
    kx_Recoil* recoil = AddRecoil();
    recoil->AutomaticallyComeBack = false;
    kx_Gun* rifle = Hold(0);
    Seconds(1);
    rifle->RecoilAmount = 2;
    touch->FireDown = true;
    Seconds(1);
    // The reset happens on the change from firing to not firing, so the checks after the release
    // mean nothing unless firing was noticed first.
    ASSERT_TRUE(recoil->wasFiring);
    EXPECT_LT(look.verticalOffset, -1);
    EXPECT_NEAR(Signed(recoil->m_Transform->localEulerAngles().x), 0, 1e-3f) << "the pivot stays; the look kicks";
    touch->FireDown = false;
    Frames(2);
    EXPECT_FALSE(recoil->wasFiring);
    EXPECT_EQ(recoil->Recoil, 0);
    EXPECT_EQ(recoil->lerpRecoil, 0);
    // The temporary offset returns to zero while the target rotation keeps the angle, so the view
    // does not jump back on release.
    EXPECT_EQ(look.verticalOffset, 0);
    const float kept = Signed(look.m_CameraTargetRot.eulerAngles().x);
    EXPECT_LT(kept, -1) << "the kick became part of the aim";
    Seconds(1);
    EXPECT_FLOAT_EQ(Signed(look.m_CameraTargetRot.eulerAngles().x), kept);
    controller->look = nullptr;
}

TEST_F(WeaponFeelTest, SprintingSwingsTheModelToItsPoseAndBack) {
    kx_Gun* rifle = Hold(0);
    Seconds(1);
    auto* pose = rifle->GetComponentInChildren<kx_WeaponMovements>(true);
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->Gun.get(), rifle);
    controller->State = PlayerState::Running;
    controller->velocity = 6;
    Seconds(1);
    EXPECT_LT(engine::Quaternion::Angle(pose->transform()->localRotation(), pose->sprintRot), 1);
    EXPECT_LT((pose->transform()->localPosition() - pose->moveTo).magnitude(), 1e-3f);

    // Only the flag is set; no reload runs. Sprinting while reloading has a pose of its own.
    rifle->isReloading = true;
    Seconds(1);
    EXPECT_LT(engine::Quaternion::Angle(pose->transform()->localRotation(), pose->sprintReloadRot), 1);
    rifle->isReloading = false;

    // The velocity stays at 6, so it is the state alone that brings the model back.
    controller->State = PlayerState::Walking;
    Seconds(1);
    EXPECT_LT(engine::Quaternion::Angle(pose->transform()->localRotation(), pose->DefaultRot), 1);
    EXPECT_TRUE(pose->defaultState);
}

TEST_F(WeaponFeelTest, OnAPhoneTheLowParticleSetPlaysAndTheHighStaysHidden) {
    kx_Gun* pistol = Hold(1);
    Seconds(1);
    auto* fx = dynamic_cast<kx_WeaponFX*>(pistol->weaponFX.get());
    ASSERT_NE(fx, nullptr);
    // Empty lists would let the loops below pass without checking anything.
    ASSERT_FALSE(fx->lowFxParticles.empty());
    ASSERT_FALSE(fx->highFxParticles.empty());
    // Silenced first, so that a flash found playing at the end could only come from this shot.
    pistol->muzzleFlash->Stop();
    pistol->OnFire();
    for (const auto& p : fx->lowFxParticles) {
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_TRUE(p->isPlaying());
    }
    for (const auto& p : fx->highFxParticles) {
        EXPECT_FALSE(p->gameObject()->activeSelf());
        EXPECT_FALSE(p->isPlaying());
    }
    EXPECT_FALSE(pistol->muzzleFlash->isPlaying()) << "the effect replaces the muzzle flash";
}
