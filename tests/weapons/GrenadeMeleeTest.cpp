// Grenades, the knife and the quick actions on one client: what the throw
// leaves in the magazine and which gun is in hand afterwards, the knife's
// damage record, the auto-fire aid and the launcher's remote payload.

#include "support/WeaponsWorld.h"

#include <cmath>
#include <limits>

#include "foundation/events/kx_EventHandler.h"
#include "player/kx_PlayerSettings.h"
#include "platform/ui/Image.h"
#include "weapons/guns/kx_AutoWeaponFire.h"
#include "weapons/guns/kx_NetworkGun.h"
#include "weapons/projectiles/kx_GrenadeLauncherProjectile.h"
#include "weapons/projectiles/kx_Projectile.h"

using namespace Vantor;
using weaponstest::WeaponsWorld;

namespace {

constexpr int kRifleSlot = 0, kGrenadeSlot = 2, kKnifeSlot = 3;

class GrenadeMeleeTest : public WeaponsWorld {
protected:
    void SetUp() override {
        WeaponsWorld::SetUp();
        // These cases time the guns by their own delays: the weapon models are
        // not animated here (the animated timings are the weapon animation's tests).
        for (kx_WeaponAnimationBase* anim : player->GetComponentsInChildren<kx_WeaponAnimationBase>(true))
            engine::Destroy(anim);
        gm->changeWeaponStyle = kx_GunManager::ChangeWeaponStyle::CounterStrike;
        Seconds(1.1f);  // every fire rate has passed since the clock started
        kx_EventHandler::onChangeWeapon.Add(player, [this](int id) { changes.push_back(id); });
        kx_EventHandler::onLocalPlayerFire.Add(player, [this](int id) { thrown += id == 3; });
    }
    kx_Gun* Slot(int slot) { return gm->PlayerEquip[static_cast<std::size_t>(slot)].get(); }
    kx_Gun* InHand() {
        kx_Gun* found = nullptr;
        for (const auto& g : gm->AllGuns)
            if (g && g->gameObject()->activeSelf()) {
                EXPECT_EQ(found, nullptr) << "one gun in hand at most";
                found = g.get();
            }
        return found;
    }
    // Grenades released so far (a thrown one goes off after a few seconds; the count stays).
    int Thrown() const { return thrown; }
    std::vector<int> changes;
    int thrown = 0;
};

}  // namespace

TEST_F(GrenadeMeleeTest, TheLastGrenadeReloadsOneFromSpareOrHandsBackThePreviousWeapon) {
    kx_Gun* grenade = Slot(kGrenadeSlot);
    ASSERT_EQ(grenade->WeaponType(), GunType::Grenade);
    grenade->DelayFire = 0.2f;

    // With spare grenades: thrown, then one reloaded from spare; the grenade stays in hand.
    gm->ChangeCurrentWeaponTo(kGrenadeSlot);
    Frames(2);
    grenade->SetBulletsLeft(1);
    grenade->m_remainingClips = 2;
    grenade->GunTypeFire(false);
    Seconds(0.3f);
    EXPECT_EQ(Thrown(), 1);
    EXPECT_EQ(grenade->bulletsLeft(), 0);
    Seconds(grenade->ReloadTime() + 0.5f);
    EXPECT_EQ(grenade->bulletsLeft(), 1);
    EXPECT_EQ(grenade->m_remainingClips, 1);
    EXPECT_EQ(InHand(), grenade);

    // Without spare: the rifle (the slot before the grenade) comes back.
    Seconds(1.1f);
    grenade->m_remainingClips = 0;
    changes.clear();
    grenade->GunTypeFire(false);
    Seconds(0.3f);
    EXPECT_EQ(Thrown(), 2);
    EXPECT_EQ(gm->currentWeaponIndex, kRifleSlot);
    EXPECT_EQ(InHand(), Slot(kRifleSlot));
    EXPECT_EQ(changes, std::vector<int>{Slot(kRifleSlot)->GunID});
}

TEST_F(GrenadeMeleeTest, AQuickThrowTakesOneGrenadeAndPutsOneBackFromSpare) {
    kx_Gun* grenade = Slot(kGrenadeSlot);
    grenade->SetBulletsLeft(1);
    grenade->m_remainingClips = 3;
    // Without a weapon animation the throw still waits its own delay before the rifle returns.
    kx_TouchHelper::OnGrenade.Raise();
    EXPECT_TRUE(gm->isFastFire);
    EXPECT_EQ(InHand(), grenade);
    Seconds(grenade->DelayFire * 0.5f);
    EXPECT_EQ(Thrown(), 0) << "the hand has not opened yet";
    Seconds(grenade->DelayFire * 0.5f + 0.1f);
    EXPECT_EQ(Thrown(), 1);
    EXPECT_EQ(grenade->bulletsLeft(), 1);
    EXPECT_EQ(grenade->m_remainingClips, 2);
    EXPECT_FALSE(gm->isFastFire);
    EXPECT_TRUE(gm->CanSwich);
    EXPECT_EQ(gm->currentWeaponIndex, kRifleSlot);
    EXPECT_EQ(InHand(), Slot(kRifleSlot));

    // The slot in hand or an empty magazine never starts one.
    grenade->SetBulletsLeft(0);
    Seconds(1.1f);
    kx_TouchHelper::OnGrenade.Raise();
    EXPECT_FALSE(gm->isFastFire);
    EXPECT_EQ(InHand(), Slot(kRifleSlot));
}

TEST_F(GrenadeMeleeTest, AQuickKnifeStrikesAMatesBodyPartAndReturnsToTheRifle) {
    // A team mate's body part in reach: the strike still builds the record; the victim's health decides.
    engine::GameObject* mate = engine::GameObject::Create("Mate");
    mate->AddComponent<kx_PlayerSettings>()->PlayerTeam = Team::Team1;
    engine::GameObject* part = weaponstest::Box("Spine", {0, 1.6f, 1.2f}, {0.6f, 0.6f, 0.4f}, "BodyPart", true);
    part->transform()->SetParent(mate->transform(), true);
    engine::Physics::SyncTransforms();
    int fired = 0;
    kx_EventHandler::onLocalPlayerFire.Add(player, [&](int id) { fired += id == 2; });

    kx_TouchHelper::OnMelee.Raise();
    kx_Gun* knife = Slot(kKnifeSlot);
    EXPECT_EQ(InHand(), knife);
    EXPECT_TRUE(knife->alreadyKnife);
    const auto& received = weaponstest::Recorder(part)->received;
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Damage, knife->Info().Damage);
    EXPECT_EQ(received[0].GunID, knife->GunID);
    EXPECT_EQ(received[0].Cause, DamageCause::Player);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(knife->bulletsLeft(), knife->BulletsPerMagazine()) << "the knife spends nothing";

    Frames(2);
    EXPECT_EQ(gm->currentWeaponIndex, kRifleSlot);
    EXPECT_EQ(InHand(), Slot(kRifleSlot));
    EXPECT_FALSE(knife->gameObject()->activeSelf());
    EXPECT_FALSE(gm->isFastFire);
    EXPECT_EQ(changes, std::vector<int>{Slot(kRifleSlot)->GunID});
}

TEST_F(GrenadeMeleeTest, AutoFireWaitsOnAnEnemyThenFiresAndResetsOnlyAfterTheLastPull) {
    Game().AutoWeaponFire = true;
    gm->BlockAllWeapons();  // only this test asks, once a frame
    auto* aid = engine::GameObject::Create("Auto Fire")->AddComponent<kx_AutoWeaponFire>();
    aid->BarUI = engine::GameObject::Create("Bar");
    aid->BarImage = aid->BarUI->AddComponent<engine::ui::Image>();
    EXPECT_FALSE(aid->Fire()) << "no camera before the first spawn";
    aid->PlayerCamera = camera;
    // Outside a room the mode is free for all: a player of the local team is an enemy too.
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->AddComponent<kx_PlayerSettings>()->PlayerTeam = Team::Team1;
    engine::GameObject* part = weaponstest::Box("Head", {0, 1.6f, 8}, {0.5f, 0.5f, 0.5f}, "BodyPart");
    part->transform()->SetParent(other->transform(), true);
    engine::Physics::SyncTransforms();

    int calls = 0;
    bool fired = false;
    while (!fired && calls < 120) {
        Frames(1);
        fired = aid->Fire();
        if (++calls == 30) {
            EXPECT_TRUE(aid->BarUI->activeSelf());
            EXPECT_NEAR(aid->BarImage->fillAmount(), 0.5f, 0.02f);
        }
    }
    EXPECT_NEAR(calls, 61, 1) << "a second of frames rested on the enemy, then the pull";
    EXPECT_FALSE(aid->BarUI->activeSelf());
    EXPECT_TRUE(aid->Fire()) << "every frame while the enemy stays";

    // Looking away: the wait stays for 0.22 s after the last pull, then resets.
    part->transform()->SetPosition({5, 1.6f, 8});
    engine::Physics::SyncTransforms();
    Frames(6);
    EXPECT_FALSE(aid->Fire());
    EXPECT_TRUE(aid->HitSome);
    EXPECT_FLOAT_EQ(aid->waitTime, aid->WaitToFireTime);
    Seconds(0.2f);
    EXPECT_FALSE(aid->Fire());
    EXPECT_FALSE(aid->HitSome);
    EXPECT_FLOAT_EQ(aid->waitTime, 0);
    EXPECT_FLOAT_EQ(aid->BarImage->fillAmount(), 0);
}

TEST_F(GrenadeMeleeTest, WithAutoFireOnTheRifleFiresByItselfOnceTheCrosshairRests) {
    Game().AutoWeaponFire = true;
    auto* aid = engine::GameObject::Create("Auto Fire")->AddComponent<kx_AutoWeaponFire>();
    aid->PlayerCamera = camera;
    aid->WaitToFireTime = 0.5f;
    weaponstest::Box("Bot", {0, 1.6f, 10}, {1, 2, 1}, "AI");
    kx_Gun* rifle = Hold(0);
    Seconds(0.3f);
    const int before = rifle->bulletsLeft();
    Seconds(0.1f);
    EXPECT_EQ(rifle->bulletsLeft(), before) << "still waiting";
    Seconds(0.5f);
    EXPECT_LT(rifle->bulletsLeft(), before);
    EXPECT_TRUE(rifle->isFiring);
}

TEST_F(GrenadeMeleeTest, ALauncherPayloadOfWrongTypesIsDropped) {
    kx_Gun* launcherGun = gm->AllGuns[7].get();
    ASSERT_EQ(launcherGun->WeaponType(), GunType::Launcher);
    ASSERT_TRUE(launcherGun->customWeapon);
    engine::GameObject* model = engine::GameObject::Create("Remote Launcher");
    auto* tp = model->AddComponent<kx_NetworkGun>();
    tp->LocalGun = launcherGun;
    auto rockets = [] {
        int n = 0;
        for (auto* r : engine::FindObjectsOfType<kx_GrenadeLauncherProjectile>()) n += r->gameObject()->activeSelf();
        return n;
    };
    using engine::net::NetHashtable;
    const engine::Vector3 at(0, 2, 5);
    const engine::Quaternion ahead = engine::Quaternion::identity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<const char*, NetHashtable>> bad = {
        {"position as text", NetHashtable{{"position", "0,2,5"}, {"rotation", ahead}}},
        {"rotation as a vector", NetHashtable{{"position", at}, {"rotation", engine::Vector3(0, 0, 1)}}},
        {"no rotation", NetHashtable{{"position", at}}},
        {"position not finite", NetHashtable{{"position", engine::Vector3(nan, 0, 0)}, {"rotation", ahead}}},
    };
    for (const auto& [what, payload] : bad) {
        engine::LogCapture log;
        EXPECT_TRUE(tp->FireCustomLogic(payload)) << what;
        EXPECT_EQ(rockets(), 0) << what;
        EXPECT_EQ(log.Errors(), 1) << what;
    }
    EXPECT_TRUE(tp->FireCustomLogic(NetHashtable{{"position", at}, {"rotation", ahead}}));
    ASSERT_EQ(rockets(), 1);
    const BulletData& record = engine::FindObjectsOfType<kx_GrenadeLauncherProjectile>()[0]->bulletData();
    EXPECT_TRUE(record.isNetwork);
    EXPECT_EQ(record.Damage, 0);
    EXPECT_EQ(record.Speed, launcherGun->bulletSpeed);

    // Without a custom weapon component the payload is not handled.
    tp->LocalGun = gm->AllGuns[0];
    EXPECT_FALSE(tp->FireCustomLogic(NetHashtable{{"position", at}, {"rotation", ahead}}));
}
