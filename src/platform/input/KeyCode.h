#pragma once
// Key codes of keyboards, mouse buttons and gamepad buttons. The numbers are
// stable: they are stored in saved bindings. Printable keys use their ASCII
// code; gamepad buttons of "any gamepad" are 330-349 and those of gamepad N
// (1-8) start at 350 + 20 * (N - 1).

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Exclaim = 33,
    DoubleQuote = 34,
    Hash = 35,
    Dollar = 36,
    Percent = 37,
    Ampersand = 38,
    Quote = 39,
    LeftParen = 40,
    RightParen = 41,
    Asterisk = 42,
    Plus = 43,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Colon = 58,
    Semicolon = 59,
    Less = 60,
    Equals = 61,
    Greater = 62,
    Question = 63,
    At = 64,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    Caret = 94,
    Underscore = 95,
    BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftCurlyBracket = 123,
    Pipe = 124,
    RightCurlyBracket = 125,
    Tilde = 126,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    KeypadEquals = 272,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    Numlock = 300,
    CapsLock = 301,
    ScrollLock = 302,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    RightCommand = 309,
    LeftCommand = 310,
    LeftWindows = 311,
    RightWindows = 312,
    AltGr = 313,
    Help = 315,
    Print = 316,
    SysReq = 317,
    Break = 318,
    Menu = 319,
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    JoystickButton0 = 330,
    JoystickButton19 = 349,
    Joystick1Button0 = 350,
    Joystick8Button19 = 509,
};

// One past the highest key code.
inline constexpr int kKeyCodeLimit = 510;
inline constexpr int kJoystickButtons = 20;
inline constexpr int kJoysticks = 8;

constexpr int ToInt(KeyCode k) { return static_cast<int>(k); }

// A gamepad button: joystick 0 is "any gamepad", 1-8 a given one.
constexpr KeyCode JoystickButton(int button, int joystick = 0) {
    return static_cast<KeyCode>((joystick == 0 ? 330 : 350 + kJoystickButtons * (joystick - 1)) + button);
}
constexpr KeyCode MouseButton(int button) { return static_cast<KeyCode>(323 + button); }

// Every defined key code in ascending numeric order.
std::span<const KeyCode> AllKeyCodes();
bool IsDefinedKeyCode(int code);

// The member name: "Space", "LeftShift", "Mouse0", "Alpha4", "JoystickButton0",
// "Joystick2Button5". Empty for an undefined code.
std::string KeyCodeName(KeyCode key);
// The inverse of KeyCodeName (exact case).
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

// Key names as used in input settings and by name queries: "a", "1",
// "space", "return", "escape", "left shift", "up", "[2]" (keypad),
// "f1", "mouse 0", "joystick button 7", "joystick 2 button 3". Lower case.
std::optional<KeyCode> ParseKeyName(std::string_view name);
std::string KeyName(KeyCode key);

}  // namespace engine
