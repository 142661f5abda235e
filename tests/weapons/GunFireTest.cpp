// The gun's fire paths on one client with real physics: catch-up firing,
// single-shot and burst weapons, the sprint delay, the spawn point, the
// fire-mode switch, and the shot record each bullet keeps.

#include "support/WeaponsWorld.h"

#include "foundation/events/kx_EventHandler.h"

using namespace Vantor;
using weaponstest::WeaponsWorld;

namespace {

// The cases put one gun in hand, pull its trigger through the touch input or a direct OnFire call,
// and compare the magazine with the shots that the event handlers report. Time moves only through
// Frames and Seconds, so two calls with neither between them happen at the same instant.
// CountShots must be called before the shots it is to count, and it adds to the fixture's counters
// for the rest of the test.
class GunFireTest : public WeaponsWorld {
protected:
    int shots = 0;
    std::vector<int> shotFacts;  // the gun of each local shot fact
    void CountShots() {
        kx_EventHandler::onLocalPlayerFire.Add(player, [this](int) { ++shots; });
        // Unlike the counter above, this event carries a local flag, so shots that are not local
        // are filtered out here.
        kx_EventHandler::onShotFired.Add(player, [this](const ShotFired& shot) {
            if (shot.local) shotFacts.push_back(shot.gunID);
        });
    }
};

}  // namespace

TEST_F(GunFireTest, HeldTriggerCatchesUpFourShotsPerLongFrameButNeverPastTheMagazine) {
    kx_Gun* rifle = Hold(0);
    ASSERT_EQ(rifle->WeaponType(), GunType::Machinegun);
    rifle->MutableInfo().FireRate = 0.1f;
    rifle->SetBulletsLeft(10);
    // A reload would refill the magazine and hide the stop at zero.
    rifle->AutoReload = false;
    CountShots();
    touch->FireDown = true;
    std::vector<int> perFrame;
    for (int i = 0; i < 3; ++i) {
        const int before = shots;
        Frames(1, 0.35f);
        perFrame.push_back(shots - before);
    }
    // FireRate is the time between shots: a 0.35 s frame has room for shots at 0, 0.1, 0.2 and 0.3
    // s, which makes four. Two such frames spend 8 of the 10 rounds, leaving 2 for the third.
    EXPECT_EQ(perFrame, (std::vector<int>{4, 4, 2}));
    EXPECT_EQ(rifle->bulletsLeft(), 0);
    EXPECT_EQ(shotFacts, std::vector<int>(10, rifle->GunID)) << "one shot fact per bullet";
    touch->FireDown = false;
}

TEST_F(GunFireTest, PistolFiresOnPressesOnlyAndAtMostAtItsFireRate) {
    kx_Gun* pistol = Hold(1);
    ASSERT_EQ(pistol->WeaponType(), GunType::Pistol);
    const int full = pistol->bulletsLeft();
    touch->FireDown = true;
    Frames(30);
    EXPECT_EQ(pistol->bulletsLeft(), full) << "holding the fire button fires no pistol";
    touch->FireDown = false;

    // OnFire stands for a single press, the way a pistol is fired.
    pistol->OnFire();
    pistol->OnFire();  // same instant: the fire rate has not passed
    EXPECT_EQ(pistol->bulletsLeft(), full - 1);
    Seconds(pistol->Info().FireRate + 0.05f);
    pistol->OnFire();
    EXPECT_EQ(pistol->bulletsLeft(), full - 2);
}

TEST_F(GunFireTest, BurstFiresItsRoundsOrWhatIsLeft) {
    kx_Gun* burst = Hold(6);
    ASSERT_EQ(burst->WeaponType(), GunType::Burst);
    burst->AutoReload = false;
    const int full = burst->bulletsLeft();
    burst->OnFire();
    // One second is enough for the whole burst, whose rounds leave over time and not all within
    // OnFire.
    Seconds(1);
    EXPECT_EQ(burst->bulletsLeft(), full - 3);

    burst->SetBulletsLeft(2);
    // Registered after the first burst, so shots counts the short one alone.
    CountShots();
    burst->OnFire();
    Seconds(1);
    EXPECT_EQ(shots, 2);
    EXPECT_EQ(burst->bulletsLeft(), 0);
    // A burst cut short by an empty magazine must still clear this flag.
    EXPECT_FALSE(burst->isBursting);
}

TEST_F(GunFireTest, FirstShotOutOfASprintWaitsAndASecondPressMeanwhileDoesNothing) {
    kx_Gun* pistol = Hold(1);
    const int full = pistol->bulletsLeft();
    Seconds(1);  // a pause longer than twice the fire rate
    controller->State = PlayerState::Running;
    pistol->OnFire();
    // The press is accepted but delayed: no round is spent until the wait is over.
    EXPECT_EQ(pistol->bulletsLeft(), full);
    EXPECT_TRUE(pistol->pendingFirstShot);
    pistol->OnFire();  // during the wait
    Seconds(pistol->delayFireOnSprinting + 0.05f);
    // One round is gone, not two, so the press during the wait was dropped and not queued.
    EXPECT_EQ(pistol->bulletsLeft(), full - 1);
    EXPECT_FALSE(pistol->pendingFirstShot);
}

TEST_F(GunFireTest, MuzzleInsideAWallFiresFromTheCamera) {
    kx_Gun* rifle = Hold(0);
    const engine::Vector3 muzzle = rifle->muzzlePoint->position();
    const engine::Vector3 eye = camera->transform()->position();
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform()->SetPosition(muzzle);
    // The wall is centred on the muzzle and 0.05 thick, so the muzzle lies inside it.
    wall->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.05f});
    // GetBulletPosition is called with no frame between, so physics has to learn of the wall here.
    engine::Physics::SyncTransforms();
    const auto spawn = rifle->GetBulletPosition();
    EXPECT_EQ(spawn.Position, eye);

    // A plain Destroy would leave the wall in place until the frame ends, and the next check runs
    // within this same frame.
    engine::DestroyImmediate(wall);
    engine::Physics::SyncTransforms();
    EXPECT_EQ(rifle->GetBulletPosition().Position, rifle->muzzlePoint->position());
}

TEST_F(GunFireTest, FireTypesAndFireModeSwitchFollowTheWeaponsAllowedModes) {
    kx_Gun* rifle = Hold(0);
    struct Case {
        GunType type;
        kx_GunBase::FireType fireType;
    };
    const Case types[] = {
        {GunType::Machinegun, kx_GunBase::FireType::Auto}, {GunType::Burst, kx_GunBase::FireType::Semi},
        {GunType::Knife, kx_GunBase::FireType::Undefined}, {GunType::Pistol, kx_GunBase::FireType::Single},
        {GunType::Shotgun, kx_GunBase::FireType::Single},  {GunType::Sniper, kx_GunBase::FireType::Single},
        {GunType::Grenade, kx_GunBase::FireType::Single},  {GunType::Launcher, kx_GunBase::FireType::Single},
        {GunType::Aid, kx_GunBase::FireType::Single},
    };
    for (const Case& c : types) {
        rifle->SetWeaponType(c.type);
        EXPECT_EQ(rifle->GetFireType(), c.fireType) << static_cast<int>(c.type);
    }

    struct Switch {
        GunType from;
        bool canAuto, canSemi, canSingle;
        GunType to;
    };
    // The switch goes round from auto to semi to single and back to auto, skipping modes that the
    // gun does not allow. A pistol type with auto off passes over Machinegun and lands on Burst;
    // with auto alone allowed, the type stays put.
    const Switch switches[] = {
        {GunType::Machinegun, true, true, true, GunType::Burst},
        {GunType::Machinegun, true, false, true, GunType::Pistol},
        {GunType::Machinegun, true, false, false, GunType::Machinegun},
        {GunType::Burst, true, true, true, GunType::Pistol},
        {GunType::Burst, true, true, false, GunType::Machinegun},
        {GunType::Pistol, true, true, true, GunType::Machinegun},
        {GunType::Pistol, false, true, true, GunType::Burst},
    };
    for (const Switch& s : switches) {
        // Set anew for each row, since ChangeTypeFire in the previous row has changed it.
        rifle->SetWeaponType(s.from);
        rifle->CanAuto = s.canAuto;
        rifle->CanSemi = s.canSemi;
        rifle->CanSingle = s.canSingle;
        rifle->ChangeTypeFire();
        EXPECT_EQ(rifle->WeaponType(), s.to) << static_cast<int>(s.from);
        // The switch is written into the shared catalogue entry.
        EXPECT_EQ(Game().GetWeapon(rifle->GunID).Type, s.to);
    }
}

TEST_F(GunFireTest, ShotgunShotTakesOneShellAndSendsItsPellets) {
    kx_Gun* shotgun = Hold(4);
    ASSERT_EQ(shotgun->WeaponType(), GunType::Shotgun);
    CountShots();
    const int full = shotgun->bulletsLeft();
    const float before = shotgun->nextFireTime;
    shotgun->OnFire();
    EXPECT_EQ(shotgun->bulletsLeft(), full - 1);
    // The fire event is raised once per pellet, while the magazine loses a single shell.
    EXPECT_EQ(shots, shotgun->pelletsPerShot);
    // No frame has run since OnFire, so the pellets are all still in flight.
    EXPECT_EQ(FlyingBullets().size(), static_cast<std::size_t>(shotgun->pelletsPerShot));
    EXPECT_GT(shotgun->nextFireTime, before);
    // The next shot may be at most one FireRate after the later of the old fire time and the start
    // of this frame. At time 5 with a 0.02 s frame and an old value of 0, a rate of 0.8 allows up
    // to 4.98 + 0.8 = 5.78.
    EXPECT_LE(shotgun->nextFireTime - std::max(before, engine::Time::time() - engine::Time::deltaTime()),
              shotgun->Info().FireRate + 1e-4f);
}
