// The end-of-match level progress counted one level at a time, its
// interruption, the bar at the last level; the unlocks panel; and the simple
// end screen's figures, on the shipped level table and catalogue.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "content/Scenes.h"
#include "content/hud/HudTemplate.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "match/endscreen/kx_GameFinish.h"
#include "match/endscreen/kx_GameResumePro.h"
#include "match/endscreen/kx_GameResumeProProgress.h"
#include "match/endscreen/kx_GameResumeProUnlocks.h"
#include "match/hud/kx_UIReferences.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/TextCase.h"
#include "progression/levels/kx_LevelManager.h"

using namespace engine;
using namespace Vantor;
using namespace Vantor::Addon::GameResumePro;

namespace {

// Drives one engine client at 60 frames per second and reads what the end screen shows.
// MakeProgress builds a progress view by hand on a full end screen, ShowProgress starts its
// sequence, and Seconds moves the clock while Frame samples the award text after each tick. The
// tests then compare texts, bar values, the animation state and the number of finish callbacks
// with times worked out from the level table. The last two tests leave the progress view out and
// use the unlocks panel and the simple end screen instead.
class LevelProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name make the directory unique, so tests running side by side do not
        // share stored preferences, and TearDown can delete the whole tree.
        profile = std::filesystem::temp_directory_path() /
                  ("vantor-progress-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(profile);
        // Both directories are redirected before the game data and scenes are set up, so whatever
        // they read or store through them stays within this test.
        Application::SetProfileDirectory(profile.string());
        PlayerPrefs::SetDirectory(profile.string());
        kx_GameData::RuntimeInitialize();
        content::RegisterScenes();
    }
    void TearDown() override { std::filesystem::remove_all(profile); }
    // Runs whole frames until the engine clock reaches the target, so a call can overshoot by just
    // under one frame. The small tolerance stops rounding in the summed frame times from adding
    // one more. Each call counts from the time actually reached, so overshoots add up over several
    // calls.
    void Seconds(double s) {
        const double end = client.time().time + s;
        while (client.time().time < end - 1e-6) Frame();
    }
    void Frame() {
        client.Tick(1.0f / 60.0f);
        // Tests that skip MakeProgress leave the pointer null, and their frames are ticked without
        // sampling.
        if (progress && progress->gainedXpText) {
            // Compiled once, since this runs every frame. regex_match needs the whole text to fit,
            // so the plain "250 XP" shown before the fill is not recorded.
            static const std::regex award("AWARD SCORE \\+ (\\d+) XP");
            std::smatch m;
            const std::string text = progress->gainedXpText->text();
            // One entry per frame that shows an award, so a figure that stands still is recorded
            // repeatedly and neighbours may be equal.
            if (std::regex_match(text, m, award)) awards.push_back(std::stoi(m[1]));
        }
    }
    // A progress view over an end screen holding the two figures.
    void MakeProgress(int startScore, int gained) {
        // The end screen supplies the start score and the gained score by stat name. Both must be
        // set before Show, because the view gets them through resumeFetcher.
        GameObject* root = GameObject::Create("End Screen");
        screen = root->AddComponent<kx_GameResumePro>();
        screen->SetStat("start-score", startScore);
        screen->SetStat("total-score-gained", gained);
        GameObject* view = GameObject::Create("Level Progress");
        progress = view->AddComponent<kx_GameResumeProProgress>();
        progress->resumeFetcher = screen;
        // The view's parts are wired by hand once the component exists. Nothing plays until
        // ShowProgress, so a test can still change durations in between.
        progress->audioSource = view->AddComponent<AudioSource>();
        progress->barAlpha = view->AddComponent<ui::CanvasGroup>();
        progress->progressBarBase = GameObject::Create("Base")->AddComponent<ui::Image>();
        progress->progressBarDifference = GameObject::Create("Slider")->AddComponent<ui::Slider>();
        progress->gainedXpText = GameObject::Create("Gained")->AddComponent<ui::Text>();
        progress->relativeXpText = GameObject::Create("Relative")->AddComponent<ui::Text>();
        progress->levelNameText = GameObject::Create("Name")->AddComponent<ui::Text>();
        // Each box needs its own name text, because the tests read the filled level from box 0 and
        // the following one from box 1.
        for (auto& box : progress->levelBoxes) {
            box = GameObject::Create("Box")->AddComponent<kx_GRLevelBox>();
            box->levelNameText = GameObject::Create("Box Name")->AddComponent<ui::Text>();
        }
    }
    // The callback counts its calls rather than setting a flag, so a sequence that finishes twice
    // shows up as 2.
    void ShowProgress() {
        progress->Show([this] { ++callbacks; });
    }
    static const kx_LevelManager& Levels() { return *kx_LevelManager::Instance(); }

    // Declared first, so the engine exists before SetUp's body runs and is destroyed after the
    // other members.
    Engine client{EngineOptions{1, "", false}};
    std::filesystem::path profile;
    kx_GameResumePro* screen = nullptr;
    kx_GameResumeProProgress* progress = nullptr;
    std::vector<int> awards;
    int callbacks = 0;
};

TEST_F(LevelProgressTest, TheLevelUnchangedTakesOnePass) {
    const auto& levels = Levels();
    ASSERT_GE(levels.Levels.size(), 4u);
    // Start and end both lie within index 1. With a span of 1000 the start is 250 into the level
    // and 500 are gained, which ends at 750, so no level is crossed.
    const int from = levels.Levels[1].ScoreNeeded, to = levels.Levels[2].ScoreNeeded;
    const int span = to - from;
    const int start = from + span / 4, gained = span / 2;
    MakeProgress(start, gained);
    ShowProgress();
    const float p0 = kx_GameResumeProProgress::Fraction(start);
    const float f = kx_GameResumeProProgress::Fraction(start + gained);
    // Just short of the 2 s wait that precedes the fill, so the texts and bar must still show the
    // starting state.
    Seconds(1.9);
    EXPECT_EQ(progress->gainedXpText->text(), std::to_string(start) + " XP") << "the start score before the fill";
    EXPECT_FLOAT_EQ(progress->progressBarDifference->value(), p0);
    // Fill: fillBarDuration × f seconds, then the flash (0.3 s) and 0.2 s.
    const double fill = 2.0 * f;
    // This reaches 0.45 s after the fill, 0.05 s before the flash and its pause end. The next 0.2
    // s step crosses that point, which pins the callback to a narrow window.
    Seconds(0.1 + fill + 0.45);
    EXPECT_EQ(callbacks, 0);
    Seconds(0.2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(progress->animationState, 2);
    // Both ends are cut down to whole points before they are taken off the span. For a span of
    // 1000, p0 = 0.25 and f = 0.75 this gives 1000 - 250 - 250 = 500.
    const int reached = span - static_cast<int>(std::floor(p0 * span)) - static_cast<int>(std::floor((1 - f) * span));
    // Must stop the test when nothing was sampled, since end() - 1 is invalid on an empty vector.
    ASSERT_FALSE(awards.empty());
    EXPECT_EQ(*std::max_element(awards.begin(), awards.end() - 1), reached) << "the count before the final text";
    // Equal neighbours pass, so this demands that the count does not run backwards from frame to
    // frame.
    EXPECT_TRUE(std::is_sorted(awards.begin(), awards.end()));
    EXPECT_EQ(progress->gainedXpText->text(), "AWARD SCORE + " + std::to_string(gained) + " XP");
    EXPECT_FLOAT_EQ(progress->progressBarDifference->value(), f);
    EXPECT_EQ(progress->levelNameText->text(), "LEVEL 2");
}

TEST_F(LevelProgressTest, TwoLevelsGainedTakeThreePassesWithPauses) {
    const auto& levels = Levels();
    // 250 points into index 1, with the target 250 points into index 3. Two thresholds lie between
    // them, hence one pass each for indices 1, 2 and 3.
    const int start = levels.Levels[1].ScoreNeeded + 250;
    const int target = levels.Levels[3].ScoreNeeded + 250;
    MakeProgress(start, target - start);
    ShowProgress();
    const double f = kx_GameResumeProProgress::Fraction(target);
    // 2 s wait; passes of 2 s, 0.7 + 2 s and 0.7 + 2·f s; three flashes of 0.5 s.
    const double total = 2 + 2 + 2.7 + 0.7 + 2 * f + 1.5;
    // With f = 0.25 the total is 8.9 + 0.5 = 9.4 s. The callback must be absent at 9.25 s and
    // present at 9.55 s, so a skipped pause or flash would fail one of the two checks.
    Seconds(total - 0.15);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(progress->levelBoxes[0]->levelNameText->text(), levels.Levels[3].Name) << "the third pass fills level 4";
    EXPECT_EQ(progress->levelBoxes[1]->levelNameText->text(), levels.Levels[4].Name);
    Seconds(0.3);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(progress->progressBarDifference->value(), static_cast<float>(f)) << "the last pass stops there";
    EXPECT_FLOAT_EQ(progress->progressBarBase->fillAmount(), 0.0f) << "later passes start from an empty bar";
    EXPECT_EQ(progress->gainedXpText->text(), "AWARD SCORE + " + std::to_string(target - start) + " XP");
}

TEST_F(LevelProgressTest, DisabledDuringTheFillShowsTheEndOnceWhenEnabledAgain) {
    const auto& levels = Levels();
    const int start = levels.Levels[1].ScoreNeeded + 100;
    MakeProgress(start, 1500);
    ShowProgress();
    // The fill begins after 2 s, so the view is switched off half a second into it.
    Seconds(2.5);
    progress->gameObject()->SetActive(false);
    EXPECT_EQ(progress->animationState, -1);
    // An inactive view must not report the end, however long it stays off.
    Seconds(5);
    EXPECT_EQ(callbacks, 0);
    // Enabling jumps straight to the final state and calls back during this very call, as no frame
    // is run before the checks.
    progress->gameObject()->SetActive(true);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(progress->animationState, 2);
    // 1500 points may cross thresholds, so the level reached is looked up from the table instead
    // of being assumed.
    const int level = levels.GetLevelID(start + 1500);
    EXPECT_EQ(progress->levelNameText->text(), engine::ToUpper(levels.Levels[static_cast<std::size_t>(level)].Name));
    EXPECT_EQ(progress->gainedXpText->text(), "AWARD SCORE + 1500 XP");
    // Long enough for a leftover timer or coroutine to show itself as a second callback.
    Seconds(12);
    EXPECT_EQ(callbacks, 1) << "the stopped sequence never finishes on its own";
}

TEST_F(LevelProgressTest, AtTheLastLevelTheBarShowsFullWithItsTexts) {
    const auto& levels = Levels();
    const LevelInfo& last = levels.Levels.back();
    // The score goes from 40 to 100 points past the last threshold. With no further level to
    // measure against, the bar is expected full and the relative text reads span / span, whatever
    // the real surplus is.
    MakeProgress(last.ScoreNeeded + 40, 60);
    ShowProgress();
    // The wait, a pass of at most 2 s and the 0.5 s flash need at most 4.5 s.
    Seconds(6);
    ASSERT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(progress->progressBarDifference->value(), 1.0f);
    const int span = last.GetRelativeScoreNeeded();
    EXPECT_EQ(progress->relativeXpText->text(), std::to_string(span) + " / " + std::to_string(span));
    EXPECT_EQ(progress->levelNameText->text(), engine::ToUpper(last.Name));
    EXPECT_EQ(progress->gainedXpText->text(), "AWARD SCORE + 60 XP");
}

TEST_F(LevelProgressTest, ZeroDurationsFinishWithoutDividing) {
    const auto& levels = Levels();
    // The gain is as large as index 2's threshold, so the run goes through several levels and uses
    // the pause between passes as well as the fill.
    MakeProgress(levels.Levels[0].ScoreNeeded, levels.Levels[2].ScoreNeeded);
    // Progress is elapsed time over duration, so a zero duration could give infinity or NaN. The
    // finite checks on the bar and the pitch below would catch either.
    progress->fillBarDuration = 0;
    progress->newLevelFadeDuration = 0;
    ShowProgress();
    Seconds(6);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(std::isfinite(progress->progressBarDifference->value()));
    EXPECT_TRUE(std::isfinite(progress->audioSource->pitch));
}

TEST_F(LevelProgressTest, UnlocksAreTheNextCatalogueWeaponsByLevel) {
    const auto& levels = Levels();
    struct Case {
        int fromScore, count;
        std::vector<std::string> names;
    };
    const int level5 = levels.Levels[4].ScoreNeeded;  // index 4: unlock levels from 4 on
    // The count is an upper limit, not a promise: from level5 five are asked for and four remain.
    // A count of 0 returns the same five as a count of 5, so it does not mean an empty list.
    for (const Case& c : {Case{0, 5, {"Shotgun", "Molotov", "Sniper", "Burst Rifle", "Grenade Launcher"}},
                          Case{0, 2, {"Shotgun", "Molotov"}},
                          Case{0, 0, {"Shotgun", "Molotov", "Sniper", "Burst Rifle", "Grenade Launcher"}},
                          Case{level5, 5, {"Molotov", "Sniper", "Burst Rifle", "Grenade Launcher"}}}) {
        std::vector<std::string> names;
        for (const auto& item : levels.GetUnlocksList(c.fromScore, c.count)) names.push_back(item.Name);
        EXPECT_EQ(names, c.names) << c.fromScore << " / " << c.count;
    }
    // Unlocked up to the player's level number now.
    const auto list = kx_GameResumeProUnlocks::BuildList(0, 5, 4);
    // Guards the indexed reads below. The third argument is the player's level number, 4 here, and
    // an entry needing exactly that level already counts as unlocked.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_TRUE(list[0].Unlocked);   // level 3
    EXPECT_TRUE(list[1].Unlocked);   // level 4
    EXPECT_FALSE(list[2].Unlocked);  // level 5

    // The panel: one row per entry, "LEVEL n", the lock on what is still locked.
    content::hud::RegisterTemplates();
    GameObject* root = GameObject::Create("Unlocks");
    // Kept inactive while the template and the panel are assigned, because the rows are built on
    // activation and need both.
    root->SetActive(false);
    auto* panel = root->AddComponent<kx_GameResumeProUnlocks>();
    panel->unlockUITemplate = content::hud::kEndScreenUnlockRow;
    panel->unlocksPanel = GameObject::Create("Items");
    root->SetActive(true);
    ASSERT_TRUE(panel->itemsFetched);
    // Stops here on a wrong row count, before GetChild(0) is used.
    ASSERT_EQ(panel->unlocksPanel.get()->transform()->childCount(), 5);
    auto* first = panel->unlocksPanel.get()->transform()->GetChild(0)->gameObject()->GetComponent<kx_GMUnlockItem>();
    EXPECT_EQ(first->unlockLevelText->text(), "LEVEL 3");
    EXPECT_TRUE(first->blockUI.get()->activeSelf()) << "level 1 without an account";
    // Switching off and on runs the activation again. A second build would leave ten rows.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(panel->unlocksPanel.get()->transform()->childCount(), 5) << "built once";
}

TEST_F(LevelProgressTest, SimpleScreenFigures) {
    // The total must exceed the coin score to earn anything, and a coin score of 0 yields 0
    // instead of a division by zero.
    EXPECT_EQ(kx_GameFinish::Coins(1000, 1000), 0) << "exactly the coin score gives none";
    EXPECT_EQ(kx_GameFinish::Coins(1001, 1000), 15);
    EXPECT_EQ(kx_GameFinish::Coins(5000, 0), 0);
    // Halves go to the even neighbour: 90.5 falls to 90 while 91.5 rises to 92.
    EXPECT_EQ(kx_GameFinish::RoundSeconds(90.5), 90);
    EXPECT_EQ(kx_GameFinish::RoundSeconds(91.5), 92);
    EXPECT_EQ(kx_GameFinish::RoundSeconds(90.6), 91);
    // Without kills the value is the negated deaths, and without deaths it is the kills. Otherwise
    // it is a whole-number division, so 7 / 2 gives 3.
    EXPECT_EQ(kx_GameFinish::KillDeathValue(0, 2), -2);
    EXPECT_EQ(kx_GameFinish::KillDeathValue(7, 2), 3);
    EXPECT_EQ(kx_GameFinish::KillDeathValue(5, 0), 5);

    // Through the screen, in an offline room.
    net::Network().SetOfflineMode(true);
    net::Network().CreateRoom("Offline Room");
    // A tick lets the room creation take effect before the properties are written.
    client.Tick(1.0f / 60.0f);
    ASSERT_TRUE(net::Network().InRoom());
    // The figures are read from the player's room properties, so these must be in place before
    // CollectData.
    net::Network().LocalPlayer()->SetCustomProperties(net::NetHashtable{
        {"Kills", net::NetValue(std::int32_t(0))}, {"Deaths", net::NetValue(std::int32_t(2))},
        {"Score", net::NetValue(std::int32_t(1000))}});
    client.Tick(1.0f / 60.0f);
    GameObject* hud = content::hud::BuildMatchHud(content::hud::EndScreenKind::Simple);
    client.Tick(1.0f / 60.0f);
    kx_UIReferences* hub = hud->GetComponent<kx_UIReferences>();
    auto* finish = dynamic_cast<kx_GameFinish*>(hub->ResumeScreen.get());
    ASSERT_NE(finish, nullptr) << "the simple screen is the hub's end screen";
    // The argument includes inactive objects, so a full end screen that was merely hidden would
    // still be found.
    EXPECT_EQ(FindObjectOfType<kx_GameResumePro>(true), nullptr) << "and the full one is gone";
    // Called directly so the texts can be checked before the screen opens. With 0 kills and 2
    // deaths the ratio text takes the negated deaths, -2.
    finish->CollectData();
    EXPECT_EQ(finish->KDRText->text(), "-2\n<size=10>KDR</size>");
    EXPECT_EQ(finish->KillsText->text(), "KILLS: <b>0</b>");
    EXPECT_EQ(finish->DeathsText->text(), "DEATHS: <b>2</b>") << "the plural of the localized word";
    EXPECT_EQ(finish->CoinsText->text(), "+0\n<size=9>COINS</size>") << "1000 in total";
    finish->Show();
    EXPECT_TRUE(finish->Content.get()->activeSelf());
    // Show schedules the return to the lobby. No tick follows, so the test checks the pending call
    // without leaving the room.
    EXPECT_TRUE(finish->IsInvoking("GoToLobby"));
}

}  // namespace
