// The camera-view option of the settings screen: the player's choice of view
// for the whole run, and the option row as each view policy shows it.

#include <gtest/gtest.h>

#include "content/settings/SettingsScreen.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/hud/kx_CameraViewUISetting.h"
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/UITestDriver.h"
#include "player/thirdperson/ViewModes.h"
#include "player/thirdperson/kx_CameraViewSettings.h"

using namespace Vantor;

namespace {

// Checks that the settings option for first or third person writes the player's choice, and that
// its row appears only under policies that allow both views. The choice lives in a static member
// that outlasts each engine, so both tests count on finding None and put it back when they are
// done. The first test calls the option directly, while the second builds the real settings screen
// and works it by clicks.
TEST(CameraViewOption, TheChoiceIsKeptForTheRun) {
    EXPECT_EQ(kx_PlayerCameraSwitcher::SelectedViewMode, MPlayerViewMode::None);
    engine::Engine client{engine::EngineOptions{1, "", false}};
    auto* option = engine::GameObject::Create("View Option")->AddComponent<kx_CameraViewUISetting>();
    // The option's index maps to a view: 0 is first person and 1 is third person.
    option->OnChange(1);
    EXPECT_EQ(kx_PlayerCameraSwitcher::SelectedViewMode, MPlayerViewMode::ThirdPerson);
    option->OnChange(7);  // not a view: the choice stays
    EXPECT_EQ(kx_PlayerCameraSwitcher::SelectedViewMode, MPlayerViewMode::ThirdPerson);
    option->OnChange(0);
    EXPECT_EQ(kx_PlayerCameraSwitcher::SelectedViewMode, MPlayerViewMode::FirstPerson);
    // Without this the next test would start with first person chosen, and its hidden cases expect
    // None.
    kx_PlayerCameraSwitcher::SelectedViewMode = MPlayerViewMode::None;
}

// The settings screen's display page under each view policy of the build.
TEST(CameraViewOption, ASingleViewPolicyHidesTheRowAndTheOthersShowTheViewInUse) {
    struct Case {
        VantorGamePlayerView policy;
        bool shown;
    };
    // Each case gets a new engine and a new screen, so nothing built under one policy is seen
    // under the next.
    for (const Case& c : {Case{VantorGamePlayerView::FirstPersonOnly, false}, Case{VantorGamePlayerView::ThirdPersonOnly, false},
                          Case{VantorGamePlayerView::FirstPersonDefault, true},
                          Case{VantorGamePlayerView::ThirdPersonDefault, true}}) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        engine::Engine client{engine::EngineOptions{1, "", false}};
        engine::ui::UITestDriver driver{client};
        engine::Screen::SetResolution(1920, 1080, true);
        // Drops settings loaded earlier, so the policy is written to a fresh instance. This has to
        // happen before the screen is created, because the option decides by the policy whether to
        // show itself.
        kx_CameraViewSettings::Unload();
        kx_CameraViewSettings::Instance().gamePlayerView = c.policy;
        engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
        engine::GameObject* events = engine::GameObject::Create("EventSystem");
        // The event system, its input module and the canvas raycaster together turn the driver's
        // pointer into clicks on the widgets; the buttons would not respond without them.
        events->AddComponent<engine::ui::EventSystem>();
        events->AddComponent<engine::ui::StandaloneInputModule>();
        engine::GameObject* canvas = engine::ui::CreateUIObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::GraphicRaycaster>();
        content::settings::RegisterTemplates();
        engine::Templates::Instantiate(content::settings::kSettingsScreen, canvas->transform(), false);
        driver.Step(2);
        // The option sits on the display page, which has to be opened first. If the tab cannot be
        // clicked, the rest of the case means nothing.
        ASSERT_TRUE(driver.Click("Display Tab"));
        driver.Step(40);  // past the option's half second
        EXPECT_EQ(driver.Find("Display/Camera View") != nullptr, c.shown);
        if (c.shown) {
            // Outside a room the view in use is first person; the arrows choose and report the other.
            EXPECT_EQ(driver.ReadText("Camera View/Value"), "FIRST PERSON");
            // Showing the row is enough to store the view in use, even before an arrow is pressed.
            // That holds for ThirdPersonDefault too, where first person is still read here.
            EXPECT_EQ(kx_PlayerCameraSwitcher::SelectedViewMode, MPlayerViewMode::FirstPerson);
            ASSERT_TRUE(driver.Click("Camera View/Next"));
            EXPECT_EQ(driver.ReadText("Camera View/Value"), "THIRD PERSON");
            EXPECT_EQ(kx_PlayerCameraSwitcher::SelectedViewMode, MPlayerViewMode::ThirdPerson);
        } else {
            EXPECT_EQ(kx_PlayerCameraSwitcher::SelectedViewMode, MPlayerViewMode::None) << "a hidden option chooses nothing";
        }
        kx_PlayerCameraSwitcher::SelectedViewMode = MPlayerViewMode::None;
        // The changed policy must not stay behind in the shared settings for the next case.
        kx_CameraViewSettings::Unload();
    }
}

}  // namespace
