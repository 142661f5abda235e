// The lobby applies the stored settings profile when it starts: quality, the
// target frame rate of "Frame Rate" and the music volume; a "Frame Rate"
// outside the refresh rates keeps the target frame rate.

#include <gtest/gtest.h>

#include "support/AccountClient.h"
#include <unistd.h>

#include <filesystem>

#include "accounts/lobby/kx_LobbyUI.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {

// Starts the real lobby scene on a throwaway profile directory and reads the outcome from the
// engine's global state and the log. The order matters: SetUp points the application and the
// preferences at the directory, each test then writes raw strings with Store and opens a log
// capture, and only after that does Enter load the scene, because the settings are read and logged
// during the lobby's start.
class LobbySettings : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        profile = std::filesystem::temp_directory_path() / ("vantor-lobby-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(profile);
        std::filesystem::create_directories(profile);
        Application::SetProfileDirectory(profile.string());
        PlayerPrefs::SetDirectory(profile.string());
        Vantor::kx_GameData::RuntimeInitialize();
        content::RegisterScenes();
    }
    void TearDown() override { std::filesystem::remove_all(profile); }
    static void Store(const std::string& name, const std::string& value) {
        PlayerPrefs::SetString(Application::productName() + ".msetting." + name, value);
    }
    void Enter() {
        testsupport::AddAccountClient();
        ASSERT_TRUE(SceneManager::LoadScene("MainMenu"));
        for (int i = 0; i < 6; ++i) client.Tick(1.0f / 60.0f);
        ASSERT_NE(Vantor::kx_LobbyUI::Instance(), nullptr);
    }
    Engine client{EngineOptions{1, "", false}};
    std::filesystem::path profile;
};

TEST_F(LobbySettings, TheLobbyAppliesTheStoredProfileWhenItStarts) {
    Store("Quality", "1");
    Store("Frame Rate", "2");
    // A decimal comma in the stored text must still give 0.25.
    Store("Music Volume", "0,25");
    LogCapture log;
    Enter();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // The stored 2 is an index into the refresh rates, not a rate; it selects 120.
    EXPECT_EQ(Application::targetFrameRate(), 120);
    EXPECT_FLOAT_EQ(Vantor::kx_Vantor::MusicVolume, 0.25f);
    EXPECT_EQ(log.Count("Runtime settings applied: quality 1 (Low), target frame rate 120"), 1);
}

TEST_F(LobbySettings, AFrameRateOutsideTheRatesKeepsTheTarget) {
    Application::SetTargetFrameRate(30);
    // Six rates make 0 to 5 the valid indices, so 12 selects nothing and the 30 set above has to
    // survive.
    Store("Frame Rate", "12");
    LogCapture log;
    Enter();
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_EQ(log.Count("The frame rate 12 of 'Frame Rate' is not one of the 6 refresh rates; the target frame rate stays 30."), 1);
}

}  // namespace
