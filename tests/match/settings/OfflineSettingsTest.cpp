// An offline match on Depot starts with the stored settings profile applied,
// and the pause menu opens the settings screen whose apply reaches the player.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_CameraViewUISetting.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UITestDriver.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/kx_PlayerReferences.h"
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"
#include "support/OfflineMatchFixture.h"

using namespace Vantor;
using namespace engine;

namespace {

// Runs whole offline matches and checks settings from both ends: what is stored reaches the engine
// and the player, and what is picked in the pause menu reaches the player too. Each test prepares
// a match, loads the returned scene and runs frames until the local player exists, then drives the
// menu through widget names and reads the result from live objects. Preferences must be stored
// before the scene loads, because the first checks follow shortly after. The selected view mode is
// static, so it outlasts a single test.
class OfflineSettings : public vantor_test::OfflineMatchFixture {
protected:
    OfflineSettings() : OfflineMatchFixture(3) {}
    void SetUp() override {
        OfflineMatchFixture::SetUp();
        Screen::SetResolution(1920, 1080, true);
    }
    // Values go in as text, numbers included, under the product name, ".msetting." and the
    // option's name. The last check of the first test reads the same key form back.
    static void Store(const std::string& name, const std::string& value) {
        PlayerPrefs::SetString(Application::productName() + ".msetting." + name, value);
    }

    // Base members are constructed before this one, so the inherited client already exists when
    // the driver takes it.
    ui::UITestDriver driver{client, 1.0f / 60.0f};
};

TEST_F(OfflineSettings, TheStoredProfileIsAppliedAndThePauseMenuOpensTheSettings) {
    Store("Quality", "4");
    // This is a choice, not a rate: 3 ends up as a target of 144 below, whereas the FOV of 80 is
    // used as it stands.
    Store("Frame Rate", "3");
    Store("Audio", "0");
    Store("FOV", "80");
    std::string error;
    const auto scene = zt_OfflineModeManager::PrepareOfflineMatch(GameMode::TDM, 60, error);
    ASSERT_TRUE(scene) << error;
    ASSERT_TRUE(SceneManager::LoadScene(*scene));
    Run(0.5f);
    // Exactly one match is required, so applying the profile twice during the load fails too.
    EXPECT_EQ(Count("Runtime settings applied: quality 4 (Very High), target frame rate 144"), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    EXPECT_EQ(Application::targetFrameRate(), 144);
    EXPECT_TRUE(AudioListener::pause());

    // The checks above read engine-wide state; those below need a spawned player, hence the longer
    // run.
    Run(5);
    kx_GameManager* manager = kx_GameManager::Instance();
    ASSERT_TRUE(manager && manager->LocalPlayer);
    kx_PlayerReferences* hub = manager->LocalPlayerReferences.get();
    ASSERT_TRUE(hub && hub->playerCamera);
    EXPECT_FLOAT_EQ(hub->playerCamera->fieldOfView, 80);
    auto* body = dynamic_cast<kx_FirstPersonController*>(hub->firstPersonController.get());
    ASSERT_TRUE(body);

    // The pause button opens the menu; its header opens the settings.
    ASSERT_TRUE(driver.Tap("Pause"));
    Run(0.2f);
    ASSERT_TRUE(kx_PauseMenuBase::IsMenuOpen());
    ASSERT_TRUE(driver.Click("Settings Button"));
    ASSERT_NE(driver.Find("Settings Screen(Clone)/Graphics"), nullptr);
    ASSERT_TRUE(driver.Click("Gameplay Tab"));
    Run(0.1f);
    // 70 differs from the stored 80, so the camera can only show it if the slider's value was
    // applied.
    driver.Get<ui::Slider>("FOV/Slider")->SetValue(70);
    driver.Get<ui::Slider>("Sensitivity/Slider")->SetValue(5.5f);
    ASSERT_TRUE(driver.Click("Apply"));
    Run(0.1f);
    // The camera and controller were fetched before the menu opened, so the change must reach the
    // player already in the match.
    EXPECT_FLOAT_EQ(hub->playerCamera->fieldOfView, 70);
    EXPECT_FLOAT_EQ(body->GetMouseLook()->sensitivity, 5.5f);
    EXPECT_FALSE(kx_PauseMenuBase::IsMenuOpen()) << "apply resumes the match";
    EXPECT_EQ(PlayerPrefs::GetString(Application::productName() + ".msetting.FOV"), "70");
}

// The camera-view option on the display page of the pause menu's settings, in a first-person room:
// each applied choice reaches the player's camera switcher, and the option shows the view in use.
TEST_F(OfflineSettings, TheCameraViewOptionTurnsThePlayersViewBothWays) {
    std::string error;
    const auto scene = zt_OfflineModeManager::PrepareOfflineMatch(GameMode::TDM, 60, error);
    ASSERT_TRUE(scene) << error;
    ASSERT_TRUE(SceneManager::LoadScene(*scene));
    Run(5.5f);
    kx_GameManager* manager = kx_GameManager::Instance();
    ASSERT_TRUE(manager && manager->LocalPlayer);
    auto* views = manager->LocalPlayer->GetComponent<kx_PlayerCameraSwitcher>();
    ASSERT_TRUE(views && views->isActiveAndEnabled());
    ASSERT_EQ(views->playerViewMode, MPlayerViewMode::FirstPerson);
    // A fatal assertion inside a lambda leaves only the lambda, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    const auto openOption = [this] {
        ASSERT_TRUE(driver.Tap("Pause"));
        Run(0.2f);
        ASSERT_TRUE(driver.Click("Settings Button"));
        ASSERT_TRUE(driver.Click("Display Tab"));
        Run(0.6f);
    };
    // Apply also closes the menu, which lets openOption start from the pause button again.
    const auto choose = [this](const char* arrow) {
        ASSERT_TRUE(driver.Click(std::string("Camera View/") + arrow));
        ASSERT_TRUE(driver.Click("Apply"));
        Run(0.1f);
    };

    ASSERT_NO_FATAL_FAILURE(openOption());
    EXPECT_EQ(driver.ReadText("Camera View/Value"), "FIRST PERSON");
    ASSERT_NO_FATAL_FAILURE(choose("Next"));
    // Both the static choice and the live player's switcher must change.
    EXPECT_EQ(kx_PlayerCameraSwitcher::SelectedViewMode, MPlayerViewMode::ThirdPerson);
    EXPECT_EQ(views->playerViewMode, MPlayerViewMode::ThirdPerson);

    // Opened again it shows third person; first person, the room's own view, takes the player back.
    ASSERT_NO_FATAL_FAILURE(openOption());
    EXPECT_EQ(driver.ReadText("Camera View/Value"), "THIRD PERSON");
    ASSERT_NO_FATAL_FAILURE(choose("Previous"));
    EXPECT_EQ(views->playerViewMode, MPlayerViewMode::FirstPerson);

    // A view changed by the view button is what the option shows next.
    views->SetViewMode(MPlayerViewMode::ThirdPerson);
    ASSERT_NO_FATAL_FAILURE(openOption());
    EXPECT_EQ(driver.ReadText("Camera View/Value"), "THIRD PERSON");
    // Nothing was applied since SetViewMode, so the static choice has to follow a change made
    // outside the settings screen.
    EXPECT_EQ(kx_PlayerCameraSwitcher::SelectedViewMode, MPlayerViewMode::ThirdPerson);
    // Clears the static choice so that a later test in this process does not start with third
    // person selected.
    kx_PlayerCameraSwitcher::SelectedViewMode = MPlayerViewMode::None;
}

}  // namespace
