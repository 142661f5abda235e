// The runtime settings screen as a player uses it: selectors walked with the
// arrow buttons, sliders, the resolution and frame-rate pages, apply and revert.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <tuple>

#include "content/settings/SettingsScreen.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "match/settings/kx_FrameRate.h"
#include "match/settings/kx_FrameRateManager.h"
#include "match/settings/kx_ResolutionSettings.h"
#include "match/settings/kx_RuntimeSettings.h"
#include "platform/app/Application.h"
#include "platform/app/Display.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestDriver.h"

using namespace Vantor;
using namespace Vantor::Runtime::Settings;

namespace {

// Builds a bare UI scene without a match, opens the settings screen in it and operates it by
// object name through the test driver. A click changes the value shown, Apply carries the profile
// to the engine and the preferences, and Revert reads the stored values back, so most tests
// compare those places before and after a button. The frame-rate page and the custom sensitivity
// switch store their values at once instead. Some tests leave the screen out and drive the profile
// or a single component directly.
class SettingsScreen : public ::testing::Test {
protected:
    SettingsScreen() {
        // The profile belongs to a shared asset that the tests modify in place. Unloading it here
        // and again in the destructor gives each test the asset's own defaults, such as FOV 65 and
        // frame rate index 1.
        kx_GameData::UnloadAsset();
        // The process id and the test's name give each test its own preferences, so a value stored
        // by one can't show up as a default in another.
        dir = std::filesystem::temp_directory_path() /
              ("vantor-settings-screen-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        engine::PlayerPrefs::SetDirectory(dir.string());
        // The sink writes into a member of this fixture. That member is declared before the engine
        // and therefore destroyed after it, so lines logged while the engine shuts down still have
        // somewhere to go.
        engine.log().AddSink([this](const engine::LogEntry& e) { lines.push_back(e.message); });
        engine::Screen::SetResolution(1920, 1080, true);
        engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::ui::EventSystem>();
        es->AddComponent<engine::ui::StandaloneInputModule>();
        canvas = engine::ui::CreateUIObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::GraphicRaycaster>();
        // The templates have to be registered before Open can instantiate the screen.
        content::settings::RegisterTemplates();
    }
    ~SettingsScreen() override {
        kx_GameData::UnloadAsset();
        std::filesystem::remove_all(dir);
    }

    // The screen, opened on a window.
    void Open(const std::string& window) {
        engine::Templates::Instantiate(content::settings::kSettingsScreen, canvas->transform(), false);
        driver.Step(2);
        ASSERT_TRUE(driver.Click(window + " Tab"));
        driver.Step(2);
    }
    static std::string Key(const std::string& name) { return engine::Application::productName() + ".msetting." + name; }
    // Gives the live profile rather than a copy: a change made through it is what the screen and
    // ApplySettings see.
    kx_RuntimeSettingsProfile& Profile() { return *kx_Vantor::Settings(); }
    // Counts the log lines that contain the text; a line counts once even if the text occurs in it
    // twice.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    std::vector<std::string> lines;
    engine::Engine engine{engine::EngineOptions{1, "", false}};
    engine::ui::UITestDriver driver{engine, 1.0f / 60.0f};
    engine::GameObject* canvas = nullptr;
    std::filesystem::path dir;
};

TEST_F(SettingsScreen, SelectorsWrapBothWaysAndApplyStoresBoolsAsOneAndZero) {
    Open("Audio");
    EXPECT_EQ(driver.ReadText("Title"), "AUDIO");
    EXPECT_EQ(driver.ReadText("Audio/Value"), "ENABLE");  // the asset's "1"

    // Forward from the last option wraps to 0; nothing is stored before apply.
    ASSERT_TRUE(driver.Click("Audio/Next"));
    EXPECT_EQ(driver.ReadText("Audio/Value"), "DISABLE");
    // The asset's value is shown without having been written, so the key must be missing
    // altogether, not merely unchanged.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Key("Audio")));
    ASSERT_TRUE(driver.Click("Apply"));
    // The two options double as the stored value: option 0, DISABLE, is written as "0" and not as
    // "false".
    EXPECT_EQ(engine::PlayerPrefs::GetString(Key("Audio")), "0");
    EXPECT_TRUE(engine::AudioListener::pause());

    // Backward from 0 wraps to the last.
    ASSERT_TRUE(driver.Click("Audio/Previous"));
    EXPECT_EQ(driver.ReadText("Audio/Value"), "ENABLE");
    ASSERT_TRUE(driver.Click("Apply"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(Key("Audio")), "1");
    EXPECT_FALSE(engine::AudioListener::pause());

    // Six quality levels: backward from the stored "0" shows the last one.
    Profile().SetSettingOf("Quality", 0, true);
    ASSERT_TRUE(driver.Click("Graphics Tab"));
    driver.Step(2);
    // The page may still show the asset's level; Revert makes it read the stored 0.
    ASSERT_TRUE(driver.Click("Revert"));
    EXPECT_EQ(driver.ReadText("Quality/Value"), "VERY LOW");
    // One step back from 0 gives 5, the last of the six levels, and one step forward from 5 gives
    // 0 again.
    ASSERT_TRUE(driver.Click("Quality/Previous"));
    EXPECT_EQ(driver.ReadText("Quality/Value"), "ULTRA");
    ASSERT_TRUE(driver.Click("Quality/Next"));
    EXPECT_EQ(driver.ReadText("Quality/Value"), "VERY LOW");
}

TEST_F(SettingsScreen, ApplyRaisesTheEffectChangeAndTheSettingsChangeAndSetsTheEngine) {
    Open("Graphics");
    // Stays empty until the event arrives, which tells "not raised" apart from "raised with
    // everything off".
    std::optional<std::tuple<bool, bool, bool, bool, bool>> effects;
    int settingsChanges = 0;
    // The flags arrive in the order aberration, anti-aliasing, bloom, SSAO, motion blur. They are
    // all bools, so a swapped pair would compile and only the comparison below would show it.
    kx_EventHandler::onEffectChange.Add(nullptr, [&](bool c, bool a, bool b, bool s, bool m) {
        effects = std::make_tuple(c, a, b, s, m);
    });
    kx_EventHandler::onGameSettingsChange.Add(nullptr, [&] { ++settingsChanges; });

    // Defaults: aberration off, anti-aliasing 0, bloom on, SSAO off, blur off.
    ASSERT_TRUE(driver.Click("CrAberration/Next"));
    ASSERT_TRUE(driver.Click("Antialiasing/Next"));
    ASSERT_TRUE(driver.Click("Bloom/Next"));
    ASSERT_TRUE(driver.Click("Quality/Next"));  // 2 -> 3
    ASSERT_TRUE(driver.Click("Anisotropic/Previous"));  // 1 -> 0
    EXPECT_FALSE(effects) << "the profile is applied by the apply button only";
    ASSERT_TRUE(driver.Click("Apply"));
    ASSERT_TRUE(effects);
    // The two effects that were off are now on, bloom went from on to off, and the two untouched
    // ones keep their defaults.
    EXPECT_EQ(*effects, std::make_tuple(true, true, false, false, false));
    // Five settings were changed, but one apply raises one event.
    EXPECT_EQ(settingsChanges, 1);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(engine::QualitySettings::anisotropicFiltering(), engine::AnisotropicFiltering::Disable);
    // Anti-aliasing went from option 0 to 1; the test asks only that some anti-aliasing is on, not
    // for a sample count.
    EXPECT_NE(engine::QualitySettings::antiAliasing(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString(Key("Quality")), "3");
}

TEST_F(SettingsScreen, RevertReloadsWhatIsStoredAndSlidersWriteFloats) {
    Open("Gameplay");
    EXPECT_EQ(driver.ReadText("FOV/Value"), "65");
    auto* fov = driver.Get<engine::ui::Slider>("FOV/Slider");
    ASSERT_NE(fov, nullptr);
    // Setting the slider from code has to update the number beside it as well, just as dragging
    // would.
    fov->SetValue(80);
    EXPECT_EQ(driver.ReadText("FOV/Value"), "80");
    ASSERT_TRUE(driver.Click("Gyroscope/Next"));
    EXPECT_EQ(driver.ReadText("Gyroscope/Value"), "ENABLE");

    ASSERT_TRUE(driver.Click("Revert"));
    EXPECT_EQ(driver.ReadText("Gyroscope/Value"), "DISABLE");
    EXPECT_EQ(driver.ReadText("FOV/Value"), "65");
    // The slider itself must return to 65, not just its text, or the next apply would store 80
    // again.
    EXPECT_FLOAT_EQ(fov->value(), 65);

    // A value with a fraction shows that the setting is written as a float; rounding would store
    // 72 or 73.
    fov->SetValue(72.5f);
    ASSERT_TRUE(driver.Click("Apply"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(Key("FOV")), "72.5");
    // The same button now gives 72.5 instead of 65, because the apply in between changed what is
    // stored.
    ASSERT_TRUE(driver.Click("Revert"));
    EXPECT_FLOAT_EQ(fov->value(), 72.5f);
}

TEST_F(SettingsScreen, ASelectorBoundToAnotherTypeLogsAndKeepsItsOption) {
    engine::GameObject* go = engine::GameObject::Create("Probe");
    auto* selector = go->AddComponent<kx_SingleSettingsBinding>();
    // FOV is a float setting, which a selector of numbered options can't represent.
    selector->SettingKeyName = "FOV";
    selector->currentOption = 1;
    driver.Step(2);
    // The message comes from the selector's own start during the two steps, and only once.
    EXPECT_EQ(Count("Setting FOV is a invalid type"), 1);
    EXPECT_EQ(selector->currentOption, 1);
    selector->SettingKeyName = "Brightness";
    // The selector has already started, so the new name is read only by calling Load directly.
    selector->Load();
    EXPECT_EQ(Count("Setting Brightness is a invalid type"), 1);
}

TEST_F(SettingsScreen, WithoutASettingNameTheSelectorOnlyReportsItsOption) {
    engine::GameObject* go = engine::GameObject::Create("Room Mode");
    auto* selector = go->AddComponent<kx_SingleSettingsBinding>();
    // With no setting name the selector is a plain option list, and its listeners are the only way
    // its value gets out.
    selector->optionsNames = {"TDM", "FFA", "ELIM"};
    selector->currentOption = 2;
    std::vector<int> changes;
    selector->onChange.AddListener([&](int i) { changes.push_back(i); });
    driver.Step(2);
    EXPECT_EQ(changes, std::vector<int>{2}) << "once when it starts";
    // With three options, one step forward from 2 wraps to 0 and reports it.
    selector->ChangeOption(true);
    // Replacing the options reports as well; the current option is still 0, which gives the second
    // 0 in the list below.
    selector->SetOptions({"A", "B"}, true);
    // Writes the field directly, past any range check, to leave an index that two options can't
    // hold.
    selector->currentOption = 5;
    selector->ApplyCurrentValue(true);  // out of range: nothing
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 0}));
    selector->SetCurrentFromOptionName("B");
    EXPECT_EQ(selector->currentOption, 1);
    // The screen's revert has nothing to read for it: the option stays and nothing is logged.
    const std::size_t logged = lines.size();
    selector->Revert();
    EXPECT_EQ(selector->currentOption, 1);
    EXPECT_EQ(lines.size(), logged);
    // An unknown name leaves the option alone rather than falling back to the first one.
    selector->SetCurrentFromOptionName("Z");
    EXPECT_EQ(selector->currentOption, 1);
    // The fallback "none" comes back only if nothing was stored under the object's name.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Key("Room Mode"), "none"), "none");
}

TEST_F(SettingsScreen, TheResolutionPageShowsEachSizeOnceAndDisplayModeMinusOneIsTheCurrentMode) {
    // Five device modes with three sizes: 1920 x 1080 comes at three refresh rates, as device
    // indices 1, 2 and 3. The list is set before the page opens because the selector's options are
    // built from it.
    engine::Screen::SetResolutions({{1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 120}, {1920, 1080, 144}, {2560, 1440, 60}});
    engine::Screen::SetResolution(1920, 1080, engine::FullScreenMode::Windowed);
    Open("Display");
    auto* resolution = driver.Get<kx_SingleSettingsBinding>("Resolution");
    ASSERT_NE(resolution, nullptr);
    EXPECT_EQ(resolution->optionsNames, (std::vector<std::string>{"1280 X 720", "1920 X 1080", "2560 X 1440"}));
    EXPECT_EQ(resolution->currentOption, 1);
    const auto& handler = kx_ResolutionSettings::ResolutionHandler();
    // Two numberings are in play: the relative index counts the sizes shown, the absolute one the
    // device's modes. For 1920 x 1080 both are 1, so only the next size tells them apart.
    EXPECT_EQ(handler.CurrentResolutionAbsoluteID, 1);
    EXPECT_EQ(driver.ReadText("Display Mode/Value"), "WINDOWED");  // "Display Mode" -1

    // The kept entry's device index is what is stored.
    ASSERT_TRUE(driver.Click("Resolution/Next"));
    // The third size shown, relative index 2, is device mode 4. Storing 2 instead would mean 1920
    // x 1080 at 120.
    EXPECT_EQ(Profile().GetInt("Resolution"), 4);
    ASSERT_TRUE(driver.Click("Display Mode/Previous"));
    // Windowed is mode 3, so one step back gives 2. The step starts from the mode in use, not from
    // the stored -1.
    EXPECT_EQ(Profile().GetInt("Display Mode"), 2);
    // The phone never applies a resolution.
    Profile().ApplySettings(kx_RuntimeSettingsProfile::ResolutionApplication::ApplyUserSelected, false);
    // The profile now asks for device mode 4, which is 2560 wide, yet the screen keeps its width.
    EXPECT_EQ(engine::Screen::currentResolution().width, 1920);

    // A stored resolution index selects its size.
    engine::Screen::SetResolution(1280, 720, engine::FullScreenMode::Windowed);
    kx_ResolutionSettings::FetchResolutions();
    // The screen is at 1280 x 720, which would be relative index 0. The stored device index 4
    // takes precedence and gives 2.
    EXPECT_EQ(handler.CurrentResolutionRelativeID, 2);
}

TEST_F(SettingsScreen, OffThePhoneTheChosenResolutionAndModeAreApplied) {
    // Changes only the platform in a copy of the current settings, so that the resolution branch
    // skipped on the phone is taken.
    engine::ApplicationSettings app = engine::Application::settings();
    app.platform = engine::RuntimePlatform::LinuxPlayer;
    engine::Application::Configure(app);
    engine::Screen::SetResolutions({{1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 120}});
    // Index 0 is 1280 x 720 and mode 3 is windowed; both differ from the fixture's 1920 x 1080
    // full screen.
    Profile().SetSettingOf("Resolution", 0, false);
    Profile().SetSettingOf("Display Mode", 3, false);
    Profile().ApplySettings(kx_RuntimeSettingsProfile::ResolutionApplication::ApplyCurrent, false);
    EXPECT_EQ(engine::Screen::currentResolution().width, 1280);
    EXPECT_EQ(engine::Screen::fullScreenMode(), engine::FullScreenMode::Windowed);
    Profile().SetSettingOf("Display Mode", -1, false);
    // Index 1 would give a width of 1920, so a width still at 1280 proves that mode -1 held the
    // resolution back too.
    Profile().SetSettingOf("Resolution", 1, false);
    Profile().ApplySettings(kx_RuntimeSettingsProfile::ResolutionApplication::ApplyCurrent, false);
    EXPECT_EQ(engine::Screen::currentResolution().width, 1280) << "-1 keeps the current mode and resolution";
}

TEST_F(SettingsScreen, TheFrameRatePageOffersTheRefreshRatesAndKeepsTheTargetForAnIndexOutside) {
    // Has to come before the page opens, since the dropdown is filled from these rates. The
    // closing 0 stands for no limit and appears as UNLIMITED.
    Profile().RefreshRates = {30, 60, 120, 144, 200, 260, 0};
    Open("Display");
    auto* dropdown = driver.Get<engine::ui::Dropdown>("Frame Rate/Dropdown");
    ASSERT_NE(dropdown, nullptr);
    std::vector<std::string> shown;
    for (const auto& o : dropdown->options) shown.push_back(o.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"30", "60", "120", "144", "200", "260", "UNLIMITED"}));
    EXPECT_EQ(dropdown->value(), 1);  // "Frame Rate" of the asset
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);

    // This page needs no Apply: picking index 3 sets 144 and stores the index at once, under a key
    // of its own rather than the profile's.
    dropdown->SetValue(3);
    EXPECT_EQ(engine::Application::targetFrameRate(), 144);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PropertiesKeys::GetUniqueKey("framerateid")), 3);
    dropdown->SetValue(6);
    EXPECT_EQ(engine::Application::targetFrameRate(), -1) << "0: no limit";

    // A stored index outside the rates: logged, the target stays.
    engine::Application::SetTargetFrameRate(60);
    engine::PlayerPrefs::SetInt(PropertiesKeys::GetUniqueKey("framerateid"), 9);
    // Calls the start routine by hand to make it read the stored index again; 9 lies past the last
    // valid index, 6.
    driver.Get<kx_FrameRateManager>("Frame Rate")->OnStart();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(Count("The frame rate 9 of 'framerateid' is not one of the 7 refresh rates"), 1);
}

TEST_F(SettingsScreen, TheCounterShowsTheMeanRateAndSurvivesAFrameOfNoLength) {
    Profile().SetSettingOf("Show Frame Rate", true, false);
    engine::GameObject* go = engine::ui::CreateUIObject("FPS", canvas);
    auto* counter = go->AddComponent<kx_FrameRate>();
    // The counter needs its text before the first tick, which is where it starts writing.
    counter->TextUI = go->AddComponent<engine::ui::Text>();
    // 25 frames of 0.02 s make half a second, and 25 / 0.5 gives the 50 shown.
    for (int i = 0; i < 25; ++i) engine.Tick(0.02f);
    EXPECT_EQ(counter->TextUI->text(), "<b>FPS:</b> 50");
    // A frame of zero length has no finite rate of its own; the mean after it must still read 50,
    // not infinity.
    engine.Tick(0);
    for (int i = 0; i < 25; ++i) engine.Tick(0.02f);
    EXPECT_EQ(counter->TextUI->text(), "<b>FPS:</b> 50");

    // "Show Frame Rate" off hides the counter on the next settings change.
    Profile().SetSettingOf("Show Frame Rate", false, false);
    // Changing the profile silently isn't enough; the counter reads the setting again when this
    // event is raised.
    kx_EventHandler::DispatchGameSettingsChange();
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(SettingsScreen, CustomSensitivityShowsItsSlidersWhileOnAndIsStored) {
    Open("Gameplay");
    EXPECT_NE(driver.Find("Aim Sensitivity/Slider"), nullptr) << "on by default";
    ASSERT_TRUE(driver.Click("Custom Sensitivity/Next"));
    // Find returns null for the slider once its row is hidden.
    EXPECT_EQ(driver.Find("Aim Sensitivity/Slider"), nullptr);
    // The switch is stored without an Apply. The fallback -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Custom-Sensitivity", -1), 0);
    ASSERT_TRUE(driver.Click("Custom Sensitivity/Previous"));
    EXPECT_NE(driver.Find("Aim Sensitivity/Slider"), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Custom-Sensitivity", -1), 1);
}

}  // namespace
