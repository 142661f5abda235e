// Every screen an offline match on Depot shows, from the player's first steps
// to the end screen, drawn offscreen: the mid-match frame, the pause menu on
// the scoreboard, the kill card, the round-finish card, the end screen and its
// final scoreboard. On each, every image drawn has a picture (a sprite with a
// texture: no white boxes) and no two shown texts overlap. The pictures are
// kept under VANTOR_PICTURES_DIR when it is set.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "../ScreenAudit.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "content/TeamColours.h"
#include "foundation/config/kx_GameData.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_MiniMapItem.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "match/hud/kx_UIReferences.h"
#include "match/hud/scoreboard/kx_PlayerScoreboardTable.h"
#include "match/hud/scoreboard/kx_PlayerScoreboardUI.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITestDriver.h"
#include "platform/window/GameWindow.h"

using namespace Vantor;
using namespace engine;
using content::testing::AuditScreen;
using content::testing::ScreenAudit;
using content::testing::ShownText;

namespace {

// Plays matches without a window and opens an offscreen one just for a frame that is to be judged.
// RunUntil ticks the game until a screen's object can be found by its path, Picture draws and
// saves one frame and returns what AuditScreen reads from it, and the checks then work on that
// reading. The blocks of the first test are stages of a single match, so their order matters: the
// pause menu has to be closed before the kill card is awaited, and the end screen has to be up
// before its scoreboard tab is tapped. All times are game seconds made of 1/60 s ticks, not real
// time.
constexpr int kWidth = 1280, kHeight = 720;

class MatchScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps the directories of test processes running side by side apart;
        // TearDown deletes the whole directory.
        profile = std::filesystem::temp_directory_path() / ("vantor-screens-" + std::to_string(::getpid()));
        std::filesystem::create_directories(profile);
        Application::SetProfileDirectory(profile.string());
        PlayerPrefs::SetDirectory(profile.string());
        // Static state that outlives the fixture: without the reset here and in TearDown, one
        // test's room settings could reach the next.
        zt_OfflineModeManager::OfflineModeRoomInfo::Reset();
        content::RegisterScenes();
        kx_GameData::RuntimeInitialize();
        Screen::SetResolution(kWidth, kHeight, true);
    }
    void TearDown() override {
        zt_OfflineModeManager::OfflineModeRoomInfo::Reset();
        std::filesystem::remove_all(profile);
    }
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so 0.1 s gives 6 ticks even if
        // the float product comes out just under 6; 1.5 s gives 90.
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5f); ++f) client.Tick(1.0f / 60.0f);
    }
    // Plays until `done` holds (checked every tenth of a second), at most `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each step, so one that already holds costs no game time.
        // A limit of 20 s means 200 steps of 6 ticks.
        for (int step = 0; step < static_cast<int>(seconds * 10); ++step) {
            if (done()) return true;
            Run(0.1f);
        }
        // One last look, so a condition that came true during the final step still counts.
        return done();
    }
    // Relies on Find returning null for an object that exists but is hidden; the wave test waits
    // for the preparation panel to stop being found.
    bool Shown(std::string_view path) const { return driver.Find(path) != nullptr; }

    // Draws the next frame offscreen (the window is open for that frame only, so the match plays at
    // headless speed in between), keeps it as `name`.png when asked, and reads the screen.
    ScreenAudit Picture(const std::string& name) {
        window::WindowOptions options;
        options.mode = window::WindowOptions::Mode::Offscreen;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        auto window = window::GameWindow::Open(client, options, error);
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
        // void. The test therefore goes on without a window, and the block below has to check for
        // one.
        EXPECT_NE(window, nullptr) << error;
        // This tick draws the frame that is saved, and it also moves the match on by 1/60 s.
        client.Tick(1.0f / 60.0f);
        if (window) {
            const auto file = profile / (name + ".png");
            EXPECT_TRUE(window->SaveScreenshot(file.string(), error)) << error;
            // An empty variable counts as unset. The copy is needed because the profile directory
            // goes in TearDown, and copy_file does not create the target directory, so it has to
            // exist.
            if (const char* keep = std::getenv("VANTOR_PICTURES_DIR"); keep && *keep)
                std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        // The local window closes only on return, so the screen is read while it is still open.
        return AuditScreen();
    }
    // Compares the whole string with its case: "TEAM1" does not match a text "Team1", nor a longer
    // text that contains it.
    static bool HasText(const ScreenAudit& audit, const std::string& text) {
        for (const ShownText& shown : audit.texts)
            if (shown.text == text) return true;
        return false;
    }

    Engine client{EngineOptions{3, "", false}};
    // Declared after client because it is built from it, and members are constructed in the order
    // of declaration.
    ui::UITestDriver driver{client, 1.0f / 60.0f};
    std::filesystem::path profile;
};

// The scoreboard's team tables: the header and every row of a team in that team's colour.
void ExpectOneColourPerTeam() {
    int rows = 0;
    for (auto* table : FindObjectsOfType<kx_PlayerScoreboardTable>()) {
        // Tables of any other team are passed over; only the two playing teams have their colour
        // checked.
        if (table->team != Team::Team1 && table->team != Team::Team2) continue;
        const Color team = content::TeamColour(table->team);
        for (const auto& graphic : table->teamColorGraphics)
            if (graphic) {
                const Color c = graphic->color();
                // Colours are floats from 0 to 1, so 0.01 is about two and a half of 255 levels.
                // Alpha is left out, so a translucent header in the right hue passes.
                EXPECT_TRUE(std::fabs(c.r - team.r) < 0.01f && std::fabs(c.g - team.g) < 0.01f && std::fabs(c.b - team.b) < 0.01f)
                    << TeamName(table->team) << " header";
            }
        for (auto* row : table->gameObject()->GetComponentsInChildren<kx_PlayerScoreboardUI>()) {
            const Color c = row->Background->color();
            ++rows;
            EXPECT_TRUE(std::fabs(c.r - team.r) < 0.01f && std::fabs(c.g - team.g) < 0.01f && std::fabs(c.b - team.b) < 0.01f)
                << TeamName(table->team) << " row " << row->gameObject()->name();
        }
    }
    // With no tables or rows the loops above would check nothing and pass, so a minimum number of
    // rows is required.
    EXPECT_GT(rows, 2) << "the tables list the room's players and bots";
}

TEST_F(MatchScreens, EveryScreenOfAMatchDrawsPicturesAndKeepsItsTextsApart) {
    std::string error;
    const auto scene = zt_OfflineModeManager::PrepareOfflineMatch(GameMode::TDM, 30, error);
    ASSERT_TRUE(scene) << error;
    ASSERT_TRUE(SceneManager::LoadScene(*scene));
    // The manager's instance can still be null while the scene starts, so it is tested before the
    // player is read.
    ASSERT_TRUE(RunUntil([] { return kx_GameManager::Instance() && kx_GameManager::Instance()->LocalPlayer; }, 20));
    Run(3);

    {
        SCOPED_TRACE("the mid-match frame");
        const ScreenAudit audit = Picture("match");
        EXPECT_TRUE(audit.clean()) << audit.Describe();
        EXPECT_TRUE(HasText(audit, "RADIO"));
        // The team scores lie on the screen, either side of the round timer at the top.
        for (const char* team : {"Team1", "Team2"}) {
            // The returned pointer leads into the audit's own texts, so it is valid only as long
            // as audit lives, here to the end of the block.
            const ShownText* score = audit.Find(std::string("Team Death Match Score/Content/") + team + "/Score");
            ASSERT_NE(score, nullptr) << team << "'s score is not shown";
            EXPECT_TRUE(score->extent.xMin() >= 0 && score->extent.xMax() <= kWidth && score->extent.yMin() >= 0 &&
                        score->extent.yMax() <= kHeight)
                << team << "'s score lies off the screen";
            // The middle of the screen is x = 640, so the centre of each score has to lie between
            // 480 and 800.
            EXPECT_LT(std::fabs(score->extent.center().x - kWidth / 2.0f), 160.0f) << team;
        }
        // The team mates' dots stay within the minimap's frame.
        GameObject* panel = driver.Find("MiniMap Panel");
        ASSERT_NE(panel, nullptr);
        const Rect frame = ui::RectTransform::Of(panel)->WorldRect();
        int dots = 0;
        for (auto* item : FindObjectsOfType<kx_MiniMapItem>())
            if (ui::RectTransform* dot = item->GraphicRect.get(); dot && dot->gameObject()->activeInHierarchy()) {
                const Rect r = dot->WorldRect();
                ++dots;
                // Half a pixel of slack on each side, so that rounding at the frame's edge does
                // not count as leaving it.
                EXPECT_TRUE(r.xMin() >= frame.xMin() - 0.5f && r.xMax() <= frame.xMax() + 0.5f &&
                            r.yMin() >= frame.yMin() - 0.5f && r.yMax() <= frame.yMax() + 0.5f)
                    << item->gameObject()->name() << "'s dot leaves the minimap";
            }
        // Items with no dot or a hidden one are skipped above, so without this an empty minimap
        // would pass.
        EXPECT_GT(dots, 0) << "team mates show on the minimap";
    }
    {
        SCOPED_TRACE("the pause menu on the scoreboard");
        ASSERT_TRUE(driver.Tap("Pause"));
        Run(0.3f);
        ASSERT_TRUE(kx_PauseMenuBase::IsMenuOpen());
        const ScreenAudit audit = Picture("pause-menu");
        EXPECT_TRUE(audit.clean()) << audit.Describe();
        EXPECT_TRUE(HasText(audit, "SUICIDE")) << "the menu holds its suicide button";
        ExpectOneColourPerTeam();
        // Closed as Escape closes it: the menu's buttons go with it.
        kx_RoomMenu::Instance()->TogglePause();
        Run(0.3f);
        EXPECT_FALSE(kx_PauseMenuBase::IsMenuOpen());
        // AuditScreen is called directly here, not through Picture, so the check needs no window
        // and saves no file.
        EXPECT_FALSE(HasText(AuditScreen(), "SUICIDE")) << "no suicide button left on the HUD";
    }
    {
        SCOPED_TRACE("the kill card");
        // The local player stands where it spawned; the bots find it.
        ASSERT_TRUE(RunUntil([&] { return Shown("Kill Cam/Content"); }, 25)) << "the local player was never killed";
        Run(0.5f);
        const ScreenAudit audit = Picture("kill-card");
        EXPECT_TRUE(audit.clean()) << audit.Describe();
        const ShownText* killer = audit.Find("Kill Cam/Content/Killer");
        // Only the presence of the name is checked, not whose it is.
        ASSERT_NE(killer, nullptr) << "the card names the killer";
    }
    {
        SCOPED_TRACE("the round-finish card");
        ASSERT_TRUE(RunUntil([&] { return Shown("Round Finish/Content"); }, 40));
        Run(1.5f);
        const ScreenAudit audit = Picture("round-finish");
        EXPECT_TRUE(audit.clean()) << audit.Describe();
        // The winner under its heading; the countdown's words and seconds on one line of their own below.
        const ShownText* heading = audit.Find("Winner Heading");
        const ShownText* winner = audit.Find("Final Winner");
        const ShownText* words = audit.Find("Final Text");
        const ShownText* count = audit.Find("Final Count");
        // All four are checked together before any is read, since a text that is not shown comes
        // back as null.
        ASSERT_TRUE(heading && winner && words && count);
        EXPECT_EQ(winner->text, "No One");
        // Screen y grows upwards, so the heading is above when its lower edge is higher than the
        // winner's upper edge. One pixel of overlap is allowed: with the winner's top at 400, the
        // heading's bottom has to be above 399.
        EXPECT_GT(heading->extent.yMin(), winner->extent.yMax() - 1);
        EXPECT_GT(winner->extent.yMin(), words->extent.yMax());
        // The two texts count as one line when their centres are within 4 pixels in height; the
        // next check puts the number to the right of the words.
        EXPECT_NEAR(words->extent.center().y, count->extent.center().y, 4.0f);
        EXPECT_GT(count->extent.xMin(), words->extent.xMax());
    }
    {
        SCOPED_TRACE("the end screen");
        ASSERT_TRUE(RunUntil([&] { return Shown("End Screen/View/Results/Stats"); }, 20)) << "the statistics never showed";
        Run(0.5f);
        const ScreenAudit audit = Picture("end-screen");
        EXPECT_TRUE(audit.clean()) << audit.Describe();
        // Texts from the HUD and the round-finish card, which the end screen has to hide. "No One"
        // is the same winner text that the stage before expected to see.
        for (const char* covered : {"Return to Lobby in", "No One", "RADIO", "LEAVE"})
            EXPECT_FALSE(HasText(audit, covered)) << "'" << covered << "' shows through the end screen";
        const ShownText* label = audit.Find("Continue/Text");
        ASSERT_NE(label, nullptr);
        const Rect button = ui::RectTransform::Of(driver.Find("End Screen/View/Results/Continue"))->WorldRect();
        // The label's centre is compared with the button's, so the check holds whatever the sizes
        // of the two, with 2 pixels of slack each way.
        EXPECT_NEAR(label->extent.center().x, button.center().x, 2.0f) << "CONTINUE in the middle of its button";
        EXPECT_NEAR(label->extent.center().y, button.center().y, 2.0f);
        EXPECT_NE(audit.Find("Level Box/Name Area/Name"), nullptr);
        EXPECT_NE(audit.Find("Gained XP"), nullptr);
    }
    {
        SCOPED_TRACE("the final scoreboard");
        ASSERT_TRUE(driver.Tap("Scoreboard Tab"));
        Run(0.2f);
        ASSERT_TRUE(Shown("End Screen/View/Scoreboard"));
        const ScreenAudit audit = Picture("end-scoreboard");
        EXPECT_TRUE(audit.clean()) << audit.Describe();
        int names = 0;
        // The comparison adds 1 or 0. The search matches "/Name" anywhere in the path, and a path
        // that holds it twice still counts once.
        for (const ShownText& shown : audit.texts) names += shown.path.find("/Name") != std::string::npos;
        EXPECT_GE(names, 4) << "both teams' players and bots are listed";
        EXPECT_TRUE(HasText(audit, "TEAM1") && HasText(audit, "TEAM2"));
        // The same check as for the pause menu, now on the tables of the end screen.
        ExpectOneColourPerTeam();
    }
}

// The zombie waves on Compound: the mode's display (wave, countdown, zombies left, notices) lies on the
// screen beside the HUD, in the preparation and in the wave.
TEST_F(MatchScreens, TheZombieWavesShowTheWaveTheCountdownAndTheNotices) {
    std::string error;
    const auto scene = zt_OfflineModeManager::PrepareOfflineMatch(GameMode::ZM, std::nullopt, error);
    ASSERT_TRUE(scene) << error;
    ASSERT_TRUE(SceneManager::LoadScene(*scene));
    ASSERT_TRUE(RunUntil([] { return kx_GameManager::Instance() && kx_GameManager::Instance()->LocalPlayer; }, 20));
    const Rect screen(0, 0, kWidth, kHeight);
    // Returns false for null, so asserting it also guards the reads of text that follow. The width
    // test rejects a text that is present but takes up no room.
    const auto onScreen = [&](const ShownText* shown) {
        return shown && shown->extent.width > 0 && shown->extent.xMin() >= screen.xMin() &&
               shown->extent.xMax() <= screen.xMax() && shown->extent.yMin() >= screen.yMin() &&
               shown->extent.yMax() <= screen.yMax();
    };
    {
        SCOPED_TRACE("the preparation");
        ASSERT_TRUE(RunUntil([&] { return Shown("Zombie Waves/Content/Preparation/Countdown"); }, 10));
        Run(5);
        const ScreenAudit audit = Picture("zombies-preparation");
        EXPECT_TRUE(audit.clean()) << audit.Describe();
        const ShownText* wave = audit.Find("Zombie Waves/Content/Wave");
        ASSERT_TRUE(onScreen(wave)) << audit.Describe();
        EXPECT_EQ(wave->text, "WAVE 1");
        const ShownText* count = audit.Find("Preparation/Countdown");
        ASSERT_TRUE(onScreen(count));
        // Five seconds into a 60 s countdown about 55 are left; the bound of 50 leaves room for
        // time that ran before the wait noticed it. std::stoi throws if the text does not start
        // with a number.
        EXPECT_GT(std::stoi(count->text), 50) << "the 60 s countdown, a few seconds in";
    }
    {
        SCOPED_TRACE("the wave");
        // Longer than the whole 60 s countdown, so the preparation has to end within the wait if
        // the countdown runs at all.
        ASSERT_TRUE(RunUntil([&] { return !Shown("Zombie Waves/Content/Preparation"); }, 70));
        Run(1);
        const ScreenAudit audit = Picture("zombies-wave");
        EXPECT_TRUE(audit.clean()) << audit.Describe();
        const ShownText* notice = audit.Find("Zombie Waves/Content/Notice");
        // The picture is taken about a second into the wave, while the notice is still within its
        // 4 s.
        ASSERT_TRUE(onScreen(notice));
        EXPECT_EQ(notice->text, "Wave 1 Started");
        const ShownText* left = audit.Find("Zombie Waves/Content/Remaining/Count");
        ASSERT_TRUE(onScreen(left));
        EXPECT_EQ(left->text, "20");
        const ShownText* label = audit.Find("Zombie Waves/Content/Remaining/Label");
        ASSERT_TRUE(onScreen(label));
        EXPECT_EQ(label->text, "ZOMBIES LEFT");
        const ShownText* team = audit.Find("Zombie Waves/Content/Team List/Local Card/Name");
        ASSERT_TRUE(onScreen(team));
        EXPECT_NE(team->text.find("Single Player"), std::string::npos) << "the local player's card: " << team->text;
        // With the second before the picture and the drawn frame, these four make just over 5 s
        // since the wave was seen to start, past the notice's 4 s.
        Run(4);
        EXPECT_EQ(AuditScreen().Find("Zombie Waves/Content/Notice"), nullptr) << "the notice goes after 4 s";
    }
}

}  // namespace
