/*
 * Puts made-up SDL events on SDL's own queue and checks what the input service reports for them.
 * Each test pushes events, then calls Step, which pumps the window and runs one frame, and reads
 * keys, pointer, touches or typed text from the service. Results such as key-down and the wheel
 * delta hold for one frame, so an extra Step between a push and its check would lose them. The
 * quit test pumps without a frame.
 */
#include <SDL.h>

#include "OffscreenScene.h"
#include "platform/input/InputSystem.h"

namespace engine::window::testing {
namespace {

class SdlEventsTest : public OffscreenTest {
protected:
    InputSystem& input() { return engine.GetService<InputSystem>(); }
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // number on error, so both failures show here. The assertion returns only from Push; the
    // calling test carries on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Window events, then a frame (input applies at its start).
    void Step() {
        window->PumpEvents();
        Frame();
    }
};

TEST_F(SdlEventsTest, KeysReachTheInputAsTheFeedingCallsWouldGiveThem) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Each round ends with the key released, so no key is still held when the next case starts.
    for (const Case& c : {Case{SDLK_w, KeyCode::W}, Case{SDLK_SPACE, KeyCode::Space}, Case{SDLK_LSHIFT, KeyCode::LeftShift},
                          Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_F5, KeyCode::F5}, Case{SDLK_KP_3, KeyCode::Keypad3},
                          Case{SDLK_UP, KeyCode::UpArrow}, Case{SDLK_1, KeyCode::Alpha1}}) {
        Push(Key(SDL_KEYDOWN, c.sdl));
        Step();
        EXPECT_TRUE(input().GetKeyDown(c.key)) << KeyCodeName(c.key);
        EXPECT_TRUE(input().GetKey(c.key)) << KeyCodeName(c.key);
        // A repeat of a held key presses nothing again.
        SDL_Event repeat = Key(SDL_KEYDOWN, c.sdl);
        // The repeat flag is all that sets this event apart from the first press: the key stays
        // held, but its key-down must not fire again.
        repeat.key.repeat = 1;
        Push(repeat);
        Step();
        EXPECT_FALSE(input().GetKeyDown(c.key)) << KeyCodeName(c.key);
        EXPECT_TRUE(input().GetKey(c.key)) << KeyCodeName(c.key);
        Push(Key(SDL_KEYUP, c.sdl));
        Step();
        EXPECT_TRUE(input().GetKeyUp(c.key)) << KeyCodeName(c.key);
        EXPECT_FALSE(input().GetKey(c.key)) << KeyCodeName(c.key);
    }
    // Typed text and a backspace.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The bytes are "h" and an e with an acute accent in UTF-8, three in all. The event holds text
    // in a fixed array, so the copy is bounded and ends in a zero.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "h\xC3\xA9");
    Push(text);
    Push(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Step();
    // The backspace arrives as a key event, not as text, yet adds "\b" to the same string, after
    // the text because it was pushed later.
    EXPECT_EQ(input().inputString(), "h\xC3\xA9\b");
}

TEST_F(SdlEventsTest, MouseMotionButtonsAndWheelBecomeScreenPointsFromTheBottomLeft) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 30;  // window y grows downwards
    Push(move);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    // The press leaves its own coordinates at zero, so the position expected below has to come
    // from the motion event.
    Push(press);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Push(wheel);
    Step();
    EXPECT_FLOAT_EQ(input().mousePosition().x, 100);
    // The window is 180 high, so 30 from its top is 150 from its bottom.
    EXPECT_FLOAT_EQ(input().mousePosition().y, 180 - 30);
    EXPECT_TRUE(input().GetKeyDown(KeyCode::Mouse1));
    EXPECT_FLOAT_EQ(input().mouseScrollDelta().y, 2);
    move.motion.x = 110;
    move.motion.y = 20;
    Push(move);
    Step();
    EXPECT_FLOAT_EQ(input().mouseDelta().x, 10);
    // Window y falls from 30 to 20, which is 150 to 160 from the bottom: moving up gives a
    // positive delta.
    EXPECT_FLOAT_EQ(input().mouseDelta().y, 10);
    // No wheel event came in this frame, so the earlier 2 must not linger.
    EXPECT_FLOAT_EQ(input().mouseScrollDelta().y, 0);
}

TEST_F(SdlEventsTest, FingersBecomeTouchesWithSmallIdsAndTheirPhases) {
    // Two fingers with large SDL ids; positions are fractions of the screen, y from the top.
    Push(Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 42, 0.75f, 0.1f));
    Step();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(input().GetTouch(1).fingerId, 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    // 0.25 of 320 is 80. The y fraction is flipped before scaling: (1 - 0.5) * 180 is 90, and 0.1
    // for the second finger gives 162.
    EXPECT_FLOAT_EQ(input().GetTouch(0).position.x, 80);
    EXPECT_FLOAT_EQ(input().GetTouch(0).position.y, 90);
    EXPECT_FLOAT_EQ(input().GetTouch(1).position.y, 180 * 0.9f);
    Push(Finger(SDL_FINGERMOTION, 987654321, 0.5f, 0.5f));
    Step();
    // The second finger sent no event this time and still counts as a touch.
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Moved);
    // From 0.25 to 0.5 of the width is 80 to 160 pixels, a delta of 80.
    EXPECT_FLOAT_EQ(input().GetTouch(0).deltaPosition.x, 80);
    Push(Finger(SDL_FINGERUP, 987654321, 0.5f, 0.5f));
    Step();
    // A lifted finger is still listed for one frame as Ended; the Step after this one drops it and
    // frees id 0.
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    Step();
    ASSERT_EQ(input().touchCount(), 1);
    // The freed id goes to the next finger down.
    Push(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
    Step();
    ASSERT_EQ(input().touchCount(), 2);
    bool reused = false;
    // Looks for the id rather than an index, so the order of the touches does not matter. Began
    // shows that it is a new touch and not the old one still listed.
    for (const Touch& t : input().touches()) reused = reused || (t.fingerId == 0 && t.phase == TouchPhase::Began);
    EXPECT_TRUE(reused);
    // A motion or lift of a finger never seen down is ignored.
    Push(Finger(SDL_FINGERUP, 5555, 0.5f, 0.5f));
    Step();
    EXPECT_EQ(input().touchCount(), 2);
}

TEST_F(SdlEventsTest, AQuitEventQuitsTheApplicationThroughItsQuitHooks) {
    bool hooked = false;
    engine.AddQuitHook([&] { hooked = true; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // The hook and the quit state are both due during the pump itself, before another frame runs.
    window->PumpEvents();
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(engine.hasQuit());
}

}  // namespace
}  // namespace engine::window::testing
