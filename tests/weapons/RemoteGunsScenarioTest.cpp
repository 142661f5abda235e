// The third-person weapons on the player bodies, seen from the other
// machines: replayed rifle shots and grenade throws, harmless remote
// bullets, the weapon's upper-body state and the grenade in the hand.

#include "WeaponsScenario.h"
#include "support/WeaponsWorld.h"

#include <limits>

#include "platform/render/ParticleSystem.h"
#include "weapons/guns/kx_AutoWeaponFire.h"
#include "weapons/projectiles/kx_Bullet.h"

using namespace Vantor;
using RemoteGunsScenarioTest = weaponstest::WeaponsScenario;

namespace {

// Each thread has its own capture. The grenade test creates it, reads it and resets it inside Do,
// so the counts it checks belong to the client whose thread runs the lambda.
thread_local std::unique_ptr<engine::LogCapture> t_log;

// The third-person weapon of that gun id on this machine's object of client `owner`.
kx_NetworkGun* RemoteGun(int owner, int gunID) {
    engine::GameObject* body = engine::GameObject::Find("p" + std::to_string(owner));
    for (auto& ref : body->GetComponent<kx_PlayerNetwork>()->NetworkGuns)
        if (kx_NetworkGun* gun = ref.get(); gun && gun->GetWeaponID() == gunID) return gun;
    return nullptr;
}

// What the shooter computed for one shot, kept so that the copies on the other machines can be
// compared with it.
struct Shot {
    engine::Vector3 hitPoint;
    engine::Vector3 inaccuracy;
};

}  // namespace

TEST_F(RemoteGunsScenarioTest, EveryBodyCarriesOneThirdPersonWeaponPerGunPairedWithIt) {
    Spawn({{0, 0, 0}, {5, 0, 0}, {-5, 0, 0}});
    Do(1, [] {
        engine::GameObject* body = engine::GameObject::Find("p0");
        auto* guns = body->GetComponent<kx_PlayerReferences>()->gunManager.get();
        const auto& remote = body->GetComponent<kx_PlayerNetwork>()->NetworkGuns;
        // The loop below pairs both lists by index, so a difference in size has to end the check
        // here.
        ASSERT_EQ(remote.size(), guns->AllGuns.size());
        for (std::size_t i = 0; i < remote.size(); ++i) {
            kx_NetworkGun* tp = remote[i].get();
            EXPECT_EQ(tp->LocalGun.get(), guns->AllGuns[i].get());
            EXPECT_TRUE(tp->MuzzleFlash);
            EXPECT_TRUE(tp->LeftHandPosition);
            EXPECT_TRUE(tp->Source);
            EXPECT_EQ(static_cast<bool>(tp->DesactiveOnOffAmmo), tp->Info().Type == GunType::Grenade) << tp->Info().Name;
        }
        // The upper-body state is the weapon type unless a custom id above 20 is set.
        kx_NetworkGun* rifle = RemoteGun(0, 0);
        // The ids 20 and 21 lie on either side of the limit: 20 still gives the weapon type, 21 is
        // used as it is. The last check keeps 21 and clears the flag, so the flag alone turns the
        // custom id off.
        rifle->useCustomPlayerAnimations = true;
        rifle->customUpperAnimationID = 20;
        EXPECT_EQ(rifle->GetUpperStateID(), static_cast<int>(GunType::Machinegun));
        rifle->customUpperAnimationID = 21;
        EXPECT_EQ(rifle->GetUpperStateID(), 21);
        rifle->useCustomPlayerAnimations = false;
        EXPECT_EQ(rifle->GetUpperStateID(), static_cast<int>(GunType::Machinegun));
    });
}

TEST_F(RemoteGunsScenarioTest, ThreeRifleShotsReplayAsThreeHarmlessBulletsFromTheThirdPersonMuzzle) {
    Spawn({{0, 0, 0}, {6, 0, 0}, {-6, 0, 0}});
    Do(0, [] { LocalGuns()->ChangeToInstant(0); });
    Steps(30);  // the stream carries the gun in hand: the copies show their rifle
    std::vector<Shot> shots;
    std::vector<std::vector<engine::Vector3>> origins(3), directions(3);
    for (int n = 0; n < 3; ++n) {
        Do(0, [&] {
            kx_Gun* rifle = LocalGuns()->AllGuns[0].get();
            rifle->GunTypeFire(true);
            // The hit point is in a static member shared by the guns, so it is copied straight
            // after the shot, before another one can replace it.
            shots.push_back({kx_Gun::bulletInstanceData.ProjectedHitPoint, rifle->BulletSettings.Inaccuracity});
        });
        // The shot has to reach the other machines before their weapons are inspected.
        Steps(2);
        for (int i = 1; i < 3; ++i)
            Do(i, [&, n] {
                kx_NetworkGun* tp = RemoteGun(0, 0);
                ASSERT_TRUE(tp->gameObject()->activeInHierarchy());
                EXPECT_EQ(engine::GameObject::Find("p0")->GetComponent<kx_PlayerNetwork>()->CurrenGun.get(), tp);
                EXPECT_EQ(tp->bulletPosition, tp->MuzzleFlash->transform()->position()) << "shot " << n;
                // The replay starts at the third-person muzzle, not at the shooter's own origin,
                // so the expected direction is rebuilt from that muzzle to the shooter's hit
                // point. Both vectors have length 1, so a distance of 0.001 allows about 2 cm of
                // error at 20 units.
                const engine::Vector3 towards = (shots[static_cast<std::size_t>(n)].hitPoint - tp->bulletPosition).normalized();
                EXPECT_NEAR(engine::Vector3::Distance(tp->bulletRotation * engine::Vector3::forward(), towards), 0, 1e-3f);
            });
        Steps(7);
    }
    ASSERT_EQ(shots.size(), 3u);
    for (int i = 1; i < 3; ++i)
        Do(i, [&] {
            std::vector<engine::Vector3> seen;
            for (auto* b : engine::FindObjectsOfType<kx_Bullet>())
                if (b->bulletData() && b->bulletData()->isNetwork) {
                    EXPECT_EQ(b->bulletData()->Damage, 0);
                    seen.push_back(b->bulletData()->Inaccuracity);
                }
            // Exactly three means that no shot was replayed twice and that the first bullet still
            // exists when the third is checked. The search below ignores order, as the object list
            // promises none.
            ASSERT_EQ(seen.size(), 3u);
            // Each bullet keeps the spread offset of its own shot.
            for (const Shot& shot : shots)
                EXPECT_NE(std::find(seen.begin(), seen.end(), shot.inaccuracy), seen.end());
        });
}

TEST_F(RemoteGunsScenarioTest, ARemoteBulletSpillsBloodOnABotButNothingOnABodyPart) {
    Spawn({{0, 0, 0}, {6, 0, 0}, {-6, 0, 0}});
    // Counts the particle systems whose name starts with "Blood Effect"; rfind with position 0 is
    // a prefix test, so a suffix on a spawned copy does not matter.
    auto blood = [&](int i) {
        return Get<int>(i, [] {
            int n = 0;
            for (auto* ps : engine::FindObjectsOfType<engine::ParticleSystem>())
                n += ps->gameObject()->name().rfind("Blood Effect", 0) == 0;
            return n;
        });
    };
    Do(1, [] {
        weaponstest::Box("Target Part", {0, 1.5f, 20}, {2, 2, 1}, "BodyPart", true);
        kx_NetworkGun* tp = RemoteGun(0, 0);
        // No weapon change was sent in this test, so the copy's rifle is switched on by hand
        // before it fires.
        tp->gameObject()->SetActive(true);
        tp->Fire({0, 1.5f, 20}, {0, 0, 1});
    });
    Steps(30);
    EXPECT_EQ(blood(1), 0);
    EXPECT_TRUE(Get<bool>(1, [] {
        return weaponstest::Recorder(engine::GameObject::Find("Target Part"))->received.empty();
    })) << "a remote bullet deals nothing";
    Do(1, [] {
        // Both boxes stand at the same place, so the first must be out of the way for the second
        // bullet to meet the bot.
        engine::GameObject::Find("Target Part")->SetActive(false);
        weaponstest::Box("Target Bot", {0, 1.5f, 20}, {2, 2, 1}, "AI");
        RemoteGun(0, 0)->Fire({0, 1.5f, 20}, {0, 0, 1});
    });
    Steps(30);
    // The count was 0 after the first bullet, so this one effect comes from the bot.
    EXPECT_EQ(blood(1), 1);
}

TEST_F(RemoteGunsScenarioTest, ARemoteGrenadeWithoutSpreadFliesStraightAndHarmlessAndABadCallIsDropped) {
    Spawn({{0, 0, 0}, {6, 0, 0}, {-6, 0, 0}});
    for (int i = 0; i < 3; ++i) Do(i, [] { t_log = std::make_unique<engine::LogCapture>(); });
    Do(0, [] { LocalGuns()->ChangeToInstant(3); });
    Steps(30);
    Do(0, [] {
        kx_Gun* grenade = LocalGuns()->AllGuns[3].get();
        ASSERT_EQ(grenade->WeaponType(), GunType::Grenade);
        // With both ranges and the current spread at zero, the throw's offset must come out as
        // exactly (0, 0, 1), which the receivers check below.
        grenade->spreadMinMax = grenade->defaultSpreadRange = engine::Vector2(0, 0);
        grenade->spread = 0;
        grenade->DelayFire = 0.1f;
        grenade->GunTypeFire(false);
    });
    // The wait has to cover the 0.1 s throw delay and the trip to the other clients, yet end while
    // the grenade still exists.
    Steps(12);
    for (int i = 1; i < 3; ++i)
        Do(i, [] {
            std::vector<kx_Projectile*> thrown = engine::FindObjectsOfType<kx_Projectile>();
            ASSERT_EQ(thrown.size(), 1u);
            EXPECT_TRUE(thrown[0]->isNetwork());
            EXPECT_EQ(thrown[0]->bulletData().Inaccuracity, engine::Vector3(0, 0, 1));
            EXPECT_EQ(thrown[0]->bulletData().Damage, 0);
        });

    // A rifle in the hand has no grenade to hide; calls with values that are not finite are dropped.
    Do(0, [] { LocalGuns()->ChangeToInstant(0); });
    Steps(30);
    Do(0, [] {
        auto* sync = kx_GameManager::Instance()->LocalPlayerReferences->playerNetwork.get();
        sync->SetActiveGrenade(false);
        const float inf = std::numeric_limits<float>::infinity();
        sync->ReplicateFire(GunType::Machinegun, {inf, 0, 0}, {0, 0, 1});
        // The position is finite and just one component of the rotation is not, so a single bad
        // number is enough to drop the call.
        sync->IsFireGrenade(0, {0, 1, 0}, engine::Quaternion{0, 0, 0, std::numeric_limits<float>::quiet_NaN()}, {});
    });
    Steps(5);
    for (int i = 1; i < 3; ++i)
        Do(i, [] {
            EXPECT_EQ(t_log->Count("Gun type is not grenade, can't desactive it: Machinegun"), 1);
            // The counts are read on clients 1 and 2, so the drop is logged where the call
            // arrives.
            EXPECT_EQ(t_log->Count("Dropped \"FireSync\""), 1);
            EXPECT_EQ(t_log->Count("Dropped \"FireGrenadeRpc\""), 1);
            EXPECT_EQ(weaponstest::RemoteBullets(), 0);
            EXPECT_EQ(engine::FindObjectsOfType<kx_Projectile>().size(), 1u) << "only the first grenade";
        });
    // The reset runs through Do as well, so that each capture is released on the thread that holds
    // it.
    for (int i = 0; i < 3; ++i) Do(i, [] { t_log.reset(); });
}

TEST_F(RemoteGunsScenarioTest, InATeamModeAutoFireNeverStartsOnATeamMateButDoesOnAnEnemy) {
    Spawn({{0, 0, 0}, {0, 0, 6}, {4, 0, 6}});
    Do(0, [] {
        // The option is set before the component is added, and the assert confirms that the
        // component stays enabled with it.
        kx_GameData::Instance()->AutoWeaponFire = true;
        auto* aid = engine::GameObject::Create("Auto Fire")->AddComponent<kx_AutoWeaponFire>();
        ASSERT_TRUE(aid->enabled());
        aid->PlayerCamera = kx_GameManager::Instance()->LocalPlayerReferences->playerCamera;
        LocalGuns()->BlockAllWeapons();  // only the test asks
    });
    // Client 0 looks at the chest of client 1's copy (a team mate), then of client 2's (an enemy).
    auto lookAt = [&](int owner) {
        Do(0, [owner] {
            engine::GameObject* body = engine::GameObject::Find("p" + std::to_string(owner));
            engine::Transform* spine = nullptr;
            for (engine::Transform* t : body->GetComponentsInChildren<engine::Transform>(true))
                if (t->gameObject()->name() == "Spine") spine = t;
            engine::Transform* eye = kx_GameManager::Instance()->LocalPlayerReferences->playerCamera->transform();
            eye->SetRotation(engine::Quaternion::LookRotation(spine->position() - eye->position()));
            // The new rotation is passed to physics at once, so queries made afterwards see the
            // scene as it now stands.
            engine::Physics::SyncTransforms();
        });
    };
    // Steps the world and asks the aid once per frame, then returns the wait time it has gathered.
    auto restFor = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            harness->Step(1.0f / 60.0f);
            Do(0, [] { kx_AutoWeaponFire::Instance()->Fire(); });
        }
        return Get<float>(0, [] { return kx_AutoWeaponFire::Instance()->waitTime; });
    };
    lookAt(1);
    EXPECT_EQ(restFor(30), 0) << "a team mate never starts the bar";
    EXPECT_FALSE(Get<bool>(0, [] { return kx_AutoWeaponFire::Instance()->HitSome; }));
    lookAt(2);
    // The bar was still at 0, so 30 frames of 1/60 s fill it to 0.5 s. The tolerance of 0.02 is a
    // little more than one frame.
    EXPECT_NEAR(restFor(30), 0.5f, 0.02f);
}

TEST_F(RemoteGunsScenarioTest, AQuickKnifeReachesAnEnemysHitBoxThroughItsCapsuleAndHurtsItEverywhere) {
    Spawn({{0, 0, 0}, {-6, 0, 0}, {0, 0, 1.2f}});
    const int full = Life(2, 2);
    int damage = 0;
    Do(0, [&] {
        kx_GunManager* guns = LocalGuns();
        damage = guns->PlayerEquip[3]->Info().Damage;
        engine::Transform* eye = kx_GameManager::Instance()->LocalPlayerReferences->playerCamera->transform();
        // Aims at a point 1.3 up on client 2, who stands 1.2 units ahead.
        eye->SetRotation(engine::Quaternion::LookRotation(engine::Vector3(0, 1.3f, 1.2f) - eye->position()));
        engine::Physics::SyncTransforms();
        guns->DoQuickMelee();
        EXPECT_TRUE(guns->isFastFire);
    });
    Seconds(1);
    // All three machines must agree on the same life, lowered by one knife hit; a hit counted
    // twice would show here.
    EXPECT_EQ(LifeEverywhere(2), std::vector<int>(3, full - damage));
    // After the second has passed, the quick attack must have given the hand back to slot 0.
    EXPECT_EQ(Get<int>(0, [] { return LocalGuns()->currentWeaponIndex; }), 0);
}
