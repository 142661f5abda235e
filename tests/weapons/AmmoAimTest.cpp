// The gun's ammunition and aiming on one client: reloads in both counting
// modes (timed and animation-driven), their length, sounds and touch bar,
// interrupted reloads, pickups, infinite ammunition, spread, zoom and aim
// events, aim-fire, and the upper-body state.

#include "support/WeaponsWorld.h"

#include <stdexcept>

#include "foundation/events/kx_EventHandler.h"
#include "match/flow/kx_GameManager.h"
#include "foundation/events/VantorLocalNotification.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace Vantor;
using weaponstest::RecordingAnimation;
using weaponstest::WeaponsWorld;

namespace {

// Every test here works on guns of the player's own set and changes their fields in place. Rifle
// rewrites the ammunition fields at each call, so rows of a case table don't inherit the magazine
// or spare count of the row before. Other fields, such as the firing and aiming flags, keep what a
// test last gave them.
class AmmoAimTest : public WeaponsWorld {
protected:
    // The rifle in hand, counting spare ammunition as asked, magazine 30.
    kx_Gun* Rifle(AmmunitionType type, int inMagazine, int spare) {
        kx_Gun* gun = Hold(0);
        gun->AmmoType = type;
        gun->bulletsPerClip = 30;
        gun->maxNumberOfClips = 10;
        gun->SetBulletsLeft(inMagazine);
        gun->m_remainingClips = spare;
        return gun;
    }
    // The first 0.2 s is the delay these tests pass to Reload, and the last 0.2 s is slack after
    // the gun's own reload length. A reload started with a longer delay, or timed by an animation,
    // needs its own wait.
    void WaitReload(kx_Gun* gun) { Seconds(0.2f + gun->ReloadTime() + 0.2f); }
};

}  // namespace

TEST(BulletDataTest, InaccuracityIsStraightWhenEitherFactorIsZero) {
    // A plain TEST has no WeaponsWorld behind it, so it keeps an engine of its own alive for its
    // duration.
    engine::Engine client{engine::EngineOptions{1, "", false}};
    // Each pair has one zero, at a different place: 0 × 7 and 3 × 0 must both give the exact
    // forward vector, with no random remainder.
    for (const auto& [base, max] : {std::pair{0.0f, 7.0f}, std::pair{3.0f, 0.0f}}) {
        BulletData data;
        // The returned reference must be the object itself and not a copy, so that calls can be
        // chained.
        BulletData& same = data.SetInaccuracity(base, max);
        EXPECT_EQ(&same, &data);
        EXPECT_EQ(data.Inaccuracity, engine::Vector3(0, 0, 1)) << base << " " << max;
    }
    BulletData data;
    // The offset is random, so the test checks bounds over many draws: base 2 × max 3 = 6 to
    // either side. The forward part must stay exactly 1.
    for (int i = 0; i < 50; ++i) {
        data.SetInaccuracity(2, 3);
        EXPECT_LE(std::abs(data.Inaccuracity.x), 6.0f);
        EXPECT_LE(std::abs(data.Inaccuracity.y), 6.0f);
        EXPECT_EQ(data.Inaccuracity.z, 1.0f);
    }
}

// In Bullets mode a reload moves single rounds: 12 in the magazine lack 18, the spare holds 10, so
// the result is 22 and 0. In Clips mode any top-up costs a whole magazine: 29 rounds with 3 spare
// become 30 with 2, although one round was missing.
TEST_F(AmmoAimTest, TimedReloadsCountSpareInTheirModesUnit) {
    struct Case {
        AmmunitionType type;
        int magazine, spare;
        int magazineAfter, spareAfter;
    };
    const Case cases[] = {
        {AmmunitionType::Bullets, 12, 10, 22, 0},
        {AmmunitionType::Bullets, 0, 100, 30, 70},
        {AmmunitionType::Clips, 29, 3, 30, 2},
        {AmmunitionType::Clips, 0, 1, 30, 0},
    };
    for (const Case& c : cases) {
        kx_Gun* gun = Rifle(c.type, c.magazine, c.spare);
        ASSERT_TRUE(gun->CanReload());
        gun->Reload(0.2f);
        // No frame has been stepped since Reload, so the gun must be blocked by the call itself
        // and not once the 0.2 s delay is over.
        EXPECT_FALSE(gun->m_canFire);
        WaitReload(gun);
        EXPECT_EQ(gun->bulletsLeft(), c.magazineAfter);
        EXPECT_EQ(gun->RemainingClips(), c.spareAfter);
        EXPECT_FALSE(gun->isReloading);
        EXPECT_TRUE(gun->m_canFire);
    }
    // Nothing to reload with: the routine waits and gives the gun back.
    kx_Gun* gun = Rifle(AmmunitionType::Bullets, 0, 0);
    EXPECT_FALSE(gun->CanReload());
    // Reload is called although CanReload has just refused. What matters is that firing is allowed
    // again afterwards, otherwise an empty gun would stay locked.
    gun->Reload(0.2f);
    WaitReload(gun);
    EXPECT_EQ(gun->bulletsLeft(), 0);
    EXPECT_TRUE(gun->m_canFire);
}

// For a gun that loads bullet by bullet, the gun works out how many rounds to load and the
// animation reports them back one at a time. Both halves are checked: the number handed over, and
// the spare charged when the reload finishes.
TEST_F(AmmoAimTest, OneBulletReloadsAskTheAnimationForTheMissingBullets) {
    auto* anim = gm->AllGuns[4]->gameObject()->AddComponent<RecordingAnimation>();
    kx_Gun* shotgun = Hold(4);
    ASSERT_EQ(shotgun->reloadPer, kx_Gun::ReloadPer::Bullet);
    shotgun->bulletsPerClip = 8;
    struct Case {
        AmmunitionType type;
        int spare;
        int asked;
    };
    // Clips: one spare magazine pays for every missing bullet.
    const Case cases[] = {{AmmunitionType::Clips, 2, 7}, {AmmunitionType::Bullets, 2, 2}, {AmmunitionType::Bullets, 20, 7}};
    // The magazine holds 1 of 8, so 7 are missing. Bullets mode asks for the smaller of missing
    // and spare: 2 with 2 spare, 7 with 20 spare.
    for (const Case& c : cases) {
        anim->reloads.clear();
        shotgun->AmmoType = c.type;
        shotgun->SetBulletsLeft(1);
        shotgun->m_remainingClips = c.spare;
        shotgun->Reload(0.2f);
        // Long enough to pass the 0.2 s delay, so the animation has been asked by now.
        Seconds(0.3f);
        ASSERT_EQ(anim->reloads.size(), 1u);
        EXPECT_EQ(anim->reloads[0], std::vector<int>{c.asked});
        EXPECT_TRUE(HasFlag(anim->reloadFlags[0], AnimationFlags::SplitReload));
        // The test plays the animation's part: one AddBullet for each round asked for, then
        // FinishReload to close the reload.
        for (int i = 0; i < c.asked; ++i) shotgun->AddBullet(1);
        shotgun->FinishReload();
        EXPECT_EQ(shotgun->bulletsLeft(), 1 + c.asked);
        // Clips mode pays one magazine for all seven rounds, 2 to 1. Bullets mode pays per round,
        // so 20 becomes 13 and 2 becomes 0.
        EXPECT_EQ(shotgun->RemainingClips(), c.type == AmmunitionType::Clips ? c.spare - 1 : c.spare - c.asked);
    }
}

TEST_F(AmmoAimTest, HolsteringMidReloadResumesTheReloadAfterTheNextDraw) {
    kx_Gun* rifle = Rifle(AmmunitionType::Bullets, 5, 60);
    rifle->Reload(0.2f);
    // Past the 0.2 s delay but before the reload is complete, which the assertion below confirms.
    // The gun must be put away in this window for the test to mean anything.
    Seconds(0.5f);
    ASSERT_TRUE(rifle->isReloading);
    gm->ChangeToInstant(1);  // the rifle is put away
    Frames(1);
    // Two flags part ways here: inReloadMode remembers that a reload is owed, while isReloading
    // says one is running. The unfinished reload has added no rounds.
    EXPECT_TRUE(rifle->inReloadMode);
    EXPECT_FALSE(rifle->isReloading);
    EXPECT_EQ(rifle->bulletsLeft(), 5);

    gm->ChangeToInstant(0);
    Seconds(0.1f);
    EXPECT_FALSE(rifle->isReloading) << "the resumed reload waits 0.2 s";
    // Together with the 0.1 s above this makes 0.3 s since the draw, just past the delay.
    Seconds(0.2f);
    EXPECT_TRUE(rifle->isReloading);
    WaitReload(rifle);
    EXPECT_EQ(rifle->bulletsLeft(), 30);
    // 25 rounds were missing and are charged once, 60 - 25 = 35, so the interrupted attempt cost
    // nothing.
    EXPECT_EQ(rifle->RemainingClips(), 35);
}

TEST_F(AmmoAimTest, PickupsAnswerWhetherTheyAddedAnything) {
    std::vector<std::string> notices;
    kx_EventHandler::onLocalNotification.Add(player, [&](const VantorLocalNotification& n) { notices.push_back(n.Message); });
    kx_Gun* rifle = Rifle(AmmunitionType::Bullets, 30, 290);
    rifle->maxNumberOfClips = 10;  // cap 300
    // 45 rounds are offered but only 10 fit under the cap of 300. A partial pickup still counts as
    // taken, and the notice names the 10 added, not the 45 offered.
    EXPECT_TRUE(kx_EventHandler::OnAmmo(45, 0, rifle->GunID));
    EXPECT_EQ(rifle->RemainingClips(), 300);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "+10 Assault Rifle Bullets");
    EXPECT_FALSE(kx_EventHandler::OnAmmo(45, 0, rifle->GunID)) << "full: the box stays";

    // Emptying the spare makes room, so the refusal that follows can come only from the weapon id
    // and not from a full reserve.
    rifle->m_remainingClips = 0;
    EXPECT_FALSE(kx_EventHandler::OnAmmo(45, 0, rifle->GunID + 1)) << "another weapon's ammunition";
    EXPECT_TRUE(kx_EventHandler::OnAmmo(45, 0, -1)) << "any weapon's ammunition";
    EXPECT_EQ(rifle->RemainingClips(), 45);

    rifle->AmmoType = AmmunitionType::Clips;
    rifle->m_remainingClips = 2;
    EXPECT_FALSE(kx_EventHandler::OnAmmo(29, 0, -1)) << "less than a magazine adds nothing in Clips mode";
    EXPECT_EQ(rifle->RemainingClips(), 2);
    // 95 rounds hold three whole magazines of 30, so 2 becomes 5 and the 5 left over are dropped.
    EXPECT_TRUE(kx_EventHandler::OnAmmo(95, 0, -1));
    EXPECT_EQ(rifle->RemainingClips(), 5);

    kx_Gun* knife = Hold(2);
    // The id -1 fits any weapon, so the refusal comes from the knife itself.
    EXPECT_FALSE(knife->OnPickUpAmmo(45, 1, -1));
}

TEST_F(AmmoAimTest, InfiniteAmmunitionSetsTheStartValueHoweverOftenItRuns) {
    for (AmmunitionType type : {AmmunitionType::Bullets, AmmunitionType::Clips}) {
        kx_Gun* rifle = Rifle(type, 3, 1);
        // The start value is in the mode's own unit: 4 magazines × 30 = 120 rounds in Bullets
        // mode, plain 4 in Clips mode.
        rifle->numberOfClips = 4;
        rifle->SetInifinityAmmo(true);
        const int once = rifle->RemainingClips();
        // Repeated calls would pile up if the method added to the spare instead of setting it.
        for (int i = 0; i < 40; ++i) rifle->SetInifinityAmmo(true);
        EXPECT_EQ(rifle->RemainingClips(), once);
        EXPECT_EQ(once, type == AmmunitionType::Bullets ? 120 : 4);
        // Switching it on also fills the magazine, which held 3.
        EXPECT_EQ(rifle->bulletsLeft(), 30);
        rifle->SetBulletsLeft(0);
        rifle->Reload(0.2f);
        WaitReload(rifle);
        EXPECT_EQ(rifle->bulletsLeft(), 30);
        EXPECT_EQ(rifle->RemainingClips(), once) << "reloads take no spare";
    }
}

TEST_F(AmmoAimTest, CompactClipsAreWholeMagazinesOfSpare) {
    EXPECT_EQ(kx_Gun::GetCompactClips(95, 30), 3);
    EXPECT_EQ(kx_Gun::GetCompactClips(29, 30), 0);
    // A magazine size of zero must give zero instead of a division by zero.
    EXPECT_EQ(kx_Gun::GetCompactClips(95, 0), 0);
}

// The update methods are called directly, so one call stands for one frame and no time passes
// between them.
TEST_F(AmmoAimTest, SpreadGrowsPerFrameWithinTheAimAndCrouchBounds) {
    kx_Gun* rifle = Rifle(AmmunitionType::Bullets, 30, 0);
    rifle->isFiring = false;
    rifle->SpreadUpdate();
    EXPECT_FLOAT_EQ(rifle->spread, 1);
    rifle->isFiring = true;
    // Each firing update adds 0.2, so ten of them take the spread from 1 to the upper bound: 1 +
    // 10 × 0.2 = 3.
    for (int i = 0; i < 10; ++i) rifle->SpreadUpdate();
    EXPECT_FLOAT_EQ(rifle->spread, 3);
    rifle->SpreadUpdate();
    EXPECT_FLOAT_EQ(rifle->spread, 3) << "stays at the maximum";

    rifle->isAiming = true;
    // AimUpdate has to run before SpreadUpdate, since the bounds must be those of the new aim
    // state when the spread is clamped. Aiming halves 1 to 3 into 0.5 to 1.5.
    rifle->AimUpdate();
    rifle->SpreadUpdate();
    EXPECT_EQ(rifle->spreadMinMax, engine::Vector2(0.5f, 1.5f));
    EXPECT_FLOAT_EQ(rifle->spread, 1.5f) << "clamped in the same frame";
    rifle->isAiming = false;
    // Puts the hip bounds back. The crouching checks below count on a minimum of 1, half of which
    // is 0.5.
    rifle->AimUpdate();

    controller->State = PlayerState::Crouching;
    rifle->isFiring = false;
    for (int i = 0; i < 10; ++i) rifle->SpreadUpdate();
    EXPECT_FLOAT_EQ(rifle->spread, 0.5f) << "half the minimum while crouching";
    rifle->isFiring = true;
    rifle->SpreadUpdate();
    EXPECT_FLOAT_EQ(rifle->spread, 0.6f) << "half the growth while crouching";
    controller->State = PlayerState::Idle;

    rifle->extraSpread = 1;
    // Starts far above any bound, so the result shows the clamp alone: upper bound 3 + extra 1 =
    // 4.
    rifle->spread = 10;
    rifle->SpreadUpdate();
    EXPECT_FLOAT_EQ(rifle->spread, 4) << "the extra raises the upper bound";
    for (int i = 0; i < 100; ++i) {
        // The limit is 4 × 3 = 12, with a little room for float rounding. Counting the extra in
        // the range as well would allow 4 × 4 = 16.
        rifle->FireOneShot();
        // The bullets' random range leaves the extra out: |offset| <= spread × y.
        EXPECT_LE(std::abs(rifle->BulletSettings.Inaccuracity.x), 4 * 3 + 1e-3f);
    }
}

TEST_F(AmmoAimTest, UpperBodyStateFollowsTheTable) {
    kx_Gun* rifle = Rifle(AmmunitionType::Bullets, 30, 0);
    struct Case {
        bool firing, reloading, aiming, running;
        PlayerFPState state;
    };
    // The rows give the order of precedence. Reloading beats everything, firing comes next and
    // splits on whether the gun is aimed, then aiming, then running, and Idle is what remains.
    const Case cases[] = {
        {true, true, true, true, PlayerFPState::Reloading},   {true, false, true, true, PlayerFPState::FireAiming},
        {true, false, false, true, PlayerFPState::Firing},    {false, true, true, true, PlayerFPState::Reloading},
        {false, false, true, true, PlayerFPState::Aiming},    {false, false, false, true, PlayerFPState::Running},
        {false, false, false, false, PlayerFPState::Idle},
    };
    for (const Case& c : cases) {
        rifle->isFiring = c.firing;
        rifle->isReloading = c.reloading;
        rifle->isAiming = c.aiming;
        controller->State = c.running ? PlayerState::Running : PlayerState::Idle;
        // Called without stepping a frame, so the flags set above are read exactly as the row
        // gives them.
        rifle->FPStateUpdate();
        EXPECT_EQ(rifle->FPState, c.state);
        EXPECT_EQ(sync->FPState, c.state) << "sent to the others";
    }
    rifle->isReloading = false;
}

namespace {

// A weapon animation that cannot tell a reload's length when asked to fail.
class UnsureAnimation : public RecordingAnimation {
public:
    float GetAnimationDuration(WeaponAnimationType type, const std::vector<float>& data) override {
        if (fail) throw std::runtime_error("no reload clip");
        return RecordingAnimation::GetAnimationDuration(type, data);
    }
    bool fail = false;
};

std::shared_ptr<engine::AudioClip> LongClip(const char* name) { return engine::AudioClip::Create(name, 30.0f); }

// Shots are matched by the clip's pointer and not by its name, so the caller must pass the very
// clip the gun was given.
int Plays(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip) {
    int n = 0;
    for (const auto& shot : source->oneShots())
        if (shot.clip == clip) ++n;
    return n;
}

}  // namespace

TEST_F(AmmoAimTest, ReloadLengthComesFromTheAnimationOnlyForOneBulletReloads) {
    auto* anim = gm->AllGuns[4]->gameObject()->AddComponent<UnsureAnimation>();
    kx_Gun* shotgun = Hold(4);
    shotgun->bulletsPerClip = 8;
    struct Case {
        AmmunitionType type;
        int left, spare;
        bool fail;
        float seconds;  // the animation answers half a second per bullet
    };
    // The magazine holds 3 of 8, so 5 are missing. Two spare rounds give 2 × 0.5 = 1 s, enough
    // spare gives 5 × 0.5 = 2.5 s. In the last row the animation throws, and the gun must absorb
    // that and answer its own reload time.
    const Case cases[] = {
        {AmmunitionType::Bullets, 3, 2, false, 1.0f},   // only two spare
        {AmmunitionType::Bullets, 3, 20, false, 2.5f},  // five missing
        {AmmunitionType::Clips, 3, 1, false, 2.5f},     // one magazine pays for every missing bullet
        {AmmunitionType::Bullets, 3, 20, true, shotgun->ReloadTime()},
    };
    for (const Case& c : cases) {
        shotgun->AmmoType = c.type;
        shotgun->SetBulletsLeft(c.left);
        shotgun->m_remainingClips = c.spare;
        anim->fail = c.fail;
        EXPECT_FLOAT_EQ(shotgun->GetReloadTime(), c.seconds) << c.spare << (c.fail ? " failing" : "");
    }
    kx_Gun* rifle = Rifle(AmmunitionType::Bullets, 3, 90);
    gm->AllGuns[0]->gameObject()->AddComponent<RecordingAnimation>();
    // This gun has an animation to ask as well, so what decides is its way of reloading and not
    // whether an animation is there.
    EXPECT_FLOAT_EQ(rifle->GetReloadTime(), rifle->ReloadTime()) << "a magazine reload takes the catalogue's time";
    // A one-bullet gun without an animation model.
    engine::Destroy(gm->AllGuns[5]->GetComponentInChildren<kx_WeaponAnimationBase>(true));
    kx_Gun* sniper = Hold(5);
    ASSERT_EQ(sniper->reloadPer, kx_Gun::ReloadPer::Bullet);
    sniper->SetBulletsLeft(0);
    EXPECT_FLOAT_EQ(sniper->GetReloadTime(), sniper->ReloadTime()) << "no animation to ask";
}

TEST_F(AmmoAimTest, ATimedReloadPlaysItsThreeSoundsAndFillsTheTouchReloadBar) {
    engine::GameObject* barObject = engine::ui::CreateUIObject("Reload Bar");
    auto* bar = barObject->AddComponent<engine::ui::Image>();
    touch->reloadFillBar = bar;
    kx_Gun* rifle = Rifle(AmmunitionType::Bullets, 10, 60);
    rifle->ReloadSound = LongClip("mag out");
    rifle->ReloadSound2 = LongClip("mag in");
    rifle->ReloadSound3 = LongClip("bolt");
    engine::AudioSource* source = rifle->Source.get();
    ASSERT_NE(source, nullptr);
    const float length = rifle->ReloadTime();
    // Keeps the three sounds at least 0.2 s apart, far more than the 0.03 s tolerance below, so
    // one can't pass for another.
    ASSERT_GT(length, 0.6f);

    rifle->Reload(0.2f);
    // -1 means not heard yet. Once a time is written it stays, so later frames can't overwrite the
    // start.
    std::vector<float> first(3, -1);  // seconds after the reload request each sound started
    float halfway = -1;
    // Steps one frame of 1/60 s at a time and runs 0.3 s past the end of the reload, so that the
    // emptied bar is seen too.
    for (int f = 1; f * (1.0f / 60) < 0.2f + length + 0.3f; ++f) {
        Frames(1);
        const float t = f / 60.0f;
        const std::shared_ptr<engine::AudioClip> clips[] = {rifle->ReloadSound, rifle->ReloadSound2, rifle->ReloadSound3};
        for (int i = 0; i < 3; ++i)
            if (first[static_cast<std::size_t>(i)] < 0 && Plays(source, clips[i]) > 0) first[static_cast<std::size_t>(i)] = t;
        // Sampled once, on the first frame at or after the middle of the reload, with the 0.2 s
        // delay counted in.
        if (halfway < 0 && t >= 0.2f + length / 2) halfway = bar->fillAmount();
    }
    EXPECT_NEAR(first[0], 0.2f, 0.03f) << "when the wait is over";
    EXPECT_NEAR(first[1], 0.2f + length / 3, 0.03f);
    EXPECT_NEAR(first[2], 0.2f + 2 * length / 3, 0.03f);
    EXPECT_NEAR(halfway, 0.5f, 0.05f) << "the bar shows the progress";
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0) << "emptied at the end";
    EXPECT_EQ(rifle->bulletsLeft(), 30);

    // A shotgun loading three shells by time clicks once per shell.
    kx_Gun* shotgun = Hold(4);
    shotgun->bulletsPerClip = 8;
    shotgun->AmmoType = AmmunitionType::Bullets;
    // 8 - 5 = 3 shells are missing and the spare covers them. With the first and last sounds left
    // null, the count below is of shell clicks alone.
    shotgun->SetBulletsLeft(5);
    shotgun->m_remainingClips = 10;
    shotgun->ReloadSound = nullptr;
    shotgun->ReloadSound2 = LongClip("shell");
    shotgun->ReloadSound3 = nullptr;
    shotgun->Reload(0.2f);
    Seconds(0.2f + shotgun->ReloadTime() + 0.3f);
    EXPECT_EQ(Plays(shotgun->Source.get(), shotgun->ReloadSound2), 3);

    // Sounds the animation plays itself are never played by the gun.
    shotgun->SoundReloadByAnim = true;
    shotgun->SetBulletsLeft(5);
    // The count includes the three clicks from before, so the checks below compare against this
    // number.
    const int before = Plays(shotgun->Source.get(), shotgun->ReloadSound2);
    shotgun->Reload(0.2f);
    // A direct request must stay silent as well, not just the sounds of the running reload.
    shotgun->PlayReloadAudio(1);
    Seconds(0.2f + shotgun->ReloadTime() + 0.3f);
    EXPECT_EQ(Plays(shotgun->Source.get(), shotgun->ReloadSound2), before);
    shotgun->SoundReloadByAnim = false;
    // Parts are counted from zero, so 1 is ReloadSound2. Of these two calls one is heard, hence
    // before + 1.
    shotgun->PlayReloadAudio(1);
    shotgun->PlayReloadAudio(3);  // no such part
    EXPECT_EQ(Plays(shotgun->Source.get(), shotgun->ReloadSound2), before + 1);
}

TEST_F(AmmoAimTest, AimingZoomsByTheSprintOffsetUnlessBlockedAndRaisesOneEventPerChange) {
    std::vector<bool> events;
    kx_EventHandler::onLocalAimChanged.Add(player, [&](bool aiming) { events.push_back(aiming); });
    kx_Gun* rifle = Rifle(AmmunitionType::Bullets, 30, 0);
    const float hip = hub->DefaultCameraFOV();
    // A high smoothing rate lets the view and the weapon settle within the one-second waits below.
    rifle->AimSmooth = 20;
    controller->sprintFov = 8;
    Seconds(1);
    EXPECT_NEAR(camera->fieldOfView, hip + 8, 0.05f) << "the sprint offset widens the view";

    touch->isAim = true;
    Seconds(1);
    // The sprint offset is added to the aimed view as well, not just to the hip view.
    EXPECT_NEAR(camera->fieldOfView, rifle->Zoom() + 8, 0.05f);
    EXPECT_NEAR((rifle->transform()->localPosition() - rifle->AimPosition).magnitude(), 0, 1e-3f);
    touch->isAim = false;
    Seconds(1);
    touch->isAim = true;
    Seconds(0.5f);
    EXPECT_EQ(events, (std::vector<bool>{true, false, true})) << "one event per change, none per frame";

    // Blocked zoom: the weapon still moves to the aim pose, the camera stays.
    touch->isAim = false;
    Seconds(1);
    rifle->BlockAimFoV = true;
    // Read after a second at the hip, when the view has settled. Taken earlier, it could still be
    // drifting and the exact comparison would fail.
    const float before = camera->fieldOfView;
    touch->isAim = true;
    Seconds(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, before);
    EXPECT_NEAR((rifle->transform()->localPosition() - rifle->AimPosition).magnitude(), 0, 1e-3f);
    touch->isAim = false;
}

TEST_F(AmmoAimTest, AimFireAimsOnlyWithGunsThatFireWhileHeld) {
    auto* game = engine::GameObject::Create("Game Manager")->AddComponent<kx_GameManager>();
    game->LocalPlayerReferences = hub;
    int aimButtons = 0;
    kx_TouchHelper::onMobileButton.Add(player, [&](Mobile::FPSMobileButton b) {
        if (b == Mobile::FPSMobileButton::Aim) ++aimButtons;
    });
    struct Case {
        int gun;
        bool aims;
    };
    const Case cases[] = {{0, true}, {1, false}, {4, false}, {5, false}, {6, true}, {7, true}};
    for (const Case& c : cases) {
        Hold(c.gun);
        // Cleared for each gun, so an aim left on by the previous row can't count as this one's.
        touch->isAim = false;
        const int before = aimButtons;
        touch->OnAimFireClicked(true);
        EXPECT_EQ(touch->isAim, c.aims) << gm->AllGuns[static_cast<std::size_t>(c.gun)]->Info().Name;
        // A gun that doesn't aim must raise no aim button event either. The counter runs across
        // all rows, so only the difference is compared.
        EXPECT_EQ(aimButtons - before, c.aims ? 1 : 0);
    }
    touch->isAim = false;
}
