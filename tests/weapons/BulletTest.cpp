// Pooled bullets in flight on one client with real physics: their 5-second
// end per activation, straight and dropping flight, what each tag does, the
// shooter's own layer, and the record each bullet keeps.

#include "support/WeaponsWorld.h"

#include "foundation/pool/kx_ObjectPoolingBase.h"
#include "weapons/projectiles/IShotReactive.h"

using namespace Vantor;
using weaponstest::Box;
using weaponstest::Recorder;
using weaponstest::WeaponsWorld;

namespace {

// The fixture takes bullets from the object pool and lets real physics carry them through a world
// with a few boxes. A test builds a BulletData with Shot, changes the fields it cares about, hands
// it to Launch and then lets time pass. What happened is read in two places: whether the bullet's
// object is still active, and which damage records the struck box received. Waits are worked out
// from speed and distance, so changing a default in Shot shifts the timing of several tests.
class BulletTest : public WeaponsWorld {
protected:
    // A bullet from the pool at the position, flying along the direction.
    kx_Bullet* Launch(const engine::Vector3& from, const engine::Vector3& direction, BulletData data) {
        // The rotation carries the flight direction, since nothing else passes it on.
        // InitProjectile has to follow, because it hands this activation its record.
        engine::GameObject* go =
            kx_ObjectPoolingBase::Instance()->Instantiate("bullet", from, engine::Quaternion::LookRotation(direction));
        auto* bullet = go->GetComponent<kx_Bullet>();
        bullet->InitProjectile(data);
        return bullet;
    }
    // A range of 0 means no limit by distance. The view ID of 7 is a marker that the tag test
    // looks for in the damage record.
    static BulletData Shot(float damage = 30, float range = 0, float speed = 100) {
        BulletData d;
        d.WeaponName = "Assault Rifle";
        d.Damage = damage;
        d.Range = range;
        d.Speed = speed;
        d.DropFactor = 1;
        d.Inaccuracity = engine::Vector3(0, 0, 1);
        d.ActorViewID = 7;
        return d;
    }
};

}  // namespace

TEST_F(BulletTest, ABulletWithoutRangeEndsAfterFiveSecondsOfItsOwnActivation) {
    kx_Bullet* bullet = Launch({0, 5, 0}, {0, 1, 0}, Shot());
    // The two waits bracket the five-second end: still flying at 4.9 s, gone at 5.1 s. The shot
    // goes straight up so that no surface ends it earlier.
    Seconds(4.9f);
    EXPECT_TRUE(bullet->gameObject()->activeSelf()) << "no range: not retired by distance";
    Seconds(0.2f);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());

    // Handed out again while flying, the copy lives five seconds from then on.
    bullet = Launch({0, 5, 0}, {0, 1, 0}, Shot());
    Seconds(3);
    bullet->InitProjectile(Shot());
    // This is 5.5 s after the first activation but 2.5 s after the second, so a leftover timer
    // from the first would show here. The next wait reaches 5.6 s of the second.
    Seconds(2.5f);
    EXPECT_TRUE(bullet->gameObject()->activeSelf()) << "the first activation's end must not end the second";
    Seconds(2.6f);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
}

TEST_F(BulletTest, ARangedBulletIsRetiredOnceItFlewItsRange) {
    // At 100 units a second a range of 20 is used up after 0.2 s. The checks fall at 0.1 s (10
    // units flown) and 0.3 s (30 units).
    kx_Bullet* bullet = Launch({0, 5, 0}, {0, 1, 0}, Shot(30, 20, 100));
    Seconds(0.1f);
    EXPECT_TRUE(bullet->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
}

TEST_F(BulletTest, WithoutRealisticBulletsTheFlightIsStraight) {
    for (bool realistic : {false, true}) {
        // The setting is changed before the launch, so the whole flight runs under it. In half a
        // second the dropping bullet must lose more than half a unit of height, while the straight
        // one may stray by a thousandth.
        Game().realisticBullets = realistic;
        kx_Bullet* bullet = Launch({0, 50, 0}, {1, 0, 0}, Shot(30, 0, 20));
        Seconds(0.5f);
        const float y = bullet->transform()->position().y;
        if (realistic) EXPECT_LT(y, 49.5f);
        else EXPECT_NEAR(y, 50.0f, 1e-3f);
        bullet->Disable();
    }
}

TEST_F(BulletTest, TagsDecideWhatAHitDoes) {
    struct Case {
        const char* tag;
        bool isNetwork;
        bool damaged;  // the surface's damageable received a record
        bool stops;
    };
    // Metal passes damage on from a remote copy's bullet too, whereas AI and BodyPart take it from
    // the local bullet alone. A remote bullet still stops at them.
    const Case cases[] = {
        {"Concrete", false, false, true}, {"Metal", false, true, true}, {"Metal", true, true, true},
        {"AI", false, true, true},        {"AI", true, false, true},    {"BodyPart", false, true, true},
        {"BodyPart", true, false, true},  {"IgnoreBullet", false, false, false},
    };
    float z = 5;
    for (const Case& c : cases) {
        auto* surface = Box(c.tag, {0, 20, z}, {2, 2, 0.2f}, c.tag, true);
        BulletData data = Shot(42);
        data.isNetwork = c.isNetwork;
        kx_Bullet* bullet = Launch({0, 20, z - 3}, {0, 0, 1}, data);
        // The surface is 3 units ahead, reached after 0.03 s at speed 100, so the wait leaves
        // ample time for the hit.
        Seconds(0.2f);
        const auto& got = Recorder(surface)->received;
        EXPECT_EQ(!got.empty(), c.damaged) << c.tag << (c.isNetwork ? " (remote copy)" : "");
        EXPECT_EQ(!bullet->gameObject()->activeSelf(), c.stops) << c.tag;
        // The remote Metal hit also leaves a record, but its contents are not checked here.
        if (!got.empty() && !c.isNetwork) {
            EXPECT_EQ(got[0].Damage, 42) << c.tag;
            EXPECT_EQ(got[0].ActorViewID, 7);
            // The record's Direction holds the Position of the bullet's data, not the direction of
            // flight.
            EXPECT_EQ(got[0].Direction, data.Position);
        }
        // The IgnoreBullet case leaves its bullet flying, so it is put away before the surface
        // goes.
        bullet->Disable();
        engine::DestroyImmediate(surface);
        z += 10;
    }
}

namespace {
// A level object that reacts to shots, as a tutorial target does.
class ShotCounter : public engine::Behaviour, public Vantor::IShotReactive {
public:
    // Counting calls, rather than setting a flag, lets the test notice a second reaction to one
    // shot.
    void PlayAnimation() override { ++shots; }
    int shots = 0;
};
}  // namespace

TEST_F(BulletTest, AShotReachesAnObjectThatReactsToShotsWhateverItsTag) {
    float z = 5;
    for (bool remote : {false, true}) {
        auto* target = Box("Target", {0, 20, z}, {2, 2, 0.2f}, "Wood", true);
        auto* counter = target->AddComponent<ShotCounter>();
        BulletData data = Shot(10);
        data.isNetwork = remote;
        kx_Bullet* bullet = Launch({0, 20, z - 3}, {0, 0, 1}, data);
        Seconds(0.2f);
        EXPECT_EQ(counter->shots, 1) << (remote ? "a remote copy's bullet" : "the local bullet");
        bullet->Disable();
        engine::DestroyImmediate(target);
        z += 10;
    }
}

TEST_F(BulletTest, IgnoredSurfacesLetTheBulletFlyOnToWhatLiesBehind) {
    auto* glass = Box("Glass", {0, 20, 5}, {2, 2, 0.2f}, "IgnoreBullet", true);
    auto* wall = Box("Wall", {0, 20, 10}, {2, 2, 0.2f}, "Metal", true);
    kx_Bullet* bullet = Launch({0, 20, 0}, {0, 0, 1}, Shot(25));
    // The wall, 10 units away, is reached after 0.1 s. The bullet must pass the glass without a
    // record and end at the wall.
    Seconds(0.3f);
    EXPECT_TRUE(Recorder(glass)->received.empty());
    ASSERT_EQ(Recorder(wall)->received.size(), 1u);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
}

TEST_F(BulletTest, TheLocalPlayersOwnShotsNeverHitHisLayer) {
    const int localLayer = kx_GameData::TagsAndLayerSettings()->GetLocalPlayerLayerIndex();
    auto* own = Box("Own", {0, 20, 5}, {2, 2, 0.2f}, "Metal", true, localLayer);
    BulletData mine = Shot();
    mine.IsLocalPlayer = true;
    Launch({0, 20, 0}, {0, 0, 1}, mine);
    Seconds(0.3f);
    EXPECT_TRUE(Recorder(own)->received.empty());

    // Shot leaves IsLocalPlayer alone, so this bullet differs from the first in that flag only.
    // The box had no record before, hence exactly one now.
    BulletData other = Shot();  // someone else's bullet does hit that layer
    Launch({0, 20, 0}, {0, 0, 1}, other);
    Seconds(0.3f);
    EXPECT_EQ(Recorder(own)->received.size(), 1u);
}

TEST_F(BulletTest, ABulletInFlightKeepsItsRecordWhateverTheGunFiresNext) {
    kx_Gun* pistol = Hold(1);
    auto* target = Box("Target Wall", {0, 1.6f, 60}, {20, 20, 0.5f}, "Metal", true);
    pistol->OnFire();
    const int first = pistol->Damage();
    // No time has passed since the first shot, so its bullet is still on the way. SetDamage adds
    // to the gun's damage, which is why the second record is expected at first + 50.
    pistol->SetDamage(50);
    // The gun refuses a shot within its fire rate, so the wait runs slightly past it.
    Seconds(pistol->Info().FireRate + 0.05f);
    pistol->OnFire();
    Seconds(2);
    const auto& got = Recorder(target)->received;
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Damage, first);
    EXPECT_EQ(got[1].Damage, first + 50);
}
