/*
 * Checks how key presses and releases fed to the input system turn into down, held and up flags
 * frame by frame, and how key codes map to names and numbers. The frame tests feed input first and
 * then tick the engine, because the flags are read per frame. Results are read through the
 * fixture's `in` or through the static Input functions, which see the same state.
 */
#include "InputTestFixture.h"

namespace engine::testing_input {
namespace {

struct KeyFrame {
    bool down, held, up;
};

// Ticks before it reads, so element 0 is the first frame after the input was fed.
std::vector<KeyFrame> Observe(InputSystem& in, Engine& e, KeyCode k, int frames) {
    std::vector<KeyFrame> out;
    for (int i = 0; i < frames; ++i) {
        e.Tick(0.1f);
        out.push_back({in.GetKeyDown(k), in.GetKey(k), in.GetKeyUp(k)});
    }
    return out;
}

TEST_F(InputTest, KeyGoesDownIsHeldAndGoesUpOnSeparateFrames) {
    in.PressKey(KeyCode::Space);
    auto f = Observe(in, engine, KeyCode::Space, 2);
    EXPECT_TRUE(f[0].down && f[0].held && !f[0].up);
    EXPECT_TRUE(!f[1].down && f[1].held && !f[1].up);
    in.ReleaseKey(KeyCode::Space);
    f = Observe(in, engine, KeyCode::Space, 2);
    EXPECT_TRUE(!f[0].down && !f[0].held && f[0].up);
    EXPECT_TRUE(!f[1].down && !f[1].held && !f[1].up);
}

TEST_F(InputTest, PressAndReleaseFedTogetherStillShowBothFrames) {
    // A tap between two frames must not vanish: one frame down, the next up.
    in.TapKey(KeyCode::Return);
    in.PressKey(KeyCode::Return);  // a second press waits behind the release
    // Three queued changes need three frames: down, up, down. By the fourth the queue is empty and
    // the key is merely held.
    auto f = Observe(in, engine, KeyCode::Return, 4);
    EXPECT_TRUE(f[0].down && f[0].held);
    EXPECT_TRUE(f[1].up && !f[1].held && !f[1].down);
    EXPECT_TRUE(f[2].down && f[2].held);
    EXPECT_TRUE(!f[3].down && f[3].held);
}

TEST_F(InputTest, AnyKeyNamesAndGamepadButtons) {
    Frame();
    EXPECT_FALSE(in.anyKey());
    in.PressKey(JoystickButton(7, 2));  // Start on the second pad
    in.PressMouseButton(1);
    Frame();
    EXPECT_TRUE(in.anyKeyDown());
    // The press came from pad 2 alone, yet the code without a pad number reports it too, while the
    // code for pad 1 does not.
    EXPECT_TRUE(Input::GetKeyDown("joystick button 7"));   // any pad
    EXPECT_TRUE(Input::GetKey(JoystickButton(7)));
    EXPECT_FALSE(Input::GetKey(JoystickButton(7, 1)));     // not the first pad
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    Frame();
    EXPECT_TRUE(in.anyKey());
    EXPECT_FALSE(in.anyKeyDown());

    // An unknown name reads as not pressed, and asking twice logs only one message.
    LogCapture log;
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_EQ(log.Count("no such key"), 1);
}

TEST(KeyCodeNames, MemberAndKeyNamesRoundTrip) {
    struct Case {
        KeyCode code;
        const char* member;
        const char* key;
        int number;
    };
    // The joystick numbers run in blocks of 20: button 6 is 330 + 6 = 336, button 19 is 349, and
    // the first pad's own block starts at 350.
    const Case cases[] = {
        {KeyCode::Escape, "Escape", "escape", 27},
        {KeyCode::LeftShift, "LeftShift", "left shift", 304},
        {KeyCode::Alpha4, "Alpha4", "4", 52},
        {KeyCode::Mouse0, "Mouse0", "mouse 0", 323},
        {KeyCode::Mouse2, "Mouse2", "mouse 2", 325},
        {KeyCode::JoystickButton0, "JoystickButton0", "joystick button 0", 330},
        {KeyCode::JoystickButton19, "JoystickButton19", "joystick button 19", 349},
        {KeyCode::Joystick1Button0, "Joystick1Button0", "joystick 1 button 0", 350},
        {JoystickButton(6), "JoystickButton6", "joystick button 6", 336},
        {KeyCode::Keypad2, "Keypad2", "[2]", 258},
        {KeyCode::W, "W", "w", 119},
        {KeyCode::UpArrow, "UpArrow", "up", 273},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToInt(c.code), c.number) << c.member;
        EXPECT_EQ(KeyCodeName(c.code), c.member);
        EXPECT_EQ(KeyCodeFromName(c.member), c.code);
        EXPECT_EQ(ParseKeyName(c.key), c.code) << c.key;
        EXPECT_EQ(KeyName(c.code), c.key);
    }
    // Parsing ignores case and surplus spaces, and gives an empty result for a pad that does not
    // exist.
    EXPECT_EQ(ParseKeyName("  Left   Shift "), KeyCode::LeftShift);
    EXPECT_FALSE(ParseKeyName("joystick 9 button 0"));
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "");

    const auto all = AllKeyCodes();
    ASSERT_FALSE(all.empty());
    // Strictly ascending order also proves that no code is listed twice.
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(ToInt(all[i - 1]), ToInt(all[i]));
    EXPECT_EQ(all.back(), KeyCode::Joystick8Button19);
}

}  // namespace
}  // namespace engine::testing_input
