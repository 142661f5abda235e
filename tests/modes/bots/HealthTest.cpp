// Bot health on Depot with two clients: hits travel as one call applied on
// every machine, the killer gets the credit on its own machine, team mates
// are spared in team modes, and the master ragdolls the body.

#include <gtest/gtest.h>

#include "BotBodyScenario.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "match/room/kx_RoomSettings.h"
#include "player/health/DamageData.h"
#include "player/health/kx_PlayerHealthManager.h"
#include "modes/bots/kx_AIMananger.h"
#include "match/flow/kx_GameManager.h"

using namespace Vantor;
using engine::Vector3;

namespace {

class HealthTest : public bottest::BotScenario {
protected:
    // Client 1 plays a real player of `team`; its view id becomes the local player's.
    void SpawnPlayer(Team team) {
        Do(1, [team] {
            kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), team);
            ASSERT_TRUE(kx_GameManager::Instance()->SpawnPlayer(team));
        });
        ASSERT_TRUE(harness->StepUntil([&] { return Get<int>(1, [] { return kx_Vantor::LocalPlayer::ViewID(); }) > 0; }));
        Seconds(0.5f);
    }
    // On client i, the local player's shot of `gunID` reaches the bot's health.
    void Shoot(int i, const std::string& bot, int damage, int gunID, Team attackerTeam) {
        Do(i, [&] {
            DamageData record;
            record.Damage = damage;
            record.GunID = gunID;
            record.VantorActor = std::make_shared<VantorPlayer>();
            record.VantorActor->Name = Net().NickName();
            record.VantorActor->Team = attackerTeam;
            record.ActorViewID = kx_Vantor::LocalPlayer::ViewID();
            record.Direction = Vector3{0, 1, 0};
            HealthOf(bot)->DoDamage(record);
        });
        Seconds(0.3f);
    }
    float BotKills(int i) {
        return Get<float>(i, [] {
            std::any value;
            if (!kx_RoomSettings::TryGetMatchPersistData("bot-kills", value)) return 0.0f;
            if (const float* f = std::any_cast<float>(&value)) return *f;
            if (const int* n = std::any_cast<int>(&value)) return static_cast<float>(*n);
            return -1.0f;
        });
    }
};

TEST_F(HealthTest, TwoHitsOfSixtyKillTheBotAndCreditTheLocalPlayer) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    ASSERT_NO_FATAL_FAILURE(SpawnPlayer(Team::Team2));
    Do(0, [] { Bot("Ann")->isGameStarted = false; });
    const int killsBefore = Get<int>(1, [] { return kx_Extensions::GetKills(Net().LocalPlayer()); });
    const int scoreBefore = Get<int>(1, [] { return kx_Extensions::GetPlayerScore(Net().LocalPlayer()); });
    Shoot(1, "Ann", 60, 0, Team::Team2);
    EXPECT_EQ(HealthOn(0, "Ann"), 40);
    EXPECT_EQ(HealthOn(1, "Ann"), 40);
    Shoot(1, "Ann", 60, 0, Team::Team2);
    Seconds(0.5f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(HealthOn(i, "Ann"), -20) << i;
        EXPECT_TRUE(Get<bool>(i, [] { return Bot("Ann")->isDeath; })) << i;
        EXPECT_NE(Get<std::string>(i, [] { return Bot("Ann")->gameObject()->name(); }).find("(die)"), std::string::npos);
    }
    EXPECT_EQ(Get<int>(1, [] { return kx_Extensions::GetKills(Net().LocalPlayer()); }), killsBefore + 1);
    EXPECT_EQ(Get<int>(1, [] { return kx_Extensions::GetPlayerScore(Net().LocalPlayer()); }), scoreBefore + 50);
    EXPECT_FLOAT_EQ(BotKills(1), 1);
    // Both machines see one kill line: the local player of client 1 killed Ann with the rifle.
    for (int i = 0; i < 2; ++i)
        Do(i, [&] {
            const auto& lines = Feed()->received;
            ASSERT_EQ(lines.size(), 1u) << i;
            EXPECT_EQ(lines[0].ValueOr<std::string>("killer", ""), "p1");
            EXPECT_EQ(lines[0].ValueOr<std::string>("killed", ""), "Ann");
            EXPECT_EQ(lines[0].ValueOr<std::int32_t>("gunid", -1), 0);
            EXPECT_EQ(lines[0].ValueOr<std::int32_t>("team", -1), static_cast<std::int32_t>(Team::Team2));
        });
    // The master's ragdoll message reached every machine, without an explosion.
    for (int i = 0; i < 2; ++i)
        Do(i, [&] {
            const auto& ragdolls = AnimationOf("Ann")->ragdolls;
            ASSERT_EQ(ragdolls.size(), 1u) << i;
            EXPECT_FALSE(ragdolls[0].explosion) << i;
        });
    // A dead bot takes no more damage.
    Shoot(1, "Ann", 60, 0, Team::Team2);
    EXPECT_EQ(HealthOn(0, "Ann"), -20);
}

TEST_F(HealthTest, AGrenadeKillRagdollsWithTheExplosion) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    ASSERT_NO_FATAL_FAILURE(SpawnPlayer(Team::Team2));
    Do(0, [] { Bot("Ann")->isGameStarted = false; });
    Shoot(1, "Ann", 120, 3, Team::Team2);  // 3: the catalogue's grenade, its full blast
    Seconds(0.5f);
    for (int i = 0; i < 2; ++i)
        Do(i, [&] {
            const auto& ragdolls = AnimationOf("Ann")->ragdolls;
            ASSERT_EQ(ragdolls.size(), 1u) << i;
            EXPECT_TRUE(ragdolls[0].explosion) << i;
        });
}

TEST_F(HealthTest, TeamMatesAreSparedOnlyInTeamModesWithoutFriendlyFire) {
    struct Case {
        const char* mode;
        bool friendlyFire;
        int expected;
    };
    for (const Case c : {Case{"TDM", false, 100}, Case{"TDM", true, 70}, Case{"FFA", false, 70}}) {
        SCOPED_TRACE(std::string(c.mode) + (c.friendlyFire ? " friendly fire" : ""));
        StartRoom(2, c.mode, {}, engine::net::NetHashtable{{"rFf", c.friendlyFire}});
        ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
        ASSERT_NO_FATAL_FAILURE(SpawnPlayer(Team::Team1));
        Do(0, [] { Bot("Ann")->isGameStarted = false; });
        Shoot(1, "Ann", 30, 0, Team::Team1);
        EXPECT_EQ(HealthOn(0, "Ann"), c.expected);
        EXPECT_EQ(HealthOn(1, "Ann"), c.expected);
        TearDown();
    }
}

TEST_F(HealthTest, AKillByABotNobodyKnowsIsUnknownWithNoTeam) {
    StartRoom(1);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Do(0, [] {
        Bot("Ann")->isGameStarted = false;
        HealthOf("Ann")->DoDamage(200, "Assault Rifle", Vector3{}, 999, true, Team::Team2, false);
    });
    Seconds(0.5f);
    EXPECT_EQ(Count(0, "Bot who kill this bot can't be found"), 1);
    Do(0, [] {
        const auto& lines = Feed()->received;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].ValueOr<std::string>("killer", ""), "Unknown");
        EXPECT_EQ(lines[0].ValueOr<std::int32_t>("team", -1), static_cast<std::int32_t>(Team::None));
        EXPECT_TRUE(Bot("Ann")->isDeath);
        EXPECT_EQ(AnimationOf("Ann")->ragdolls.size(), 1u);  // the death still completes
    });
}

TEST_F(HealthTest, AForgedHitFromAnotherMachineChangesNothing) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Do(0, [] { Bot("Ann")->isGameStarted = false; });
    // Client 1 claims the hit came from a bot (the master's business) and then a negative one.
    Do(1, [] {
        auto* view = Bot("Ann")->networkView();
        view->RPC("RpcDoDamage", engine::net::RpcTarget::All, std::int32_t{50}, std::string("Assault Rifle"), Vector3{},
                  std::int32_t{5}, true, false);
        view->RPC("RpcDoDamage", engine::net::RpcTarget::All, std::int32_t{-50}, std::string("Assault Rifle"),
                  Vector3{}, std::int32_t{2001}, false, false);
        view->RPC("RpcDoDamage", engine::net::RpcTarget::All, std::string("50"));
    });
    Seconds(0.5f);
    EXPECT_EQ(HealthOn(0, "Ann"), 100);
    EXPECT_EQ(HealthOn(1, "Ann"), 100);
    EXPECT_EQ(Count(0, "Refused \"RpcDoDamage\""), 2);
    EXPECT_EQ(Count(0, "Dropped \"RpcDoDamage\""), 1);
}

TEST_F(HealthTest, BurningStartedOnAMachineCreditsThatMachinesPlayer) {
    StartRoom(2, "FFA");
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::All, {20, 0, -25}));
    ASSERT_NO_FATAL_FAILURE(SpawnPlayer(Team::All));
    Do(0, [] { Bot("Ann")->isGameStarted = false; });
    const int killsBefore = Get<int>(1, [] { return kx_Extensions::GetKills(Net().LocalPlayer()); });
    Do(1, [] {
        auto info = std::make_shared<kx_PlayerHealthManagerBase::RepetingDamageInfo>();
        info->Damage = 40;
        info->Rate = 1;
        HealthOf("Ann")->DoRepetingDamage(info);
    });
    Seconds(0.5f);  // the first tick is at once
    EXPECT_EQ(HealthOn(0, "Ann"), 60);
    Seconds(2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(HealthOn(i, "Ann"), -20) << i;
    Seconds(2);  // ticks on a dead bot change nothing
    EXPECT_EQ(HealthOn(0, "Ann"), -20);
    EXPECT_EQ(Get<int>(1, [] { return kx_Extensions::GetKills(Net().LocalPlayer()); }), killsBefore + 1);
    Do(0, [] {
        const auto& lines = Feed()->received;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].ValueOr<std::string>("killer", ""), "p1");
    });
}

TEST_F(HealthTest, AnAliveRespawnHealsClearsTheTargetAndRestartsAtATeamSpawn) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, 10}));
    ASSERT_NO_FATAL_FAILURE(AddBot("Bob", Team::Team2, {20, 0, 20}));
    Do(0, [] {
        for (const char* name : {"Ann", "Bob"}) Bot(name)->isGameStarted = false;
        Bot("Ann")->SetTarget(Bot("Bob")->AimTarget());
        const int bob = Bot("Bob")->networkView()->viewId();
        HealthOf("Ann")->DoDamage(60, "Assault Rifle", Vector3{20, 1, 20}, bob, true, Team::Team2, false);
    });
    Seconds(0.5f);
    EXPECT_EQ(HealthOn(1, "Ann"), 40);
    Do(0, [] { Bot("Ann")->Respawn(); });
    Seconds(0.5f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(HealthOn(i, "Ann"), 100) << i;
        EXPECT_TRUE(Get<bool>(i, [] { return Bot("Ann")->Target.get() == nullptr; })) << i;
        EXPECT_FALSE(Get<bool>(i, [] { return Bot("Ann")->isGameStarted; })) << i;
    }
    // The master moved the body to a Team1 spawn of Depot (the south end).
    EXPECT_LT(Get<float>(0, [] { return Bot("Ann")->transform()->position().z; }), -15);
    Seconds(2);
    EXPECT_TRUE(Get<bool>(0, [] { return Bot("Ann")->isGameStarted; }));
}

// On the master a dead body's navigation agent leaves the crowd and joins it
// again where an alive respawn starts the body over.
TEST_F(HealthTest, ADeadBotLeavesTheCrowdAndRejoinsItOnRespawn) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, 10}));
    ASSERT_NO_FATAL_FAILURE(AddBot("Bob", Team::Team2, {20, 0, 20}));
    const auto onMesh = [this](const char* name) {
        return Get<bool>(0, [name] { return Bot(name)->Agent()->isOnNavMesh(); });
    };
    ASSERT_TRUE(onMesh("Ann"));
    Do(0, [] {
        Bot("Ann")->isGameStarted = false;
        const int bob = Bot("Bob")->networkView()->viewId();
        HealthOf("Ann")->DoDamage(120, "Assault Rifle", Vector3{20, 1, 20}, bob, true, Team::Team2, false);
    });
    Seconds(0.5f);
    ASSERT_TRUE(Get<bool>(0, [] { return Bot("Ann")->isDeath; }));
    EXPECT_FALSE(onMesh("Ann"));
    EXPECT_TRUE(onMesh("Bob"));
    Do(0, [] { Bot("Ann")->Respawn(); });
    Seconds(0.5f);
    EXPECT_TRUE(onMesh("Ann"));
    // Joined at a Team1 spawn of Depot (the south end), agent and body together.
    EXPECT_LT(Get<float>(0, [] { return Bot("Ann")->Agent()->nextPosition().z; }), -15);
    EXPECT_LT(Get<float>(0, [] {
                  return Vector3::Distance(Bot("Ann")->Agent()->nextPosition(), Bot("Ann")->transform()->position());
              }),
              0.3f);
}

TEST_F(HealthTest, AKillByACustomSourceShowsTheKillFeedsCustomIcon) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    ASSERT_NO_FATAL_FAILURE(SpawnPlayer(Team::Team2));
    Do(0, [] { Bot("Ann")->isGameStarted = false; });
    for (int i = 0; i < 2; ++i)
        Do(i, [] {
            Feed()->AddCustomIcon("Helicopter", nullptr);
            Feed()->AddCustomIcon("Missile", nullptr);
        });
    // Gun id -2 names custom icon 1.
    Shoot(1, "Ann", 150, -2, Team::Team2);
    Seconds(0.5f);
    for (int i = 0; i < 2; ++i)
        Do(i, [&] {
            const auto& lines = Feed()->received;
            ASSERT_EQ(lines.size(), 1u) << i;
            EXPECT_EQ(lines[0].ValueOr<std::string>("killer", ""), "p1");
            EXPECT_EQ(lines[0].ValueOr<std::int32_t>("gunid", 0), -2) << i;
        });
}

TEST_F(HealthTest, ADeathCallOlderThanTheRespawnTimeIsReportedWhereItArrivedLate) {
    StartRoom(2, "TDM", [](int, kx_GameData& data) { data.PlayerRespawnTime = 1; });
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    ASSERT_NO_FATAL_FAILURE(SpawnPlayer(Team::Team2));
    Do(0, [] { Bot("Ann")->isGameStarted = false; });
    // Client 1's link now takes 3 s each way: the master's death call reaches it 3 s after it
    // was sent, more than the respawn time and a second.
    Do(1, [] { Net().SetLatency(6000); });
    Shoot(1, "Ann", 110, 0, Team::Team2);  // a rifle's head shot
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(1, [] { return !AnimationOf("Ann")->ragdolls.empty(); }); },
                                   20 * 60));
    EXPECT_EQ(Count(1, "The death call get with too much delay."), 1);
    EXPECT_EQ(Count(0, "The death call get with too much delay."), 0);
    // The master removes the dead body; once it is gone everywhere nothing reports it as left over.
    ASSERT_TRUE(harness->StepUntil(
        [&] { return Get<bool>(0, [] { return !Bot("Ann"); }) && Get<bool>(1, [] { return !Bot("Ann"); }); }, 10 * 60));
    Seconds(4);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Count(i, "For some reason this bot has not been destroyed yet."), 0) << i;
}

}  // namespace

namespace {

// A player's machine may hurt a bot only as much as the named weapon hits, and no faster than it fires.
TEST_F(HealthTest, APlayersHitBeyondItsWeaponOrItsFireRateIsRefused) {
    StartRoom(2);
    ASSERT_NO_FATAL_FAILURE(AddBot("Ann", Team::Team1, {20, 0, -25}));
    Do(0, [] { Bot("Ann")->isGameStarted = false; });
    const std::int32_t shooter = Get<std::int32_t>(1, [] { return Net().LocalPlayer()->actorNumber(); }) * 1000 + 1;
    Do(1, [shooter] {
        auto* view = Bot("Ann")->networkView();
        view->RPC("RpcDoDamage", engine::net::RpcTarget::All, std::int32_t{100000}, std::string("Assault Rifle"),
                  Vector3{}, shooter, false, true);
        for (int shot = 0; shot < 4; ++shot)
            view->RPC("RpcDoDamage", engine::net::RpcTarget::All, std::int32_t{10}, std::string("Assault Rifle"),
                      Vector3{}, shooter, false, false);
    });
    Seconds(0.5f);
    // Two shots of the four fit the rifle's rate (a little slack for timing); the others and the huge hit do nothing.
    EXPECT_EQ(HealthOn(0, "Ann"), 80);
    EXPECT_EQ(HealthOn(1, "Ann"), 80);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Count(i, "deals in one hit"), 1) << i;
        EXPECT_EQ(Count(i, "hits come faster than weapon 0 fires"), 1) << i;
    }
}

// A Team2 bot that kills a player of the master's own team (the master's copy of a team mate shows no hit
// effects without friendly fire) still gets its kill, its score and its team's point on every machine.
TEST_F(HealthTest, ABotsKillOfTheMastersTeamMateIsCreditedEverywhere) {
    StartRoom(2, "TDM", [](int, kx_GameData& data) { data.SpawnProtectedTime = 0; });
    Do(0, [] {
        kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), Team::Team1);
        kx_Vantor::LocalPlayer::Team = Team::Team1;
    });
    ASSERT_NO_FATAL_FAILURE(AddBot("Bob", Team::Team2, {20, 0, -25}));
    for (int i = 0; i < 2; ++i)
        Do(i, [] {
            VantorBotProperties record;
            record.Name = "Bob";
            record.Team = Team::Team2;
            kx_AIMananger::Instance()->BotsStatistics.push_back(record);
        });
    ASSERT_NO_FATAL_FAILURE(SpawnPlayer(Team::Team1));
    Do(0, [] { Bot("Bob")->isGameStarted = false; });
    // On the master, the bot's sniper shot reaches client 1's body in the head.
    Do(0, [] {
        kx_PlayerHealthManager* victim = nullptr;
        for (auto* health : engine::FindObjectsOfType<kx_PlayerHealthManager>())
            if (auto* view = health->networkView(); view && view->owner() && view->owner()->nickName() == "p1") victim = health;
        ASSERT_NE(victim, nullptr);
        ASSERT_FALSE(victim->DamageEnabled()) << "a team mate's copy on the master";
        DamageData record;
        record.Damage = 450;
        record.GunID = 5;
        record.Cause = DamageCause::Bot;
        record.isHeadShot = true;
        record.From = "Bob";
        record.VantorActor = kx_GameManager::Instance()->GetVantorPlayer("Bob");
        record.ActorViewID = Bot("Bob")->networkView()->viewId();
        victim->DoDamage(record);
    });
    Seconds(1);
    const int perKill = Get<int>(0, [] { return kx_GameData::Instance()->ScoreReward.ScorePerKill; });
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        const auto stats = Get<std::pair<int, int>>(i, [] {
            const VantorBotProperties* bob = kx_AIMananger::Instance()->GetBotStatistics("Bob");
            return bob ? std::pair<int, int>{bob->Kills, bob->Score} : std::pair<int, int>{-1, -1};
        });
        EXPECT_EQ(stats.first, 1);
        EXPECT_EQ(stats.second, perKill);
        EXPECT_EQ(Get<int>(i, [] { return kx_Extensions::GetRoomScore(Net().CurrentRoom(), Team::Team2); }), 1);
    }
}

}  // namespace
