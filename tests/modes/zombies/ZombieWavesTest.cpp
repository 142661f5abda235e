// Zombie waves with three clients of one room on Compound: the master's
// countdown, spawns, wave ends and the victory reach every client alike.

#include "modes/zombies/ZombieScenario.h"
#include "modes/zombies/kx_ZombieSpawnPoint.h"

using namespace Vantor;
using namespace zombietest;

namespace {

class ZombieWavesTest : public ZombieScenario {};

// The whole road of a two-wave match: preparation, zombies one a second under the cap, a zombie shot
// by B (its health falls alike everywhere, B is credited, one death counted), the wave's end, the next
// preparation after the delay, and the victory after wave 2 with no third preparation.
TEST_F(ZombieWavesTest, TwoWavesFromTheCountdownToTheVictory) {
    waves.preparationTime = 60;
    Play(3, 2);
    RecordRoundFinish();
    ASSERT_TRUE(StepUntilState(ZombieGameState::Preparation, 3, 60 * 10)) << ::testing::PrintToString(Lines(0, "Zombie"));
    Invulnerable(3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Commands(i), std::vector<int>{0}) << i;
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 3, 60 * 65));
    std::vector<int> countdown;
    for (int n = 59; n >= 0; --n) countdown.push_back(n);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Get<std::vector<int>>(i, [] { return Recorder()->counts; }), countdown) << i;
        EXPECT_EQ(Commands(i), (std::vector<int>{0, 1})) << i;
        EXPECT_EQ(Alive(i), (std::vector<int>{Actor(0), Actor(1), Actor(2)})) << "every living player, the local one too";
    }

    // One zombie a second, never more than five alive, on every client.
    std::vector<std::size_t> seen;
    for (int second = 0; second < 7; ++second) {
        harness->StepFrames(60);
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(ZombieViews(i).size(), 5u) << i;
            EXPECT_EQ(ZombieViews(i), ZombieViews(0)) << "the same room objects on client " << i;
        }
        seen.push_back(ZombieViews(0).size());
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{2, 3, 4, 5, 5, 5, 5}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Get<std::size_t>(i, [] { return kx_GameManager::Instance()->GetZombies().size(); }), 5u)
            << "the game manager lists the living zombies, client " << i;
    EXPECT_EQ(Get<int>(1, [] { return Mode()->zombiesLeftToSpawn; }), 1) << "the counters reach the others by the stream";

    const int target = ZombieViews(0).front();
    Hit(1, target, 30);
    harness->StepFrames(3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ZombieHealth(i, target), 70) << i;
    const int scoreBefore = Get<int>(1, [] { return kx_Extensions::GetPlayerScore(Net().LocalPlayer()); });
    Hit(1, target, 100);
    harness->StepFrames(30);
    const int perKill = Get<int>(1, [] { return kx_GameData::Instance()->ScoreReward.ScorePerKill; });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Get<int>(i, [] { return Recorder()->Count(4); }), 1) << "one death counted once, client " << i;
        EXPECT_EQ(Get<int>(i, [] { return Mode()->zombiesAlive; }), 4) << i;
        EXPECT_EQ(Get<int>(i, [] { return kx_Extensions::GetKills(Net().CurrentRoom()->GetPlayer(2)); }), 1) << i;
    }
    EXPECT_EQ(Get<int>(1, [] { return kx_Extensions::GetPlayerScore(Net().LocalPlayer()); }), scoreBefore + perKill);
    EXPECT_EQ(Get<std::vector<std::string>>(1, [] { return Recorder()->localKills; }), std::vector<std::string>{"Zombie"});
    EXPECT_TRUE(Get<std::vector<std::string>>(0, [] { return Recorder()->localKills; }).empty());

    // B clears the wave as its zombies come.
    ASSERT_TRUE(harness->StepUntil([&] {
        KillAll(1);
        return Get<int>(0, [] { return Recorder()->Count(2); }) == 1;
    }, 60 * 20));
    harness->StepFrames(5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Get<std::string>(i, [] { return Mode()->UI->lastNotice(); }), "Wave 1 Survived") << i;
        EXPECT_EQ(Get<int>(i, [] { return Mode()->currentRound; }), 1) << i;
    }
    ASSERT_TRUE(harness->StepUntil([&] { return Get<int>(0, [] { return Recorder()->Count(0); }) == 2; }, 60 * 5));
    const std::vector<int> frames = Get<std::vector<int>>(0, [] { return Recorder()->frames; });
    const std::vector<int> commands = Commands(0);
    const auto finish = std::find(commands.begin(), commands.end(), 2) - commands.begin();
    EXPECT_NEAR(frames.back() - frames[static_cast<std::size_t>(finish)], 3 * 60, 3) << "the next preparation 3 s later";

    // Wave 2 (index 1) to its end: the match is won everywhere and no third preparation follows.
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 3, 60 * 65));
    ASSERT_TRUE(harness->StepUntil([&] {
        KillAll(2);
        return Get<int>(0, [] { return Recorder()->Count(2); }) == 2;
    }, 60 * 20));
    Seconds(6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(i), std::vector<std::string>{"Player won this game (override)"}) << i;
        EXPECT_TRUE(Get<bool>(i, [] { return Mode()->victory() && Mode()->isLocalPlayerWinner(); })) << i;
        EXPECT_EQ(Get<int>(i, [] { return Recorder()->Count(0); }), 2) << i;
    }
}

// Bosses due without a boss template: regular zombies take their places and the boss count still falls.
TEST_F(ZombieWavesTest, BossesWithoutBossTemplatesBecomeRegularZombies) {
    waves.bossTemplates.clear();
    waves.bossSpawnPerWave = 1;  // wave index 3: three bosses of six zombies
    Play(1, 9);
    Invulnerable(1);
    Do(0, [] { Mode()->currentRound = 3; });
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 1, 60 * 10));
    EXPECT_EQ(Get<int>(0, [] { return Mode()->bossLeftToSpawn; }), 3);
    ASSERT_TRUE(harness->StepUntil([&] { return Get<int>(0, [] { return Mode()->zombiesLeftToSpawn; }) == 1; }, 60 * 10));
    // Each boss drawn (40 % of the draws while bosses are due) was a regular zombie and counted as a boss.
    const int drawn = Count(0, "No boss zombie templates are found");
    EXPECT_EQ(Get<int>(0, [] { return Mode()->bossLeftToSpawn; }), 3 - drawn);
    EXPECT_EQ(ZombieViews(0).size(), 5u);
    for (const std::string& name : Get<std::vector<std::string>>(0, [] {
             std::vector<std::string> names;
             for (auto* z : Zombies()) names.push_back(z->gameObject()->name());
             return names;
         }))
        EXPECT_EQ(name, "Zombie(Clone)");
}

// Without a regular template the wave could never end: one log line and the master ends it; without a
// spawn point nothing spawns.
TEST_F(ZombieWavesTest, NoTemplateEndsTheWaveAndNoSpawnPointSpawnsNothing) {
    waves.zombieTemplates.clear();
    Play(1, 2);
    Invulnerable(1);
    ASSERT_TRUE(StepUntilState(ZombieGameState::Wave, 1, 60 * 10));
    harness->StepFrames(5);
    EXPECT_EQ(Count(0, "No zombie templates are found"), 1);
    EXPECT_EQ(Get<std::vector<int>>(0, [] { return Recorder()->commands; }), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(ZombieViews(0).empty());

    // The next wave with a template but no spawn point.
    auto with = std::make_shared<kx_ZombieWaveSurvivalSettings>(waves);
    with->zombieTemplates = {{"Zombie", 0, 0}};
    Do(0, [with] {
        Mode()->config = with;
        for (auto* point : engine::FindObjectsOfType<kx_ZombieSpawnPoint>()) point->gameObject()->SetActive(false);
    });
    ASSERT_TRUE(harness->StepUntil([&] { return Get<int>(0, [] { return Recorder()->Count(1); }) == 2; }, 60 * 10));
    Seconds(2.5f);
    EXPECT_TRUE(ZombieViews(0).empty());
    EXPECT_EQ(Get<int>(0, [] { return Mode()->zombiesLeftToSpawn; }), 6);
    EXPECT_GE(Count(0, "There are no zombie spawn points"), 2);
}

}  // namespace
