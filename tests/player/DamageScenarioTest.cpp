// Hits entered through a victim copy's hit box on the attacker's machine:
// every machine applies the same loss (armour first), head boxes multiply,
// kills are credited on the killer's machine, forged calls change nothing.

#include <gtest/gtest.h>

#include "support/PlayerScenario.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Format.h"

using namespace Vantor;
using engine::HumanBodyBones;
using playertest::PlayerScenario;

TEST_F(PlayerScenario, ArmourTakesTheHitFirstOnEveryMachine) {
    StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom());
    Do(1, [] { HealthOf("p1")->SetArmor(20, true); });
    ASSERT_TRUE(harness->StepUntil([&] { return Everywhere("p1", {100, 20}); }));
    Hit(0, "p1", HumanBodyBones::Spine, 30);
    ASSERT_TRUE(harness->StepUntil([&] { return Everywhere("p1", {90, 0}); }));
}

TEST_F(PlayerScenario, HitBoxesScaleTheDamageAndOnlyTheHeadMarksAHeadShot) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    struct Case {
        HumanBodyBones bone;
        float multiplier;
        bool sentHeadShot;
        int damage;
        bool headShot;
    };
    const Case cases[] = {
        {HumanBodyBones::Head, 5.0f, false, 105, true},
        {HumanBodyBones::Spine, 0.75f, true, 15, false},
        {HumanBodyBones::LeftLowerArm, 1.0f, true, 21, false},
    };
    Do(0, [&] {
        for (const Case& c : cases) {
            kx_HitBox* box = HitBoxOf("p1", c.bone);
            ASSERT_NE(box, nullptr);
            box->hitBoxInfo->DamageMultiplier = c.multiplier;
            // The manager without a health component swallows the hit after scaling it.
            auto* manager = box->hitBoxManager.get();
            auto health = manager->healthManager;
            manager->healthManager = nullptr;
            DamageData record;
            record.Damage = 21;
            record.isHeadShot = c.sentHeadShot;
            box->ReceiveDamage(record);
            manager->healthManager = health;
            EXPECT_EQ(record.Damage, c.damage) << engine::HumanBoneName(c.bone);
            EXPECT_EQ(record.isHeadShot, c.headShot) << engine::HumanBoneName(c.bone);
        }
        EXPECT_EQ(HealthOf("p1")->currentHealth, 100);
        // The shipped head box multiplies by 5 and the others by 1.
        EXPECT_EQ(HitBoxOf("p0", HumanBodyBones::Head)->hitBoxInfo->DamageMultiplier, 5.0f);
        EXPECT_EQ(HitBoxOf("p0", HumanBodyBones::RightUpperLeg)->hitBoxInfo->DamageMultiplier, 1.0f);
        EXPECT_EQ(PlayerOf("p0")->GetComponent<kx_HitBoxManager>()->hitBoxes.size(), 10u);
    });
}

TEST_F(PlayerScenario, AHeadShotKillIsCreditedToTheKillerAndTheBodyGoesEverywhere) {
    StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom());
    Hit(0, "p1", HumanBodyBones::Head, 40, 5);  // 200 through the head box, within a sniper's head shot
    ASSERT_TRUE(harness->StepUntil([&] {
        return Get<bool>(0, [] { return engine::net::Network().LocalPlayer()->customProperties().Contains("Kills"); });
    }));
    Steps(2);
    Do(0, [] {
        auto me = engine::net::Network().LocalPlayer();
        EXPECT_EQ(kx_Extensions::GetKills(me), 1);
        EXPECT_EQ(kx_Extensions::GetPlayerScore(me), 75);
        EXPECT_EQ(kx_GameManager::Instance()->Headshots, 1);
    });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Do(i, [] {
            auto* victim = HealthOf("p1");
            ASSERT_NE(victim, nullptr);
            EXPECT_TRUE(victim->isDead);
            EXPECT_EQ(victim->currentHealth, 0);
            auto* feed = dynamic_cast<playertest::RecordingFeed*>(kx_KillFeedBase::Instance());
            ASSERT_EQ(feed->received.size(), 1u);
            const auto& kill = feed->received[0];
            EXPECT_EQ(kill.ValueOr<std::string>("killer", ""), "p0");
            EXPECT_EQ(kill.ValueOr<std::string>("killed", ""), "p1");
            EXPECT_TRUE(kill.ValueOr<bool>("headshot", false));
            EXPECT_EQ(kill.ValueOr<std::int32_t>("mt", -1), 0);
            auto p1 = engine::net::Network().FindPlayer(2);
            EXPECT_EQ(kx_Extensions::GetDeaths(p1), 1);
        });
    }
    // The victim's machine destroys the body 0.3 s after the death; every machine loses it.
    harness->StepFrames(30);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Get<bool>(i, [] { return HealthOf("p1") == nullptr; }), true) << i;
}

TEST_F(PlayerScenario, ALateJoinerRebuildsTheSameHealth) {
    StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom(), {}, 1);
    Do(1, [] { HealthOf("p1")->SetArmor(30, true); });
    Steps(5);
    Hit(0, "p1", HumanBodyBones::Spine, 50);  // armour 30 → 0, health 80
    ASSERT_TRUE(harness->StepUntil([&] { return Everywhere("p1", {80, 0}); }));
    ASSERT_NO_FATAL_FAILURE(JoinLate(2));
    ASSERT_TRUE(harness->StepUntil([&] { return Everywhere("p1", {80, 0}); }));
    // The newcomer's copy takes later hits like every other machine.
    Hit(2, "p1", HumanBodyBones::Spine, 5);
    ASSERT_TRUE(harness->StepUntil([&] { return Everywhere("p1", {75, 0}); }));
}

// Each applied hit and the death are raised once on every machine, with the machine's own view of
// who is local; a hit on a dead body raises nothing.
TEST_F(PlayerScenario, EveryMachineRaisesEachHitAndTheDeathOnce) {
    StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom());
    struct Heard {
        std::vector<std::string> hits, deaths;
    };
    std::vector<std::shared_ptr<Heard>> heard;
    for (int i = 0; i < 3; ++i) {
        heard.push_back(std::make_shared<Heard>());
        Do(i, [h = heard.back()] {
            engine::GameObject* probe = engine::GameObject::Create("Probe");
            kx_EventHandler::onPlayerDamaged.Add(probe, [h](const PlayerDamaged& d) {
                h->hits.push_back(engine::Format("{0}<{1} {2} local {3} by local {4}", d.victimName, d.attackerName,
                                                 d.damage, d.victimLocal, d.byLocalPlayer));
            });
            kx_EventHandler::onPlayerDied.Add(probe, [h](const PlayerDied& d) {
                h->deaths.push_back(engine::Format("{0}<{1} head {2} local {3} by local {4}", d.victim, d.killer,
                                                   d.headShot, d.local, d.byLocalPlayer));
            });
        });
    }
    Hit(0, "p1", HumanBodyBones::Spine, 30);
    ASSERT_TRUE(harness->StepUntil([&] { return Everywhere("p1", {100, 20}); }));
    Hit(0, "p1", HumanBodyBones::Head, 40, 5);  // 200 through the head box, within a sniper's head shot
    ASSERT_TRUE(harness->StepUntil([&] {
        return Get<bool>(2, [] { return HealthOf("p1") && HealthOf("p1")->isDead; });
    }));
    Steps(5);
    const struct {
        int client;
        bool victimLocal, byLocal;
    } rows[] = {{0, false, true}, {1, true, false}, {2, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.client);
        const std::string who = engine::Format("local {0} by local {1}", row.victimLocal, row.byLocal);
        EXPECT_EQ(heard[static_cast<std::size_t>(row.client)]->hits,
                  (std::vector<std::string>{"p1<p0 30 " + who, "p1<p0 200 " + who}));
        EXPECT_EQ(heard[static_cast<std::size_t>(row.client)]->deaths,
                  (std::vector<std::string>{"p1<p0 head True " + who}));
    }
}
