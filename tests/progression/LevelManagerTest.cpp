// The level table read by the match: levels by total score.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/achievements/zt_GooglePlayAchievement.h"
#include "progression/levels/kx_LevelManager.h"

using namespace Vantor;

namespace {
// Checks how a total score maps to a level and to the share of progress towards the next one, on
// small hand-built tables, then loads the shipped table and exercises the achievement counters.
// Table numbers LevelID from 1 in list order, while GetLevelID answers from 0, so L1 is found as
// 0. The second test points PlayerPrefs at a directory of its own process before it reads or saves
// any counter.
kx_LevelManager Table(std::initializer_list<int> needed) {
    kx_LevelManager t;
    int id = 1;
    // Braced initialisers run left to right, so the name reads id before id++ raises it.
    for (int n : needed) t.Levels.push_back(LevelInfo{"L" + std::to_string(id), n, "", id++});
    return t;
}
}  // namespace

TEST(LevelManager, LevelsByTotalScore) {
    engine::Engine client{engine::EngineOptions{1, "", false}};
    const kx_LevelManager t = Table({0, 100, 300, 600});
    // A level begins exactly at its needed score: 299 still gives 1, 300 gives 2. Scores below the
    // first level or past the last stay at 0 and 3.
    for (auto [score, id] : {std::pair{-5, 0}, {0, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 2}, {600, 3}, {9999, 3}})
        EXPECT_EQ(t.GetLevelID(score), id) << score;
    EXPECT_EQ(t.GetLevel(350)->Name, "L3");
    EXPECT_EQ(t.GetLevelByID(-3)->Name, "L1");
    EXPECT_EQ(t.GetLevelByID(42)->Name, "L4");
    // 200 lies between 100 and 300: (200 - 100) / (300 - 100) = 0.5.
    EXPECT_FLOAT_EQ(t.GetRelaviteScorePercentage(200), 0.5f);
    EXPECT_FLOAT_EQ(t.GetRelaviteScorePercentage(100), 0.0f);
    EXPECT_FLOAT_EQ(Table({0, 0, 10}).GetRelaviteScorePercentage(0), 0.0f);  // no gap to the next level
    // A table of one level has no next level to measure against, below or at it.
    EXPECT_FLOAT_EQ(Table({10}).GetRelaviteScorePercentage(5), 0.0f);
    EXPECT_FLOAT_EQ(Table({10}).GetRelaviteScorePercentage(10), 1.0f);

    engine::LogCapture log;
    const kx_LevelManager empty;
    EXPECT_EQ(empty.GetLevelID(50), 0);
    EXPECT_EQ(empty.GetLevel(50), nullptr);
    // The two lookups on the empty table log this message once between them.
    EXPECT_EQ(log.Count("There is not levels setup yet!"), 1);
}

TEST(LevelManager, TheShippedTableAndTheAchievementCounters) {
    engine::Engine client{engine::EngineOptions{1, "", false}};
    const auto dir = std::filesystem::temp_directory_path() / ("vantor-progression-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::PlayerPrefs::SetDirectory(dir.string());
    // Capture starts before the table loads, so the final warning count covers loading too.
    engine::LogCapture log;
    kx_LevelManager::Unload();
    const kx_LevelManager* table = kx_LevelManager::Instance();
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->Levels.size(), 2u);
    EXPECT_EQ(table->Levels[1].LevelID, 2);
    EXPECT_EQ(table->Levels[1].GetRelativeScoreNeeded(), table->Levels[1].ScoreNeeded - table->Levels[0].ScoreNeeded);
    EXPECT_EQ(kx_LevelManager::GetSavedScore(), 0);  // no account

    EXPECT_FALSE(zt_GooglePlayAchievement::GetAchievementID(AchievementKey::AchievementWinMatch).empty());
    EXPECT_EQ(zt_GooglePlayAchievement::GetAchievementID(static_cast<AchievementKey>(9)), "");
    // The count is compared with its earlier value, so the check needs no particular starting
    // number.
    const int before = zt_GooglePlayAchievement::GetGame();
    zt_GooglePlayAchievement::SaveGame();
    zt_GooglePlayAchievement::SaveGameSniper(3);
    EXPECT_EQ(zt_GooglePlayAchievement::GetGame(), before + 1);
    EXPECT_GE(zt_GooglePlayAchievement::GetGameSniper(), 3);
    EXPECT_EQ(log.Warnings(), 0);
    kx_LevelManager::Unload();
    std::filesystem::remove_all(dir);
}
