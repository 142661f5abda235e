// The bot's gun hand on Depot: spread by accuracy, magazine and reload,
// grenade launch velocities, close-range forced fire, weapon selection from
// the master, each projectile's own record, and real bullets between bots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BotBodyScenario.h"
#include "platform/physics/Physics.h"
#include "weapons/projectiles/kx_Bullet.h"

using namespace Vantor;
using engine::Vector3;
using Reason = kx_AIShooterAttackBase::FireReason;

namespace {

class WeaponTest : public bottest::BotScenario {
protected:
    // Ann (the master's bot) aims at a marker `distance` ahead; nothing else drives it.
    void Aim(float distance, bool inFront) {
        Do(0, [&] {
            auto* bot = Bot("Ann");
            bot->isGameStarted = false;
            bot->Target = Marker("target", bot->transform()->position() + Vector3{0, 1, distance});
            bot->SetCachedTargetDistance(distance);
            bot->playerInFront = inFront;
            bot->ObstacleBetweenTarget = false;
        });
    }
    // One attempt now (the next shot's time already reached); true when a round went.
    bool Attempt(Reason reason) {
        return Get<bool>(0, [&] {
            auto* weapon = WeaponOf("Ann");
            weapon->attackTime = 0;
            const int before = weapon->bullets;
            weapon->Fire(reason);
            return weapon->bullets < before;
        });
    }
    static std::vector<kx_Bullet*> FlyingBullets() {
        std::vector<kx_Bullet*> out;
        for (auto* b : engine::FindObjectsOfType<kx_Bullet>())
            if (b->bulletData()) out.push_back(b);
        return out;
    }
};

TEST(WeaponSpread, EachAccuracyScattersWithinItsBound) {
    struct Case {
        AIWeaponAccuracy accuracy;
        float bound;
    };
    for (const Case c : {Case{AIWeaponAccuracy::Pro, 6}, Case{AIWeaponAccuracy::Casual, 18},
                         Case{AIWeaponAccuracy::Novice, 50}, Case{static_cast<AIWeaponAccuracy>(7), 50}}) {
        float widest = 0;
        for (int i = 0; i < 2000; ++i) {
            const float s = kx_AIShooterAttack::AccuracySpread(c.accuracy);
            ASSERT_LE(std::abs(s), c.bound) << c.bound;
            widest = std::max(widest, std::abs(s));
        }
        EXPECT_GT(widest, c.bound * 0.9f) << c.bound;  // and it uses the whole range
    }
}

TEST(GrenadeThrow, TheHighArcLandsOnTheTargetAndOutOfReachGetsTheFixedThrow) {
    const Vector3 g{0, -9.81f, 0};
    // Within reach: following the velocity for the flight time lands on the offset.
    for (const Vector3 d : {Vector3{10, 0, 0}, Vector3{0, 2, 15}, Vector3{-6, -1, 8}}) {
        const Vector3 v = kx_AIShooterAttack::GrenadeVelocity(d, g);
        EXPECT_NEAR(v.magnitude(), 15, 0.01f);
        const float t = (d.x != 0 ? d.x / v.x : d.z / v.z);
        const Vector3 landed = v * t + g * (t * t / 2);
        EXPECT_NEAR(Vector3::Distance(landed, d), 0, 0.01f);
        EXPECT_GT(v.y, 0);
    }
    // Out of reach: 15 along the horizontal direction, 10.5 up.
    const Vector3 far = kx_AIShooterAttack::GrenadeVelocity(Vector3{60, 0, 80}, g);
    EXPECT_NEAR(far.x, 15 * 0.6f, 1e-4f);
    EXPECT_NEAR(far.y, 10.5f, 1e-4f);
    EXPECT_NEAR(far.z, 15 * 0.8f, 1e-4f);
    // Straight above and out of reach: no horizontal direction at all.
    const Vector3 up = kx_AIShooterAttack::GrenadeVelocity(Vector3{0, 100, 0}, g);
    EXPECT_NEAR(up.x, 0, 1e-6f);
    EXPECT_NEAR(up.z, 0, 1e-6f);
    EXPECT_NEAR(up.y, 10.5f, 1e-4f);
}

TEST_F(WeaponTest, ThirtyRoundsEmptyTheMagazineAndTheReloadTakesItsSounds) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Seconds(0.5f);
    ASSERT_NO_FATAL_FAILURE(Aim(8, true));
    EXPECT_EQ(Get<int>(0, [] { return WeaponOf("Ann")->bullets; }), 30);
    for (int shot = 0; shot < 30; ++shot) ASSERT_TRUE(Attempt(Reason::Forced)) << shot;
    EXPECT_FALSE(Attempt(Reason::Forced));  // the 31st waits for the reload
    EXPECT_FALSE(Get<bool>(0, [] { return WeaponOf("Ann")->canFire; }));
    EXPECT_FLOAT_EQ(Get<float>(0, [] { return WeaponOf("Ann")->ReloadDuration(); }), 0.25f + 0.5f * 2);
    Seconds(1.15f);
    EXPECT_FALSE(Get<bool>(0, [] { return WeaponOf("Ann")->canFire; }));
    Seconds(0.2f);
    EXPECT_TRUE(Get<bool>(0, [] { return WeaponOf("Ann")->canFire; }));
    EXPECT_EQ(Get<int>(0, [] { return WeaponOf("Ann")->bullets; }), 30);
    // The other machine replayed the shots without counting them.
    EXPECT_EQ(Get<int>(1, [] { return WeaponOf("Ann")->bullets; }), 30);
}

TEST_F(WeaponTest, BelowTenItFiresEvenWhenTheTargetIsNotInFront) {
    StartRoom(1);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Seconds(0.5f);
    struct Case {
        float distance;
        bool inFront;
        Reason reason;
        bool fires;
    };
    for (const Case c : {Case{8, false, Reason::Normal, true}, Case{12, false, Reason::Normal, false},
                         Case{12, true, Reason::Normal, true}, Case{12, false, Reason::OnMove, true}}) {
        ASSERT_NO_FATAL_FAILURE(Aim(c.distance, c.inFront));
        EXPECT_EQ(Attempt(c.reason), c.fires) << c.distance << " in front " << c.inFront;
    }
    // An obstacle on the line stops every shot.
    Do(0, [] { Bot("Ann")->ObstacleBetweenTarget = true; });
    EXPECT_FALSE(Attempt(Reason::Forced));
}

TEST_F(WeaponTest, AWeaponIdOutsideTheBodysWeaponsIsIgnored) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Seconds(0.5f);
    EXPECT_EQ(Get<int>(1, [] { return WeaponOf("Ann")->WeaponID; }), 0);  // the master's choice reached it
    for (std::int32_t id : {7, -1}) {
        Do(0, [&] { WeaponOf("Ann")->networkView()->RPC("SyncAIWeapon", engine::net::RpcTarget::All, id); });
        Seconds(0.3f);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Get<int>(i, [] { return WeaponOf("Ann")->WeaponID; }), 0) << id;
            EXPECT_TRUE(Get<bool>(i, [] { return WeaponOf("Ann")->Weapon.get() != nullptr; })) << id;
        }
    }
    EXPECT_EQ(Count(1, "Ignored \"SyncAIWeapon\" 7"), 1);
}

TEST_F(WeaponTest, EveryProjectileKeepsItsOwnRecord) {
    StartRoom(1);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Seconds(0.5f);
    ASSERT_NO_FATAL_FAILURE(Aim(40, true));
    ASSERT_TRUE(Attempt(Reason::Forced));
    Do(0, [] {
        auto flying = FlyingBullets();
        ASSERT_EQ(flying.size(), 1u);
        const BulletData first = *flying[0]->bulletData();
        EXPECT_EQ(first.WeaponName, "Assault Rifle");
        EXPECT_FLOAT_EQ(first.Speed, 300);
        EXPECT_FALSE(first.isNetwork);
        EXPECT_EQ(first.ActorViewID, Bot("Ann")->networkView()->viewId());
        // The next shot refills the hand's record; the flying bullet keeps its own.
        auto* weapon = WeaponOf("Ann");
        weapon->attackTime = 0;
        weapon->Fire(Reason::Forced);
        EXPECT_EQ(FlyingBullets().size(), 2u);
        EXPECT_NE(weapon->m_BulletData.Inaccuracity, first.Inaccuracity);
        EXPECT_EQ(flying[0]->bulletData()->Inaccuracity, first.Inaccuracity);
    });
}

TEST_F(WeaponTest, ABotsBulletsHurtAnEnemyBotOnEveryMachine) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    ASSERT_NO_FATAL_FAILURE(AddBot("Bob", Team::Team2, {20, 0, -19}));
    Seconds(0.5f);
    Do(0, [] {
        for (const char* name : {"Ann", "Bob"}) Bot(name)->isGameStarted = false;
        auto* ann = Bot("Ann");
        ann->Target = Bot("Bob")->AimTarget();
        ann->transform()->SetRotation(engine::Quaternion::identity());
        ann->SetCachedTargetDistance(6);
        ann->playerInFront = true;
        // A bot with pinpoint aim, so every round lands.
        auto settings = std::make_shared<kx_AIBehaviorSettings>();
        settings->weaponAccuracy = AIWeaponAccuracy::Pro;
        ann->behaviorSettings = settings;
    });
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(Attempt(Reason::Forced));
        Seconds(0.2f);
    }
    const int hurt = HealthOn(0, "Bob");
    EXPECT_LT(hurt, 100);
    EXPECT_EQ(HealthOn(1, "Bob"), hurt);
    EXPECT_EQ(HealthOn(0, "Ann"), 100);
}

}  // namespace
