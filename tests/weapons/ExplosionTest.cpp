// Thrown grenades, launcher grenades and explosions on one client with real
// physics: the fuse, the first contact, the damage falloff, the line of
// sight, one record per body, and an explosion nobody initialised.

#include "content/Layers.h"
#include "platform/core/LayerMask.h"
#include "support/WeaponsWorld.h"

#include "platform/core/Templates.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/projectiles/kx_ExplosionDamage.h"
#include "weapons/projectiles/kx_GrenadeLauncherProjectile.h"
#include "weapons/projectiles/kx_Projectile.h"

using namespace Vantor;
using weaponstest::Box;
using weaponstest::Recorder;
using weaponstest::WeaponsWorld;

namespace {

class ExplosionTest : public WeaponsWorld {
protected:
    kx_ExplosionDamage* Blast(const engine::Vector3& at, float damage = 100, float radius = 10) {
        engine::GameObject* go = engine::Templates::Instantiate("Grenade Explosion", at, engine::Quaternion::identity());
        auto* e = go->GetComponent<kx_ExplosionDamage>();
        e->explosionDamage = damage;
        e->explosionRadius = radius;
        BulletData data;
        data.WeaponID = 3;
        e->InitExplosion(data, nullptr);
        return e;
    }
    // A bot body: a root named like the bot with two "AI" colliders carrying damage receivers.
    engine::GameObject* Bot(const char* name, const engine::Vector3& at) {
        auto* root = engine::GameObject::Create(name);
        root->transform()->SetPosition(at);
        for (float y : {0.5f, 1.5f}) {
            auto* part = Box("Part", at + engine::Vector3(0, y, 0), {0.5f, 0.9f, 0.5f}, "AI", true);
            part->transform()->SetParent(root->transform(), true);
        }
        engine::Physics::SyncTransforms();
        return root;
    }
    static int Records(engine::GameObject* bot) {
        int n = 0;
        for (auto* r : bot->GetComponentsInChildren<weaponstest::DamageRecorder>()) n += static_cast<int>(r->received.size());
        return n;
    }
};

}  // namespace

TEST(ExplosionFalloffTest, DamageFallsOffLinearlyToZeroAtTheRadius) {
    kx_ExplosionDamage e;
    e.explosionDamage = 100;
    e.explosionRadius = 10;
    const std::pair<float, int> cases[] = {{0, 100}, {5, 50}, {2.5f, 75}, {9.99f, 0}, {10, 0}, {12, 0}};
    for (const auto& [d, damage] : cases) EXPECT_EQ(e.FalloffDamage(d), damage) << d;
}

TEST_F(ExplosionTest, AGrenadeGoesOffOnItsFuseAndAtTheFirstTickWithoutOne) {
    for (const auto& [fuse, seconds] : {std::pair{3, 3.0f}, std::pair{0, 1.0f}}) {
        engine::GameObject* g = engine::Templates::Instantiate("Grenade Projectile", {0, 30, 0}, engine::Quaternion::identity());
        auto* p = g->GetComponent<kx_Projectile>();
        p->TimeToExploit = fuse;
        p->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
        BulletData data;
        p->InitProjectile(data);
        engine::Ref<engine::GameObject> alive(g);
        Seconds(seconds - 0.1f);
        EXPECT_TRUE(alive) << "fuse " << fuse;
        Seconds(0.2f);
        EXPECT_FALSE(alive) << "fuse " << fuse;
        EXPECT_NE(engine::GameObject::Find("Grenade Explosion(Clone)"), nullptr);
        for (auto* e : engine::FindObjectsOfType<kx_ExplosionDamage>()) engine::DestroyImmediate(e->gameObject());
    }
}

TEST_F(ExplosionTest, OneRecordPerBodyAndNothingBehindAWall) {
    engine::GameObject* open = Bot("BOT Open", {5, 0, 0});
    engine::GameObject* hidden = Bot("BOT Hidden", {-4.99f, 0, 0});
    Box("Wall", {-2.5f, 1, 0}, {0.3f, 6, 6}, "Concrete");
    Blast({0, 0.2f, 0});
    Frames(2);
    EXPECT_EQ(Records(open), 1) << "two colliders of one body: one record";
    EXPECT_EQ(Records(hidden), 0) << "both rays blocked by the wall";
    auto recorders = open->GetComponentsInChildren<weaponstest::DamageRecorder>();
    for (auto* r : recorders)
        for (const DamageData& d : r->received) {
            EXPECT_EQ(d.Cause, DamageCause::Explosion);
            EXPECT_EQ(d.From, "");
            EXPECT_EQ(d.ActorViewID, 0);
            EXPECT_EQ(d.GunID, 3);
        }
}

// Bodies' hit boxes sit on the hit-box layer, which the collider search leaves to the player pass:
// a bot's boxes (tagged "AI") are still found there, a player's are not; and a body whose root rays pass
// between its limbs is reached through a box.
TEST_F(ExplosionTest, BlastsReachBotsThroughTheirHitBoxesOnTheHitBoxLayerButNotPlayersBoxes) {
    content::layers::RegisterNames();  // as every map scene has them
    const int hitBoxLayer = engine::LayerMask::NameToLayer("Player");
    ASSERT_GE(hitBoxLayer, 0);
    auto legs = [&](const char* name, const char* tag, const engine::Vector3& at) {
        auto* root = engine::GameObject::Create(name);
        root->transform()->SetPosition(at);
        // Two legs 0.8 m apart, nothing at the root's own line.
        for (float x : {-0.4f, 0.4f}) {
            auto* leg = Box("Leg", at + engine::Vector3(x, 0.5f, 0), {0.2f, 1, 0.2f}, tag, true, hitBoxLayer);
            leg->transform()->SetParent(root->transform(), true);
        }
        engine::Physics::SyncTransforms();
        return root;
    };
    engine::GameObject* bot = legs("BOT Legs", "AI", {0, 0, 5});
    engine::GameObject* player = legs("Player Legs", "BodyPart", {0, 0, -5});
    Blast({0, 0.2f, 0});
    Frames(2);
    EXPECT_EQ(Records(bot), 1);
    EXPECT_EQ(Records(player), 0) << "players are the player pass's";
}

TEST_F(ExplosionTest, AnExplosionNobodyInitialisedWarnsAndStays) {
    engine::LogCapture log;
    engine::GameObject* go = engine::Templates::Instantiate("Grenade Explosion", {0, 1, 0}, engine::Quaternion::identity());
    engine::Ref<engine::GameObject> alive(go);
    Frames(2);
    EXPECT_TRUE(log.Contains("Explosion has not been initialized."));
    Seconds(3);
    EXPECT_TRUE(alive);

    // An initialised one is gone after half its DisappearIn.
    kx_ExplosionDamage* e = Blast({0, 1, 0});
    engine::Ref<engine::GameObject> blast(e->gameObject());
    Seconds(e->DisappearIn * 0.5f + 0.1f);
    EXPECT_FALSE(blast);
}

TEST_F(ExplosionTest, ALauncherGrenadeGoesOffOnceAtItsFirstContactWithItsRadius) {
    Box("Wall", {0, 1, 15}, {10, 10, 1}, "Concrete");
    engine::GameObject* go = engine::Templates::Instantiate("rocket", {0, 1.5f, 5}, engine::Quaternion::identity());
    auto* rocket = go->GetComponent<kx_GrenadeLauncherProjectile>();
    ASSERT_NE(rocket, nullptr);
    BulletData record;
    record.Speed = 40;
    record.ImpactForce = 6;  // the launcher's blast radius rides in this field
    record.Damage = 80;
    rocket->InitProjectile(record);
    EXPECT_FLOAT_EQ(rocket->ExplosionRadius, 6);
    EXPECT_TRUE(rocket->detecting);
    Frames(6);  // 0.1 s: 4 m on, nothing hit yet
    EXPECT_TRUE(engine::FindObjectsOfType<kx_ExplosionDamage>().empty());
    EXPECT_TRUE(go->activeSelf());

    Seconds(0.5f);
    const auto blasts = engine::FindObjectsOfType<kx_ExplosionDamage>();
    ASSERT_EQ(blasts.size(), 1u) << "one explosion, at the first contact";
    kx_ExplosionDamage* blast = blasts[0];
    EXPECT_EQ(blast->gameObject()->name(), "Rocket Explosion(Clone)");
    EXPECT_NEAR(blast->transform()->position().z, 14.5f, 0.2f) << "at the wall's face";
    EXPECT_FLOAT_EQ(blast->explosionRadius, 6);
    EXPECT_FLOAT_EQ(blast->explosionDamage, 80) << "the record's damage replaces the template's";
    ASSERT_TRUE(blast->cachedData().has_value());
    EXPECT_NEAR(blast->cachedData()->Position.z, 14.4f, 0.3f) << "the grenade's own position";
    EXPECT_FALSE(rocket->detecting);
    EXPECT_FALSE(go->activeSelf()) << "a pooled launcher grenade is put away, not destroyed";

    go->SetActive(true);  // the pool hands it out again
    EXPECT_TRUE(rocket->detecting);
}
