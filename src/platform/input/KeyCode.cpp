/*
 * Translates key codes to and from two spellings, the enum member name and the settings name,
 * through one table that is built on first use and sorted by code. Lookups by code use a binary
 * search, while lookups by name scan the rows from the front. Settings names are normalised before
 * they are compared, but member names must match as given. The table and the code list derived
 * from it are static and stay unchanged once built, so the span and row pointers handed out remain
 * valid.
 */
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <vector>

namespace engine {
namespace {

// Add fills a row by position, so the field order here and the order in Add must agree.
struct KeyEntry {
    int code;
    std::string member;  // "LeftShift"
    std::string name;    // "left shift"
};

// Nothing checks for duplicates: each code must be added once, or a lookup by code could return
// either row.
void Add(std::vector<KeyEntry>& t, int code, std::string member, std::string name) {
    t.push_back({code, std::move(member), std::move(name)});
}

// The numbers repeat those of the KeyCode enum by hand, so a key added there needs a row here too.
// Codes without a row, such as 65-90, 314 and 320-322, count as undefined.
std::vector<KeyEntry> BuildTable() {
    std::vector<KeyEntry> t;
    Add(t, 0, "None", "none");
    Add(t, 8, "Backspace", "backspace");
    Add(t, 9, "Tab", "tab");
    Add(t, 12, "Clear", "clear");
    Add(t, 13, "Return", "return");
    Add(t, 19, "Pause", "pause");
    Add(t, 27, "Escape", "escape");
    Add(t, 32, "Space", "space");
    const std::array<std::pair<int, const char*>, 15> punct1{{{33, "Exclaim"}, {34, "DoubleQuote"}, {35, "Hash"},
                                                             {36, "Dollar"}, {37, "Percent"}, {38, "Ampersand"},
                                                             {39, "Quote"}, {40, "LeftParen"}, {41, "RightParen"},
                                                             {42, "Asterisk"}, {43, "Plus"}, {44, "Comma"},
                                                             {45, "Minus"}, {46, "Period"}, {47, "Slash"}}};
    // The settings name of a punctuation key is the character itself: code 33 gives "!".
    for (auto [code, member] : punct1) Add(t, code, member, std::string(1, static_cast<char>(code)));
    for (int d = 0; d < 10; ++d) Add(t, 48 + d, "Alpha" + std::to_string(d), std::to_string(d));
    const std::array<std::pair<int, const char*>, 7> punct2{{{58, "Colon"}, {59, "Semicolon"}, {60, "Less"},
                                                            {61, "Equals"}, {62, "Greater"}, {63, "Question"},
                                                            {64, "At"}}};
    for (auto [code, member] : punct2) Add(t, code, member, std::string(1, static_cast<char>(code)));
    const std::array<std::pair<int, const char*>, 6> punct3{{{91, "LeftBracket"}, {92, "Backslash"},
                                                            {93, "RightBracket"}, {94, "Caret"},
                                                            {95, "Underscore"}, {96, "BackQuote"}}};
    for (auto [code, member] : punct3) Add(t, code, member, std::string(1, static_cast<char>(code)));
    // Letters sit at their lower-case ASCII codes, so c = 0 gives code 97 with member "A" and name
    // "a".
    for (int c = 0; c < 26; ++c)
        Add(t, 97 + c, std::string(1, static_cast<char>('A' + c)), std::string(1, static_cast<char>('a' + c)));
    const std::array<std::pair<int, const char*>, 4> punct4{{{123, "LeftCurlyBracket"}, {124, "Pipe"},
                                                            {125, "RightCurlyBracket"}, {126, "Tilde"}}};
    for (auto [code, member] : punct4) Add(t, code, member, std::string(1, static_cast<char>(code)));
    Add(t, 127, "Delete", "delete");
    // The brackets keep the keypad apart from the number row: "[2]" is code 258, "2" is code 50.
    for (int d = 0; d < 10; ++d) Add(t, 256 + d, "Keypad" + std::to_string(d), "[" + std::to_string(d) + "]");
    Add(t, 266, "KeypadPeriod", "[.]");
    Add(t, 267, "KeypadDivide", "[/]");
    Add(t, 268, "KeypadMultiply", "[*]");
    Add(t, 269, "KeypadMinus", "[-]");
    Add(t, 270, "KeypadPlus", "[+]");
    Add(t, 271, "KeypadEnter", "enter");
    Add(t, 272, "KeypadEquals", "equals");
    Add(t, 273, "UpArrow", "up");
    Add(t, 274, "DownArrow", "down");
    Add(t, 275, "RightArrow", "right");
    Add(t, 276, "LeftArrow", "left");
    Add(t, 277, "Insert", "insert");
    Add(t, 278, "Home", "home");
    Add(t, 279, "End", "end");
    Add(t, 280, "PageUp", "page up");
    Add(t, 281, "PageDown", "page down");
    // Counts from 1, so F1 lands on 282 and F15 on 296.
    for (int f = 1; f <= 15; ++f) Add(t, 281 + f, "F" + std::to_string(f), "f" + std::to_string(f));
    Add(t, 300, "Numlock", "numlock");
    Add(t, 301, "CapsLock", "caps lock");
    Add(t, 302, "ScrollLock", "scroll lock");
    Add(t, 303, "RightShift", "right shift");
    Add(t, 304, "LeftShift", "left shift");
    Add(t, 305, "RightControl", "right ctrl");
    Add(t, 306, "LeftControl", "left ctrl");
    Add(t, 307, "RightAlt", "right alt");
    Add(t, 308, "LeftAlt", "left alt");
    Add(t, 309, "RightCommand", "right cmd");
    Add(t, 310, "LeftCommand", "left cmd");
    Add(t, 311, "LeftWindows", "left super");
    Add(t, 312, "RightWindows", "right super");
    Add(t, 313, "AltGr", "alt gr");
    Add(t, 315, "Help", "help");
    Add(t, 316, "Print", "print screen");
    Add(t, 317, "SysReq", "sys req");
    Add(t, 318, "Break", "break");
    Add(t, 319, "Menu", "menu");
    // Codes 323-329, ending just below the first gamepad button at 330.
    for (int m = 0; m < 7; ++m) Add(t, 323 + m, "Mouse" + std::to_string(m), "mouse " + std::to_string(m));
    for (int b = 0; b < kJoystickButtons; ++b)
        Add(t, 330 + b, "JoystickButton" + std::to_string(b), "joystick button " + std::to_string(b));
    // Gamepads count from 1 but buttons from 0. Gamepad 2, button 5 is 350 + 20 * 1 + 5 = 375; the
    // last, gamepad 8, button 19, is 509, just under kKeyCodeLimit.
    for (int j = 1; j <= kJoysticks; ++j)
        for (int b = 0; b < kJoystickButtons; ++b)
            Add(t, 350 + kJoystickButtons * (j - 1) + b,
                "Joystick" + std::to_string(j) + "Button" + std::to_string(b),
                "joystick " + std::to_string(j) + " button " + std::to_string(b));
    // FindByCode's binary search and the ascending order of AllKeyCodes both rely on this,
    // wherever a new row is added above.
    std::sort(t.begin(), t.end(), [](const KeyEntry& a, const KeyEntry& b) { return a.code < b.code; });
    return t;
}

// Building on the first call lets other static initialisers look up keys safely, whatever order
// they run in.
const std::vector<KeyEntry>& Table() {
    static const std::vector<KeyEntry> table = BuildTable();
    return table;
}

// AllKeyCodes returns a span, which owns nothing and needs contiguous KeyCode values, so the codes
// are copied out of the rows into storage that lives on.
const std::vector<KeyCode>& CodeList() {
    static const std::vector<KeyCode> codes = [] {
        std::vector<KeyCode> out;
        for (const auto& e : Table()) out.push_back(static_cast<KeyCode>(e.code));
        return out;
    }();
    return codes;
}

// Returns null for an undefined code.
const KeyEntry* FindByCode(int code) {
    const auto& t = Table();
    auto it = std::lower_bound(t.begin(), t.end(), code, [](const KeyEntry& e, int c) { return e.code < c; });
    // The search stops at the first code not below the wanted one, so a gap must be ruled out: 314
    // lands on the row of 315. Codes past 509 reach the end.
    return it != t.end() && it->code == code ? &*it : nullptr;
}

// Turns "  Left   SHIFT " into "left shift", the form the table uses. Only the space character is
// collapsed; tabs stay.
std::string Normalise(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char c : name) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // Trim and collapse runs of blanks.
    std::string collapsed;
    for (char c : out) {
        // Drops leading blanks and all but the first of a run; one trailing blank can survive and
        // is removed below.
        if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
        collapsed.push_back(c);
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    return collapsed;
}

}  // namespace

std::span<const KeyCode> AllKeyCodes() { return CodeList(); }

// True for 0 as well, since None has a row of its own.
bool IsDefinedKeyCode(int code) { return FindByCode(code) != nullptr; }

// Codes without an enumerator, such as 331, still get a name because the table is asked, not the
// enum.
std::string KeyCodeName(KeyCode key) {
    const KeyEntry* e = FindByCode(ToInt(key));
    return e ? e->member : std::string();
}

// "None" yields KeyCode::None, which differs from the empty result for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const auto& e : Table())
        if (e.member == name) return static_cast<KeyCode>(e.code);
    return std::nullopt;
}

std::optional<KeyCode> ParseKeyName(std::string_view name) {
    const std::string n = Normalise(name);
    // Text made only of blanks ends here too; the space bar is reached through "space".
    if (n.empty()) return std::nullopt;
    // Single characters keep their case-insensitive meaning; " " is a blank key name.
    for (const auto& e : Table())
        if (e.name == n) return static_cast<KeyCode>(e.code);
    // These short forms have no row in the table and stand for the left-hand key. KeyName gives
    // the full form back, so "ctrl" returns as "left ctrl".
    if (n == "ctrl" || n == "control") return KeyCode::LeftControl;
    if (n == "shift") return KeyCode::LeftShift;
    if (n == "alt") return KeyCode::LeftAlt;
    return std::nullopt;
}

// Table names are unique and already normalised, so ParseKeyName turns a non-empty result back
// into the same key.
std::string KeyName(KeyCode key) {
    const KeyEntry* e = FindByCode(ToInt(key));
    return e ? e->name : std::string();
}

}  // namespace engine
