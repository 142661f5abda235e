// The range's targets with the coded settings: what each takedown does to
// speed, score and health, the hide and the return, completion at the top
// speed, explosions, the motion on each axis, and the settings asset read
// anew with bad files giving the defaults.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "foundation/net/kx_Extensions.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Templates.h"
#include "platform/ui/Text.h"
#include "TrainingScenario.h"
#include "weapons/projectiles/BulletData.h"
#include "weapons/projectiles/kx_Bullet.h"
#include "weapons/projectiles/kx_ExplosionDamage.h"
#include "foundation/pool/kx_ObjectPoolingBase.h"

using namespace Vantor;
using engine::Vector3;

namespace {

class TargetControllerTest : public trainingtest::TrainingScenario {};

// One target goes through the rows in order, each building on the state the last one left. Its
// hide and return are then timed frame by frame, and a second takedown shows that it can be hit
// again.
TEST_F(TargetControllerTest, TakedownsRaiseTheSpeedAndScoreItAndDamageBeforeTheHideChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(PlayRange());
    Fixture f;
    const Vector3 start(30, 1, 30);
    // A default-built settings object, so the numbers below do not depend on the settings asset:
    // speed 2 rising by 2, health 100, and 2 s hidden.
    Do(0, [&] { f = MakeTarget(zt_TargetValue{}, start); });
    Steps(1);

    struct Row {
        const char* what;
        float damage;  // < 0: an explosion's takedown
        // Totals after the row has run, not changes made by it.
        int speed, score, takedowns;
        float health;
    };
    // 99 of the 100 health leaves 1, and one more point takes it down: the speed goes from 2 to 4,
    // the score gains 4 and the health is full again. The last two rows must leave all of that
    // alone.
    const Row rows[] = {
        {"99 damage leaves it up", 99, 2, 0, 0, 1},
        {"the 100th point takes it down: speed 4, scores 4", 1, 4, 4, 1, 100},
        {"more damage before it hides", 100, 4, 4, 1, 100},
        {"an explosion before it hides", -1, 4, 4, 1, 100},
    };
    for (const Row& r : rows) {
        Do(0, [&] {
            if (r.damage < 0) f.target->TakeDown();
            else f.target->TakeDamage(r.damage);
            EXPECT_EQ(f.target->speed(), r.speed) << r.what;
            EXPECT_EQ(Local()->GetScore(), r.score) << r.what;
            EXPECT_EQ(f.target->takedowns(), r.takedowns) << r.what;
            EXPECT_FLOAT_EQ(f.target->health(), r.health) << r.what;
        });
        // One frame per row. The takedown in the second row is therefore three frames old after
        // the last, where the frame count below starts.
        Steps(1);
    }
    // Frame by frame from the takedown (3 frames ago): hidden after 0.2 s, back at its start 2 s later.
    const auto position = [&] { return Get<Vector3>(0, [&] { return f.target->transform()->position(); }); };
    int frames = 3;
    // The exact comparison works because hiding sets the height to this very constant. The limit
    // of 60 ends the loop if the target does not hide.
    for (; frames < 60 && position().y != zt_TargetController::kHiddenHeight; ++frames) Steps(1);
    EXPECT_NEAR(frames / 60.0f, zt_TargetController::kHideDelay, 0.04f);
    EXPECT_FLOAT_EQ(position().z, start.z);
    EXPECT_FLOAT_EQ(position().x, start.x) << "hidden above its start";
    for (; frames < 400 && position().y == zt_TargetController::kHiddenHeight; ++frames) Steps(1);
    // The count runs on from the takedown, so the hide delay is part of the total. The tolerance
    // of 0.04 s is a little over two frames.
    EXPECT_NEAR(frames / 60.0f, zt_TargetController::kHideDelay + 2, 0.04f);
    // On the frame it returns it may already have moved one step: speed 4 over 1/60 s is about
    // 0.067.
    EXPECT_NEAR(Vector3::Distance(position(), start), 0, 4.0f / 60 + 1e-3f) << "back at its start, one frame's step on";
    EXPECT_FALSE(Get<bool>(0, [&] { return f.target->isTakenDown(); }));

    Do(0, [&] { f.target->TakeDamage(100); });
    Steps(5);
    Do(0, [&] {
        EXPECT_EQ(f.target->speed(), 6);
        EXPECT_EQ(Local()->GetScore(), 10) << "the second takedown scores 6";
        EXPECT_EQ(kx_Extensions::GetPlayerScore(Local()), 10) << "the same added to \"Score\"";
    });
}

// From speed 2 in steps of 2, the top speed of 150 takes (150 - 2) / 2 = 74 takedowns. Reaching it
// must score like any other takedown and also complete the target.
TEST_F(TargetControllerTest, TheSeventyFourthTakedownReachesTheTopSpeedCompletesTheTargetAndStillScores) {
    ASSERT_NO_FATAL_FAILURE(PlayRange());
    zt_TargetValue quick;  // the coded settings, with no wait while hidden to keep the run short
    quick.targetRespawnSeconds = 0;
    Fixture f;
    Do(0, [&] { f = MakeTarget(quick, {30, 1, 30}); });
    Steps(1);
    int takedowns = 0;
    // The limit of 100 ends the loop if the target does not complete, and the count check below
    // then fails.
    for (; takedowns < 100 && !Get<bool>(0, [&] { return f.target->isComplete(); }); ++takedowns) {
        Do(0, [&] { f.target->TakeDown(); });
        // Longer than the hide delay of 0.2 s, so the target is back before the next takedown. One
        // that came sooner would be ignored and the count would come out too high.
        Seconds(0.25f);
    }
    EXPECT_EQ(takedowns, 74);
    Do(0, [&] {
        EXPECT_EQ(f.target->speed(), 150);
        // 4 + 6 + ... + 150
        EXPECT_EQ(Local()->GetScore(), 74 * (4 + 150) / 2);
        EXPECT_EQ(f.range->totalTargets(), 0);
        EXPECT_FLOAT_EQ(f.target->transform()->position().y, zt_TargetController::kHiddenHeight) << "stays hidden";
        f.target->TakeDown();
        EXPECT_EQ(f.target->takedowns(), 74) << "a complete target takes nothing more";
    });
}

// The two ways to hit a target: a bullet takes off its damage, while an explosion takes the target
// down whatever its own damage.
TEST_F(TargetControllerTest, ABulletHandsItsDamageAndAGrenadesExplosionTakesATargetDownAtAnyHealth) {
    ASSERT_NO_FATAL_FAILURE(PlayRange());
    Fixture f;
    Do(0, [&] {
        f = MakeTarget(zt_TargetValue{}, {30, 1, 30});
        f.target->SetEnabled(false);  // it stays where the blast goes off
    });
    Steps(1);
    Do(0, [] {
        // Fired along z from 20 towards the target at 30; at speed 100 the 10 units take about 0.1
        // s, well within the wait.
        BulletData shot;
        shot.WeaponName = "Assault Rifle";
        shot.Damage = 30;
        shot.Speed = 100;
        shot.DropFactor = 1;
        shot.Inaccuracity = Vector3(0, 0, 1);
        engine::GameObject* go = kx_ObjectPoolingBase::Instance()->Instantiate(
            "bullet", {30, 1, 20}, engine::Quaternion::LookRotation(Vector3(0, 0, 1)));
        go->GetComponent<kx_Bullet>()->InitProjectile(shot);
    });
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Get<float>(0, [&] { return f.target->health(); }), 70) << "the bullet's damage";
    Do(0, [&] {
        engine::GameObject* go = engine::Templates::Instantiate("Grenade Explosion", {30, 1, 29}, engine::Quaternion::identity());
        auto* blast = go->GetComponent<kx_ExplosionDamage>();
        // The target still has 70 health, so if the blast were handled as damage it would stay up.
        blast->explosionDamage = 1;  // whatever the blast's own damage
        blast->explosionRadius = 5;
        BulletData data;
        blast->InitExplosion(data, nullptr);
    });
    Steps(3);
    Do(0, [&] {
        EXPECT_EQ(f.target->takedowns(), 1);
        EXPECT_EQ(f.target->speed(), 4);
    });
}

// Two targets start at 0 on their own axis, x by default and z when asked. Checking the other
// coordinates shows that the start position is kept on them.
TEST_F(TargetControllerTest, ATargetShuttlesOnItsAxisAtItsSpeed) {
    ASSERT_NO_FATAL_FAILURE(PlayRange());
    Fixture x, z;
    Do(0, [&] {
        x = MakeTarget(zt_TargetValue{}, {0, 1, 40});
        z = MakeTarget(zt_TargetValue{}, {40, 1, 0}, zt_TargetController::Direction::z);
    });
    Seconds(7.4f);
    const Vector3 end = Get<Vector3>(0, [&] { return x.target->transform()->position(); });
    EXPECT_NEAR(end.x, 14.8f, 0.05f) << "speed 2 from 0 for 7.4 s";
    EXPECT_FLOAT_EQ(end.y, 1);
    EXPECT_FLOAT_EQ(end.z, 40);
    const Vector3 side = Get<Vector3>(0, [&] { return z.target->transform()->position(); });
    EXPECT_NEAR(side.z, 14.8f, 0.05f);
    EXPECT_FLOAT_EQ(side.x, 40) << "axis z moves only z";
    EXPECT_FLOAT_EQ(side.y, 1);
    Seconds(1);
    // Going straight on, it would be at 16.8. It has used the second's 2 units on the way back,
    // 14.8 - 2.
    EXPECT_NEAR(Get<float>(0, [&] { return x.target->transform()->position().x; }), 12.8f, 0.1f) << "and turns back";
}

// The settings asset is read from its file at each use; a file no range can play with gives the defaults.
TEST(TargetValueTest, ReadAnewEachTimeAndBadFilesGiveTheDefaults) {
    // The process ID keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("vantor-target-value-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> logs;
    auto harness = std::make_unique<engine::ClientHarness>(1);
    harness->Run(0, [&](engine::Engine& e) {
        // The lines are collected here so that each case can look for its own message.
        e.log().AddSink([&](const engine::LogEntry& entry) { logs.push_back(entry.message); });
        // The settings are read from this folder from now on, so the file written for a case is
        // the one Instance() finds.
        engine::Assets::SetDataDirectory(dir.string());
    });
    // The stream is a temporary, so the file is written out and closed by the end of the
    // statement, before the settings are read.
    const auto write = [&](const std::string& text) { std::ofstream(dir / "Target Value.json") << text; };
    struct Case {
        std::string file;
        int maxSpeed;
        std::string logged;
    };
    // One bad value discards the whole file: with "targetHeath" at 0 the expected top speed is the
    // default 150. In the good files, settings that are left out are no error.
    const Case cases[] = {
        {R"({"maxSpeed": 20})", 20, ""},
        {R"({"maxSpeed": 40, "initialSpeed": 4})", 40, ""},
        {R"({"maxSpeed": -1})", 150, "'maxSpeed' must be above 0"},
        {R"({"targetHeath": 0})", 150, "'targetHeath' must be above 0"},
        {R"({"maxSpeed": )", 150, "malformed"},
        {R"({"maxSpeed": "fast"})", 150, "maxSpeed"},
    };
    for (const Case& c : cases) {
        write(c.file);
        // A line from an earlier case could otherwise satisfy this one.
        logs.clear();
        harness->Run(0, [&](engine::Engine&) {
            const auto value = zt_TargetValue::Instance();
            EXPECT_EQ(value->maxSpeed, c.maxSpeed) << c.file;
        });
        // Cases that expect no message count as found from the start.
        bool found = c.logged.empty();
        for (const auto& line : logs) found = found || line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << c.file << ": expected a line with " << c.logged;
    }
    // The client goes before the folder its data directory points to.
    harness.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
