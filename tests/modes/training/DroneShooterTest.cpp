// The training drone: its rate (the first shot on the first frame), the
// projectiles' flight and end, the warnings of a drone that cannot fire, a
// rate of 0 or less, and that nothing it does goes over the room service.

#include <gtest/gtest.h>

#include <functional>

#include "modes/training/BulletMovement.h"
#include "modes/training/DroneShooter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Templates.h"
#include "platform/render/ParticleSystem.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using engine::Vector3;

namespace {

// One client without a room; the last test connects by itself. Drones are created inside Do, and
// the frames stepped afterwards make them fire.
class DroneShooterTest : public matchtest::MatchScenario {
protected:
    void SetUp() override {
        Start(1);
        Steps(1);
    }
    // Counts by object name, so a BulletMovement on any other object is left out. The comparison
    // adds 1 or 0.
    static int Projectiles() {
        int n = 0;
        for (auto* b : engine::FindObjectsOfType<BulletMovement>()) n += b->gameObject()->name() == "Drone Bullet(Clone)";
        return n;
    }
    // Creating the drone does not fire it. A test can still change its settings within the same
    // Do, before the first frame runs.
    static DroneShooter* Drone(const Vector3& at = Vector3::zero()) {
        engine::GameObject* go = engine::Templates::Instantiate("Training Drone", at, engine::Quaternion::identity());
        return go->GetComponent<DroneShooter>();
    }
};

// Shots are due at 0, 1, 2, 3 and 4 s. The checks read 1 after the first frame and at 0.5 s, 2 at
// about 1.05 s and 5 at about 4.05 s.
TEST_F(DroneShooterTest, WithTheDefaultsItFiresOnTheFirstFrameThenOnceASecond) {
    DroneShooter* drone = nullptr;
    Do(0, [&] {
        drone = Drone();
        EXPECT_FLOAT_EQ(drone->fireRate, 1);
        EXPECT_TRUE(drone->audioSource);
    });
    Steps(1);
    Do(0, [&] {
        EXPECT_EQ(drone->shotsFired(), 1);
        EXPECT_EQ(Projectiles(), 1);
        EXPECT_TRUE(drone->weaponVFX.get()->GetComponent<engine::ParticleSystem>()->isPlaying()) << "the muzzle effect";
    });
    Seconds(0.5f);
    EXPECT_EQ(Get<int>(0, [&] { return drone->shotsFired(); }), 1);
    Do(0, [] {
        auto* bare = engine::GameObject::Create("Bare Drone")->AddComponent<DroneShooter>();
        EXPECT_TRUE(bare->audioSource && bare->audioSource.get()->gameObject() == bare->gameObject())
            << "a drone without an audio source gets its own";
        // This drone has no bullet template. Left enabled, it would log the warning of a drone
        // that cannot fire, and the last check expects none.
        bare->SetEnabled(false);
    });
    Seconds(0.55f);
    EXPECT_EQ(Get<int>(0, [&] { return drone->shotsFired(); }), 2);
    Seconds(3);
    EXPECT_EQ(Get<int>(0, [&] { return drone->shotsFired(); }), 5);
    EXPECT_EQ(Count(0, "DroneShooter"), 0) << "no warnings";
}

// Both projectiles start at (1, 2, 3) with speed 20 and a lifetime of 5 s and differ only in
// direction. The references show their end, as they turn false once the object is destroyed.
TEST_F(DroneShooterTest, AProjectileFliesItsLifetimeThenGoesAndAZeroDirectionKeepsItInPlace) {
    engine::Ref<engine::GameObject> moving, still;
    Do(0, [&] {
        for (auto [ref, direction] : {std::pair{&moving, Vector3(0, 0, 3)}, std::pair{&still, Vector3::zero()}}) {
            engine::GameObject* go = engine::Templates::Instantiate("Drone Bullet", Vector3(1, 2, 3), engine::Quaternion::identity());
            go->AddComponent<BulletMovement>()->Initialize(direction, 20, 5);
            *ref = go;
        }
        // The direction was given with length 3; unnormalised, the projectile would fly at 60
        // instead of 20.
        EXPECT_FLOAT_EQ(moving.get()->GetComponent<BulletMovement>()->moveDirection.z, 1) << "normalised";
    });
    Seconds(4.95f);
    Do(0, [&] {
        ASSERT_TRUE(moving && still);
        // 20 a second for 4.95 s is 99. The tolerance of 1.5 allows for a few frames of about 0.33
        // each.
        EXPECT_NEAR(moving.get()->transform()->position().z - 3, 99, 1.5f);
        EXPECT_EQ(still.get()->transform()->position(), Vector3(1, 2, 3));
    });
    Seconds(0.1f);
    EXPECT_FALSE(moving) << "destroyed after its 5 s";
    EXPECT_FALSE(still);
}

TEST_F(DroneShooterTest, ADroneThatCannotFireWarnsAndMakesNothing) {
    struct Case {
        const char* what;
        std::function<void(DroneShooter&)> change;
        std::string warning;
        // At one shot a second the attempts fall at 0, 1, 2 and 3 s and each one warns, which
        // makes 4. A rate of 0 or less gives no interval to repeat at and warns once.
        int warnings;  // over 3.5 s
    };
    const Case cases[] = {
        {"no template", [](DroneShooter& d) { d.bulletTemplate = {}; }, "the bullet template or the fire point is not assigned", 4},
        {"no fire point", [](DroneShooter& d) { d.firePoint = {}; }, "the bullet template or the fire point is not assigned", 4},
        {"rate 0", [](DroneShooter& d) { d.fireRate = 0; }, "is not above 0; the drone does not fire", 1},
        {"rate -2", [](DroneShooter& d) { d.fireRate = -2; }, "is not above 0; the drone does not fire", 1},
    };
    for (const Case& c : cases) {
        // Cases share warning texts, so each one starts with an empty log.
        logs[0].clear();
        DroneShooter* drone = nullptr;
        Do(0, [&] {
            drone = Drone();
            // Changed before the drone's first frame, which would otherwise fire a shot with the
            // defaults.
            c.change(*drone);
        });
        Seconds(3.5f);
        Do(0, [&] {
            EXPECT_EQ(drone->shotsFired(), 0) << c.what;
            EXPECT_EQ(Projectiles(), 0) << c.what;
            // A drone left over would go on warning during the next case; the single step at the
            // end of the loop lets the removal happen first.
            engine::Destroy(drone->gameObject());
        });
        EXPECT_EQ(Count(0, c.warning), c.warnings) << c.what;
        Steps(1);
    }
}

TEST_F(DroneShooterTest, NothingGoesOverTheRoomService) {
    ASSERT_NO_FATAL_FAILURE(Connect(0));
    ASSERT_NO_FATAL_FAILURE(CreateRoom());
    // Lets the messages of joining go out before the count is taken.
    Steps(30);
    const auto sent = [&] { return Get<std::uint64_t>(0, [] { return Net().traffic().messagesOut; }); };
    const std::uint64_t before = sent();
    DroneShooter* drone = nullptr;
    Do(0, [&] {
        drone = Drone();
        // A high rate makes the difference plain: one message per shot would add at least 80, far
        // above the limit of 10.
        drone->fireRate = 20;
    });
    Seconds(5);
    // Without this check, a drone that did not fire would pass the traffic limit too.
    EXPECT_GE(Get<int>(0, [&] { return drone->shotsFired(); }), 80);
    // Some ninety shots; what went out meanwhile is the link's own pings, one a second of real time.
    EXPECT_LT(sent() - before, 10u);
}

}  // namespace
