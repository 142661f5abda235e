/*
 * Checks how keys, sticks, triggers and the mouse become named axis and button values, and how the
 * settings behind those names are loaded. Tests feed events into the input system, run a frame so
 * that they take effect, then read the results through the static Input calls. Smoothed values
 * depend on the frame length and on earlier frames, so the order of steps within a test matters.
 * The last tests cover the settings asset: defaults, faulty entries and a missing file.
 */
#include "InputTestFixture.h"

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"

namespace engine::testing_input {
namespace {

// One key axis, frames of 0.1 s: sensitivity 3 and gravity 3 move 0.3 per frame.
TEST_F(InputTest, KeyAxisRisesWithSensitivityFallsWithGravityAndSnaps) {
    // The rows build on each other: a key stays held until a row releases it. From 0.9 the next
    // 0.3 would reach 1.2 and is capped at 1. At 0.4 the opposite key first snaps the value to 0
    // and then moves it to -0.3; without the snap it would be 0.1. In the last row A is still
    // held, so D cancels it and gravity brings -0.3 back to 0.
    struct Step {
        const char* what;
        KeyCode press = KeyCode::None;
        KeyCode release = KeyCode::None;
        float axis, raw;
    };
    const Step steps[] = {
        {"press right", KeyCode::RightArrow, KeyCode::None, 0.3f, 1},
        {"held", KeyCode::None, KeyCode::None, 0.6f, 1},
        {"held", KeyCode::None, KeyCode::None, 0.9f, 1},
        {"held, capped at 1", KeyCode::None, KeyCode::None, 1.0f, 1},
        {"release: gravity", KeyCode::None, KeyCode::RightArrow, 0.7f, 0},
        {"gravity", KeyCode::None, KeyCode::None, 0.4f, 0},
        {"opposite key: snap to 0, then move", KeyCode::A, KeyCode::None, -0.3f, -1},
        {"both directions held cancel out", KeyCode::D, KeyCode::None, 0.0f, 0},
    };
    for (const auto& s : steps) {
        if (s.press != KeyCode::None) in.PressKey(s.press);
        if (s.release != KeyCode::None) in.ReleaseKey(s.release);
        Frame();
        // The smoothed value adds up rounded steps and needs a tolerance; the raw value is exactly
        // -1, 0 or 1.
        EXPECT_NEAR(Input::GetAxis("Horizontal"), s.axis, 1e-5f) << s.what;
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), s.raw) << s.what;
    }
}

TEST_F(InputTest, WithoutSnapAnOppositeKeyTurnsTheValueGradually) {
    InputSettings s;
    InputAxis a;
    a.name = "Steer";
    a.negativeButton = "left";
    a.positiveButton = "right";
    // Moves 2 * 0.1 = 0.2 per frame, so five frames reach the full 1.0.
    a.sensitivity = 2;
    a.gravity = 0;  // 0: back to neutral at once
    s.axes.push_back(a);
    in.SetSettings(s);
    in.PressKey(KeyCode::RightArrow);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 1.0f);
    in.ReleaseKey(KeyCode::RightArrow);
    in.PressKey(KeyCode::LeftArrow);
    Frame();
    // One step back from 1.0 gives 0.8; a snapping axis would already be at -0.2.
    EXPECT_NEAR(Input::GetAxis("Steer"), 0.8f, 1e-5f);
    in.ReleaseKey(KeyCode::LeftArrow);
    Frame();
    EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
}

TEST_F(InputTest, JoystickDeadZoneAndTheStrongestOfSeveralEntries) {
    // The returned index identifies this pad in the later calls.
    const int pad = in.ConnectJoystick("Wireless Controller");
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Wireless Controller"});
    struct Case {
        int axis;
        float reading;
        const char* name;
        float expected;
    };
    const Case cases[] = {
        {GamepadAxis::LeftStickX, 0.1f, "Horizontal", 0.0f},   // inside the dead zone
        {GamepadAxis::LeftStickX, 0.5f, "Horizontal", 0.5f},
        {GamepadAxis::LeftStickY, -1.0f, "Vertical", -1.0f},
        {GamepadAxis::RightTrigger, 1.0f, "RT", 1.0f},          // exact full pull
        {GamepadAxis::LeftTrigger, 0.15f, "LT", 0.0f},
        {GamepadAxis::DPadY, -1.0f, "DPV", -1.0f},
        {GamepadAxis::DPadX, 1.0f, "DPH", 1.0f},
        {GamepadAxis::RightStickX, 0.6f, "Mouse X", 0.6f},       // stick mapped onto the pointer axis
    };
    for (const auto& c : cases) {
        in.SetJoystickAxis(c.axis, c.reading, pad);
        // One frame is enough: stick and trigger values are not ramped like keys, so the smoothed
        // and the raw reading agree. Beyond the dead zone the reading passes through unscaled, so
        // 0.5 stays 0.5.
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis(c.name), c.expected) << c.name << " " << c.reading;
        EXPECT_FLOAT_EQ(Input::GetAxisRaw(c.name), c.expected) << c.name;
    }
    // Keyboard and stick both define "Horizontal": the larger magnitude wins.
    in.SetJoystickAxis(GamepadAxis::LeftStickX, 0.5f, pad);
    // The key ramps by 0.3 per frame. After one frame its -0.3 is weaker than the stick's 0.5;
    // after two its -0.6 is stronger and takes over.
    in.PressKey(KeyCode::LeftArrow);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5f);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.6f, 1e-5f);

    // The right trigger was left fully pulled, so the 0 below shows that unplugging drops its
    // reading. The pad's place in the name list stays, as an empty string.
    in.DisconnectJoystick(pad);
    Frame();
    EXPECT_EQ(Input::GetAxis("RT"), 0.0f);
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{""});
}

TEST_F(InputTest, MouseAxesFollowTheFrameDeltaAndScroll) {
    // This first frame sets the starting position, so that the next one sees a movement of exactly
    // (30, -20). The axes report a tenth of it: 3 and -2, and 0.2 for two scroll steps.
    in.MoveMouseTo({100, 100});
    Frame();
    in.MoveMouseTo({130, 80});
    in.Scroll({0, 2});
    Frame();
    EXPECT_EQ(Input::mousePosition(), (Vector3{130, 80, 0}));
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -2.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 2}));
    // Movement and scroll belong to one frame; without new events both return to zero.
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0}));
}

TEST_F(InputTest, NamedButtonsAndUnknownNames) {
    // Pad buttons go through the same calls as keys.
    in.PressKey(KeyCode::JoystickButton0);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_TRUE(Input::GetButton("Submit"));
    EXPECT_FALSE(Input::GetButtonDown("Cancel"));
    in.ReleaseKey(KeyCode::JoystickButton0);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Submit"));

    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Nope"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Nope"));
    // Two reads of the same unknown name give neutral values and log the message once.
    EXPECT_EQ(log.Count("Input axis Nope is not set up."), 1);
}

// Axes are read by name through the settings in force: settings replaced
// later answer for their own names only, and two entries of one name still
// combine (a button from either, the value of the stronger).
TEST_F(InputTest, ReplacedSettingsAnswerByTheirOwnNames) {
    // Builds a key axis with rates so high that one 0.1 s frame covers the full range, so no ramp
    // carries over between cases.
    auto key = [](std::string name, std::string positive) {
        InputAxis a;
        a.name = std::move(name);
        a.positiveButton = std::move(positive);
        a.gravity = 1000;
        a.sensitivity = 1000;
        return a;
    };
    InputSettings first;
    first.axes = {key("Jump", "space"), key("Fire", "f")};
    InputSettings second;
    InputAxis stick;
    stick.name = "Fire";
    stick.type = AxisType::JoystickAxis;
    stick.axis = GamepadAxis::RightTrigger;
    // "Fire" appears twice, first as a trigger that is never pulled, then as a key. A lookup that
    // stopped at the first entry would miss the G key.
    second.axes = {key("Leap", "space"), stick, key("Fire", "g")};
    struct Case {
        const char* what;
        const InputSettings* settings;
        KeyCode held;
        const char* name;
        bool known, button;
    };
    const Case cases[] = {
        {"first: its own name", &first, KeyCode::Space, "Jump", true, true},
        {"first: another key", &first, KeyCode::F, "Fire", true, true},
        {"second: the old name is gone", &second, KeyCode::Space, "Jump", false, false},
        {"second: the new name of the key", &second, KeyCode::Space, "Leap", true, true},
        {"second: the old key of a kept name", &second, KeyCode::F, "Fire", true, false},
        {"second: the button is the second entry of its name", &second, KeyCode::G, "Fire", true, true},
        {"first again", &first, KeyCode::F, "Fire", true, true},
        {"first again: the second's name is gone", &first, KeyCode::Space, "Leap", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in.SetSettings(*c.settings);
        in.PressKey(c.held);
        Frame();
        // Created after the frame, so it holds only the messages caused by the queries below.
        LogCapture log;
        EXPECT_EQ(in.HasAxis(c.name), c.known);
        EXPECT_EQ(Input::GetButton(c.name), c.button);
        EXPECT_EQ(Input::GetAxisRaw(c.name), c.button ? 1.0f : 0.0f);
        EXPECT_EQ(log.Count(std::string("Input axis ") + c.name + " is not set up.") > 0, !c.known);
        // Released, with a frame to settle, so that the key is not still down under the next
        // case's settings.
        in.ReleaseKey(c.held);
        Frame();
    }
}

TEST_F(InputTest, AnOverriddenAxisReadsItsValueUntilCleared) {
    in.OverrideAxis("Vertical", 0.5f);
    in.OverrideAxis("Lean", -1);
    // Held during the override to show that the override replaces the key's value instead of
    // adding to it.
    in.PressKey(KeyCode::W);
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Lean"), -1.0f);
    // No frame runs before the next read: the real value was tracked underneath all along and
    // shows again at once.
    in.ClearAxisOverride("Vertical");
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);  // the held key again
}

TEST_F(InputTest, ResetInputAxesClearsValuesAndKeys) {
    in.PressKey(KeyCode::D);
    Frame();
    Frame();
    ASSERT_GT(Input::GetAxis("Horizontal"), 0.0f);
    // Takes effect immediately, without a frame. D was never released, yet it no longer reads as
    // held.
    Input::ResetInputAxes();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
}

TEST(InputSettingsAsset, ShippedFileMatchesTheCodedDefaults) {
    const std::string path = std::string(VANTOR_SOURCE_DIR) + "/data/InputSettings.json";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::string text;
    char buf[4096];
    // Appends up to 4096 bytes at a time until fread returns 0.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    // Both sides are written out again by ToJson, so spacing in the shipped file does not matter,
    // only the settings it yields.
    EXPECT_EQ(InputSettings::FromJson(text).ToJson(), InputSettings::Defaults().ToJson());
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "RT", "LT", "DPV", "DPH"})
        EXPECT_TRUE(InputSettings::Defaults().HasAxis(name)) << name;
}

TEST(InputSettingsAsset, BadEntriesAreSkippedWithAWarning) {
    Engine e{EngineOptions{1, "", false}};
    LogCapture log;
    // Only the first and the last entry survive. A bad field costs just that field, which keeps
    // its default, but an entry without a name or with an impossible axis index is dropped whole.
    const auto s = InputSettings::FromJson(R"({"axes":[
        {"name":"Good","positiveButton":"space","sensitivity":2,"type":"KeyOrMouseButton"},
        42,
        {"positiveButton":"x"},
        {"name":"Stick","type":"JoystickAxis","axis":99},
        {"name":"Typed","sensitivity":"fast","type":"Sideways"}
    ]})");
    ASSERT_EQ(s.axes.size(), 2u);
    EXPECT_EQ(s.axes[0].name, "Good");
    EXPECT_EQ(s.axes[0].sensitivity, 2.0f);
    EXPECT_EQ(s.axes[1].name, "Typed");
    EXPECT_EQ(s.axes[1].sensitivity, 1.0f);  // wrong kind: the default stays
    EXPECT_EQ(s.axes[1].type, AxisType::KeyOrMouseButton);
    EXPECT_EQ(log.Count("axes[1]: expected object"), 1);
    EXPECT_EQ(log.Count("axes[4].sensitivity"), 1);
    EXPECT_EQ(log.Count("axes[4].type"), 1);
    // Counts the entry without a name and also the bare 42, which leaves an entry with nothing
    // filled in.
    EXPECT_EQ(log.Count("has no name"), 2);
    EXPECT_EQ(log.Count("'Stick' reads axis index 99"), 1);
    EXPECT_EQ(log.Errors(), 0);

    log.Clear();
    // Text that cannot be parsed at all is an error, not a warning, and gives the full default
    // set.
    const auto fallback = InputSettings::FromJson("{not json");
    EXPECT_EQ(fallback.ToJson(), InputSettings::Defaults().ToJson());
    EXPECT_EQ(log.Errors(), 1);
}

TEST(InputSettingsAsset, TheClientLoadsTheAssetFromItsDataFolder) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vantor-input-settings-test";
    std::filesystem::create_directories(dir);
    {
        // The inner scope closes the stream, so the file is completely written before the engine
        // reads it.
        std::ofstream f(dir / "InputSettings.json");
        f << R"({"axes":[{"name":"Throttle","positiveButton":"w","sensitivity":1000,"gravity":1000}]})";
    }
    {
        Engine e{EngineOptions{1, "", false}};
        // Set before the input system is first requested, so that its settings come from this
        // folder.
        Assets::SetDataDirectory(dir.string());
        InputSystem& in = e.GetService<InputSystem>();
        EXPECT_TRUE(in.HasAxis("Throttle"));
        // The file replaces the coded axes entirely; nothing is merged in.
        EXPECT_FALSE(in.HasAxis("Horizontal"));
        in.PressKey(KeyCode::W);
        e.Tick(0.1f);
        // 1000 * 0.1 s far exceeds the range, so a single frame gives the full value.
        EXPECT_EQ(Input::GetAxis("Throttle"), 1.0f);
    }
    {
        // Without the file: the coded axes and a warning.
        std::filesystem::remove(dir / "InputSettings.json");
        // A new engine is needed, since the settings already loaded belong to the previous one,
        // which ended with its scope.
        Engine e{EngineOptions{1, "", false}};
        Assets::SetDataDirectory(dir.string());
        // Starts before the input system is requested, because the warning about the absent file
        // comes at that point.
        LogCapture log;
        EXPECT_TRUE(e.GetService<InputSystem>().HasAxis("DPV"));
        EXPECT_EQ(log.Warnings(), 1);
    }
    // Reached even when a check above fails, because EXPECT macros do not leave the test.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing_input
