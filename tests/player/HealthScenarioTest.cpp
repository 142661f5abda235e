// Health over time and its guards: spawn protection, suicide and its limit,
// regeneration, adrenaline, falls, the zombie mode, and forged calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/PlayerScenario.h"
#include "foundation/config/kx_Vantor.h"
#include "match/hud/kx_PlayerUIBank.h"
#include "match/hud/kx_UIReferences.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace Vantor;
using engine::HumanBodyBones;
using engine::net::NetValue;
using engine::net::RpcTarget;
using playertest::MatchTuning;
using playertest::PlayerScenario;

namespace {
// Plays short matches between several machines in one process and checks that health and armour
// end up the same on each of them. A test starts a match, acts on one machine through Do or Hit,
// steps the harness so that calls can travel, and then compares values with Everywhere or
// HealthArmour. Expected pairs are health first, armour second, and players start at 100 and 50.
// The log capture is thread-local, so it has to be created, read and reset through the same
// player's machine.
thread_local std::unique_ptr<engine::LogCapture> t_log;
}

TEST_F(PlayerScenario, HitsDoNothingUntilProtectionEndsAndHealthAgreesAroundItsEnd) {
    MatchTuning tuning;
    tuning.spawnProtection = 2;
    StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom(), tuning);
    // Without protection a hit of 60 would use up the 50 armour or cut health, so an unchanged
    // pair shows that it was refused.
    Hit(0, "p1", HumanBodyBones::Spine, 60);
    Steps(10);
    EXPECT_TRUE(Everywhere("p1", {100, 50}));
    // A suicide while protected is refused and sends nothing.
    Do(1, [] { EXPECT_FALSE(kx_Vantor::LocalPlayer::Suicide(true)); });
    Steps(5);
    EXPECT_TRUE(Everywhere("p1", {100, 50}));
    // Hits every frame across the end of protection: all machines end on the same values.
    for (int frame = 0; frame < 150; ++frame) {
        Hit(0, "p1", HumanBodyBones::Spine, 1);
        harness->Step(1.0f / 60.0f);
    }
    Steps(10);
    // How many hits land depends on the frame in which protection ends, so one machine's values
    // serve as the reference instead of a fixed number.
    const auto seen = HealthArmour(0, "p1");
    // Lower armour proves that some hits did land. Without this check, machines that had refused
    // every hit would agree as well.
    EXPECT_LT(seen.second, 50);
    EXPECT_TRUE(Everywhere("p1", seen));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Get<int>(i, [] { return HealthOf("p1")->protecTime; }), 0) << i;
}

TEST_F(PlayerScenario, TheFourthCountedSuicideStoresMaxSuicideAndLeaves) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    // A short respawn keeps the wait between two attempts small.
    Do(1, [] { kx_GameData::Instance()->PlayerRespawnTime = 0.3f; });
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        // Wait for a living local player (the respawned one after the first).
        ASSERT_TRUE(harness->StepUntil([&] {
            // Right after a death the references may be null or still belong to the dead player,
            // so all three conditions must hold before the next attempt.
            return Get<bool>(1, [] {
                auto* hub = kx_Vantor::LocalPlayerReferences();
                return hub && !hub->IsDeath() && hub->playerHealthManager.get()->GetHealth() > 0;
            });
        }));
        Do(1, [] { EXPECT_TRUE(kx_Vantor::LocalPlayer::Suicide(true)); });
        Steps(3);
        // The first three attempts must leave the player in the room. After the fourth it is on
        // its way out, so its room state is not checked here but waited for below.
        if (attempt < 4) {
            EXPECT_TRUE(InRoom(1));
        }
    }
    ASSERT_TRUE(harness->StepUntil([&] { return !InRoom(1); }));
    Do(1, [] {
        // The stored flag outlives the room, while the counter shows that all four attempts were
        // counted.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("MaxSuicide", 0), 1);
        EXPECT_EQ(kx_GameManager::SuicideCount, 4);
    });
    // A suicide counts as a death, and credits nobody.
    Do(0, [] { EXPECT_EQ(kx_Extensions::GetKills(engine::net::Network().LocalPlayer()), 0); });
}

TEST_F(PlayerScenario, RegenerationStartsAboutThreePointFiveSecondsAfterTheLastHit) {
    MatchTuning tuning;
    tuning.regeneration = true;
    StartMatch({Team::Team1, Team::Team2}, TeamRoom(), tuning);
    // Armour takes damage first, so it is cleared to let the hit of 10 bring health from 100 to
    // 90.
    Do(1, [] { HealthOf("p1")->SetArmor(0, true); });
    Steps(5);
    Hit(0, "p1", HumanBodyBones::Spine, 10);
    ASSERT_TRUE(harness->StepUntil([&] { return HealthArmour(1, "p1").first == 90; }));
    const float dt = 1.0f / 60.0f;
    float waited = 0;
    // The clock starts once the owner's health shows 90 and stops at its first change. The limit
    // of 6 seconds ends the loop if regeneration never starts.
    while (HealthArmour(1, "p1").first == 90 && waited < 6) {
        harness->Step(dt);
        waited += dt;
    }
    // The window around 3.5 seconds leaves room for whole frames and for the moment at which the
    // first point is added.
    EXPECT_GT(waited, 3.4f);
    EXPECT_LT(waited, 3.9f);
    // Then +1 every third of a second up to 100, never past it, on every machine.
    int highest = 0;
    // Ten points at three per second take about 3.3 seconds, so 5 seconds also cover the time
    // after the cap is reached.
    for (int frame = 0; frame < 60 * 5; ++frame) {
        harness->Step(dt);
        // Keeps the peak of all frames, because a short overshoot that was later corrected would
        // not show in the final value.
        highest = std::max(highest, HealthArmour(0, "p1").first);
    }
    EXPECT_EQ(highest, 100);
    EXPECT_TRUE(Everywhere("p1", {100, 0}));
}

TEST_F(PlayerScenario, AdrenalineHealsUpToTheCapEverywhereAndNothingAtFullHealth) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    Do(1, [] { HealthOf("p1")->SetArmor(0, true); });
    Steps(5);
    // Given at full health, so the pair has to stay at 100 and 0.
    Do(1, [] { HealthOf("p1")->DoAdrenalineShot(0.2f); });
    harness->StepFrames(30);
    EXPECT_TRUE(Everywhere("p1", {100, 0}));
    Hit(0, "p1", HumanBodyBones::Spine, 5);
    ASSERT_TRUE(harness->StepUntil([&] { return Everywhere("p1", {95, 0}); }));
    // From 95 the shot has only 5 points to give before the cap of 100.
    Do(1, [] { HealthOf("p1")->DoAdrenalineShot(0.2f); });
    harness->StepFrames(30);
    EXPECT_TRUE(Everywhere("p1", {100, 0}));
}

TEST_F(PlayerScenario, FallDamageIsRefusedWhileWaitingAndAppliedOtherwise) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    Do(1, [] {
        // Set on the faller's own machine only, which is also where the fall damage starts.
        kx_GameManager::Instance()->GameMatchState = MatchState::Waiting;
        HealthOf("p1")->DoFallDamage(30);
    });
    Steps(10);
    EXPECT_TRUE(Everywhere("p1", {100, 50}));
    Do(1, [] {
        kx_GameManager::Instance()->GameMatchState = MatchState::Playing;
        // With no armour left the 30 points come off health, which gives 100 - 30 = 70.
        HealthOf("p1")->SetArmor(0, true);
        HealthOf("p1")->DoFallDamage(30);
    });
    ASSERT_TRUE(harness->StepUntil([&] { return Everywhere("p1", {70, 0}); }));
    // A fall has no other player behind it, so the faller is recorded as its own damage giver.
    Do(1, [] { EXPECT_EQ(HealthOf("p1")->lastDamageGiverActor, "p1"); });
}

TEST_F(PlayerScenario, ZombieSurvivalIgnoresPlayerHits) {
    StartMatch({Team::Team1, Team::Team2},
               engine::net::NetHashtable{{"rGm", std::string(GameModeName(GameMode::ZM))}});
    Hit(0, "p1", HumanBodyBones::Head, 50);
    Steps(10);
    EXPECT_TRUE(Everywhere("p1", {100, 50}));
}

TEST_F(PlayerScenario, ForgedCallsChangeNothingAnywhere) {
    StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom());
    // The capture is on p1's machine, since p1 owns the health that these calls try to change.
    Do(1, [] { t_log = std::make_unique<engine::LogCapture>(); });
    const auto cause = NetValue::FromEnum(DamageCause::Player, kDamageCauseNetTypeId);
    // p2 names p0 as the attacker; p0 sends a negative hit; p2 heals and ends protection of p1;
    // p0 sends a hit with a wrongly typed damage.
    Do(2, [&] {
        // The call comes from p2 but names p0, and this mismatch is what gets it refused.
        auto* view = PlayerOf("p1")->View();
        view->RPC("SyncDamage", RpcTarget::AllBuffered, 40, std::string("p0"), cause, engine::Vector3{}, false, 0,
                  engine::net::PlayerRef{1});
        // This call and the next two are accepted only from the owner of the view. Coming from p2,
        // they make up the three "not the owner" warnings.
        view->RPC("PickUpHealth", RpcTarget::All, 500);
        view->RPC("PickUpShield", RpcTarget::All, 500);
        view->RPC("RpcSyncHealth", RpcTarget::All, 1);
    });
    Do(0, [&] {
        auto* view = PlayerOf("p1")->View();
        // Sender and name agree here, so the negative amount alone is the reason for the refusal.
        view->RPC("SyncDamage", RpcTarget::AllBuffered, -40, std::string("p0"), cause, engine::Vector3{}, false, 0,
                  engine::net::PlayerRef{1});
        // The damage is a float where an int is expected, so the call is dropped for its type and
        // counted apart from the refused ones.
        view->RPC("SyncDamage", RpcTarget::AllBuffered, 40.0f, std::string("p0"), cause, engine::Vector3{}, false, 0,
                  engine::net::PlayerRef{1});
    });
    Steps(10);
    EXPECT_TRUE(Everywhere("p1", {100, 50}));
    Do(1, [] {
        EXPECT_EQ(t_log->Count("Refused \"SyncDamage\"", static_cast<int>(engine::LogType::Warning)), 2);
        EXPECT_EQ(t_log->Count("Dropped \"SyncDamage\"", static_cast<int>(engine::LogType::Warning)), 1);
        EXPECT_EQ(t_log->Count("not the owner", static_cast<int>(engine::LogType::Warning)), 3);
        t_log.reset();
    });
    // A real hit still counts afterwards.
    Hit(0, "p1", HumanBodyBones::Spine, 10);
    // The 10 points come off armour, 50 to 40, and health stays at 100.
    ASSERT_TRUE(harness->StepUntil([&] { return Everywhere("p1", {100, 40}); }));
}

TEST_F(PlayerScenario, AdrenalineAndTheHudBarsFollowTheBodysCaps) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    for (int i = 0; i < 2; ++i)
        Do(i, [] {
            // Each machine has its own copy of p1's health component, so the caps are raised on
            // both.
            HealthOf("p1")->maxHealth = 150;
            HealthOf("p1")->maxShieldHealth = 100;
        });
    Do(1, [] {
        auto* hud = engine::GameObject::Create("HUD")->AddComponent<kx_UIReferences>();
        engine::GameObject* bankObject = engine::GameObject::Create("PlayerUI");
        bankObject->transform()->SetParent(hud->transform(), false);
        auto* bank = bankObject->AddComponent<kx_PlayerUIBank>();
        bank->HealthBar = engine::GameObject::Create("HealthBar")->AddComponent<engine::ui::Image>();
        bank->ShieldBar = engine::GameObject::Create("ShieldBar")->AddComponent<engine::ui::Image>();
        bank->HealthText = engine::GameObject::Create("HealthText")->AddComponent<engine::ui::Text>();
        HealthOf("p1")->DoAdrenalineShot(0.1f);  // 100 of 150: below the cap
    });
    harness->StepFrames(20);
    EXPECT_TRUE(Everywhere("p1", {150, 50}));
    Do(1, [] {
        HealthOf("p1")->SetArmor(25, true);
        auto* bank = kx_UIReferences::Instance()->PlayerUI();
        EXPECT_FLOAT_EQ(bank->HealthBar.get()->fillAmount(), 1.0f);
        // 25 of 100 fills a quarter. Measured against an armour cap of 50 it would show 0.5.
        EXPECT_FLOAT_EQ(bank->ShieldBar.get()->fillAmount(), 0.25f);
        EXPECT_EQ(bank->HealthText.get()->text(), "150");
    });
}
