// The lobby scene's screen manager: one call hides every window, the black
// screen fades both ways, and a question runs only the chosen answer.

#include <gtest/gtest.h>

#include "support/AccountClient.h"
#include <unistd.h>

#include <filesystem>

#include "../ScreenAudit.h"

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/kx_Lobby.h"
#include "accounts/lobby/kx_LobbyRoomCreator.h"
#include "accounts/lobby/kx_LobbyUI.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

using namespace engine;
using Vantor::kx_LobbyUI;

namespace {

// The cases run the real "MainMenu" scene in one engine that moves only when a test ticks it, so a
// fade can be stopped halfway and measured. SetUp builds a fresh profile and loads the scene; the
// cases then reach the lobby's objects through their singletons and call them directly, without
// input events. Loading the scene again replaces those objects, so a pointer to them has to be
// fetched anew afterwards.
class LobbySceneTest : public ::testing::Test {
protected:
    // The order matters: the profile is emptied and set first so that no preferences of an earlier
    // run are read, and the scenes must be registered before "MainMenu" can be loaded by name. The
    // short run at the end gives the new objects their first frames.
    void SetUp() override {
        profile = std::filesystem::temp_directory_path() / ("vantor-lobby-" + std::to_string(::getpid()));
        std::filesystem::remove_all(profile);
        std::filesystem::create_directories(profile);
        Application::SetProfileDirectory(profile.string());
        PlayerPrefs::SetDirectory(profile.string());
        Vantor::kx_GameData::RuntimeInitialize();
        content::RegisterScenes();
        testsupport::AddAccountClient();
        ASSERT_TRUE(SceneManager::LoadScene("MainMenu"));
        Seconds(0.1);
    }
    void TearDown() override { std::filesystem::remove_all(profile); }
    // Ticks in steps of 1/60 s until the span has passed on the unscaled clock, so the time scale
    // has no influence; 0.1 s is 6 ticks. The small tolerance keeps rounding in the summed steps
    // from costing one tick more.
    void Seconds(double s) {
        const double end = client.time().unscaledTime + s;
        while (client.time().unscaledTime < end - 1e-6) client.Tick(1.0f / 60.0f);
    }
    Engine client{EngineOptions{1, "", false}};
    std::filesystem::path profile;
};

TEST_F(LobbySceneTest, HideAllHidesEveryWindowAndThePasswordWindow) {
    kx_LobbyUI* lobby = kx_LobbyUI::Instance();
    ASSERT_NE(lobby, nullptr);
    ASSERT_FALSE(lobby->windows.empty());
    ASSERT_TRUE(lobby->EnterPasswordUI);
    lobby->EnterPasswordUI.get()->SetActive(true);
    // Some windows (the room creation form) start hidden: every one is shown first.
    for (const auto& window : lobby->windows) window.UIRoot.get()->SetActive(true);
    lobby->HideAll();
    // Had the windows not been shown first, those that start hidden would pass here even if
    // HideAll skipped them.
    for (const auto& window : lobby->windows) EXPECT_FALSE(window.UIRoot.get()->activeSelf()) << window.Name;
    EXPECT_FALSE(lobby->EnterPasswordUI.get()->activeSelf());
}

TEST_F(LobbySceneTest, BlackScreenFadesInAndOut) {
    kx_LobbyUI* lobby = kx_LobbyUI::Instance();
    ASSERT_TRUE(lobby->blackScreenFader);
    auto* fader = lobby->blackScreenFader.get();
    bool faded = false;
    fader->FadeIn(0.3f, [&] { faded = true; });
    Seconds(0.15);
    // Only the open range is checked at half of the 0.3 s, so the test does not depend on the
    // shape of the fade.
    EXPECT_GT(fader->Alpha(), 0.0f);
    EXPECT_LT(fader->Alpha(), 1.0f);
    // Brings the total to 0.4 s, past the 0.3 s of the fade, so the callback must have run.
    Seconds(0.25);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(fader->Alpha(), 1.0f);
    fader->FadeOut(0.4f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(fader->Alpha(), 0.0f);
    EXPECT_FALSE(fader->gameObject()->activeSelf()) << "a faded-out layer stops covering the lobby";
}

TEST_F(LobbySceneTest, AFadeGivenNoLengthTakesTheFadersOwnThreeQuartersOfASecond) {
    auto* fader = kx_LobbyUI::Instance()->blackScreenFader.get();
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->duration, 0.75f);
    // Starts from fully transparent, whatever the opening of the scene left behind, so the fade
    // has the whole way to go.
    fader->SetAlpha(0);
    bool faded = false;
    // A length of 0 does not mean at once: it selects the fader's own duration.
    fader->FadeIn(0, [&] { faded = true; });
    // 0.7 s is just short of 0.75 s and the further 0.1 s goes just past it, which pins the length
    // from both sides.
    Seconds(0.7);
    EXPECT_FALSE(faded);
    EXPECT_LT(fader->Alpha(), 1.0f);
    Seconds(0.1);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(fader->Alpha(), 1.0f);
}

TEST_F(LobbySceneTest, ConfirmationRunsOnlyTheChosenAnswer) {
    auto* dialog = Vantor::Runtime::UI::kx_ConfirmationWindow::Instance();
    ASSERT_NE(dialog, nullptr);
    int yes = 0, no = 0;
    // Two separate counters show both that the chosen action ran once and that the other did not
    // run.
    kx_LobbyUI::ShowConfirmationWindow("Leave?", [&] { ++yes; }, [&] { ++no; });
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_EQ(dialog->Description(), "Leave?");
    dialog->Accept();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    // No cancel action: "no" only closes the dialog.
    kx_LobbyUI::ShowConfirmationWindow("Again?", [&] { ++yes; });
    dialog->Cancel();
    // Still 1 from the first dialog: cancelling the second does not run its accept action.
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
}

TEST_F(LobbySceneTest, NoticesOfTheLastMatchShowOnceInTheMessageWindow) {
    // Stand for what a match leaves behind. They are set before the scene loads, since the lobby
    // reads them while it opens.
    PlayerPrefs::SetInt("Kick", 1);
    PlayerPrefs::SetInt("MaxSuicide", 1);
    ASSERT_TRUE(SceneManager::LoadScene("MainMenu"));
    Seconds(0.1);
    kx_LobbyUI* lobby = kx_LobbyUI::Instance();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->messageWindow.get()->activeSelf());
    EXPECT_EQ(lobby->messageText.get()->text(),
              "You were kicked from the room.\nYou were removed from the match for too many suicides.");
    // The keys are removed once shown, and this is what keeps the notices from coming back on the
    // next load.
    EXPECT_FALSE(PlayerPrefs::HasKey("Kick"));
    EXPECT_FALSE(PlayerPrefs::HasKey("MaxSuicide"));
    lobby->CloseMessage();
    ASSERT_TRUE(SceneManager::LoadScene("MainMenu"));
    Seconds(0.1);
    EXPECT_FALSE(kx_LobbyUI::Instance()->messageWindow.get()->activeSelf()) << "told once";
}

TEST_F(LobbySceneTest, LobbyOffersTheEnabledModesAndMaps) {
    const Vantor::kx_GameData* data = Vantor::kx_GameData::Instance();
    ASSERT_NE(data, nullptr);
    auto* lobby = Vantor::kx_Lobby::Instance();
    auto* creator = Vantor::kx_LobbyRoomCreator::Instance();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(creator, nullptr);
    std::size_t enabledModes = 0, enabledMaps = 0;
    for (const auto& mode : data->gameModes) enabledModes += mode.isEnabled ? 1 : 0;
    for (const auto& map : data->AllScenes) enabledMaps += map.EnableMap ? 1 : 0;
    ASSERT_GT(enabledModes, 0u);
    ASSERT_GT(enabledMaps, 0u);
    // Equal counts together with the check of each entry rule out both a missing enabled mode and
    // a disabled one that slipped in.
    EXPECT_EQ(lobby->GameModes.size(), enabledModes);
    for (const auto& mode : lobby->GameModes) EXPECT_TRUE(mode.isEnabled);
    EXPECT_EQ(creator->MapList.size(), enabledMaps);
    for (const auto& map : creator->MapList) EXPECT_TRUE(map.EnableMap);
    EXPECT_FALSE(lobby->MaxPing.empty());
}

// The lobby as first shown, then each of its windows on its own: every image drawn has a picture (no
// white boxes) and no two shown texts overlap.
TEST_F(LobbySceneTest, EveryLobbyWindowDrawsPicturesAndKeepsItsTextsApart) {
    kx_LobbyUI* lobby = kx_LobbyUI::Instance();
    ASSERT_NE(lobby, nullptr);
    // Longer than the fader's own 0.75 s, so a fade of that length begun with the scene is over
    // before the screen is judged.
    Seconds(1);
    {
        SCOPED_TRACE("the lobby as it opens");
        const auto audit = content::testing::AuditScreen();
        EXPECT_TRUE(audit.clean()) << audit.Describe();
        // An empty screen would pass the audit as well; some text must have been found for the
        // result to mean anything.
        EXPECT_FALSE(audit.texts.empty());
    }
    for (const auto& window : lobby->windows) {
        GameObject* shown = window.UIRoot.get();
        ASSERT_NE(shown, nullptr);
        SCOPED_TRACE(shown->name());
        // Hides the window of the previous pass, so an overlap found below lies within this one
        // window.
        lobby->HideAll();
        shown->SetActive(true);
        Seconds(0.2);
        const auto audit = content::testing::AuditScreen();
        EXPECT_TRUE(audit.clean()) << audit.Describe();
    }
}

}  // namespace
