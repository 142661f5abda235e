/*
 * Reads colours from HTML-style text and writes them as hex digits. TryParseHtmlString sends text
 * starting with '#' to ParseHex and looks up anything else in the name table. Both directions go
 * through Color32, so the text carries 8 bits per component.
 */
#include "platform/math/ColorUtility.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// Names must be lower case, because EqualsIgnoreCase folds only the caller's text. The array size
// has to follow the number of entries.
constexpr std::array<NamedColor, 23> kNamedColors = {{
    {"red", {255, 0, 0, 255}},        {"cyan", {0, 255, 255, 255}},       {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},   {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},   {"lime", {0, 255, 0, 255}},         {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}},  {"silver", {192, 192, 192, 255}},   {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},   {"black", {0, 0, 0, 255}},          {"orange", {255, 165, 0, 255}},
    {"brown", {165, 42, 42, 255}},    {"maroon", {128, 0, 0, 255}},       {"green", {0, 128, 0, 255}},
    {"olive", {128, 128, 0, 255}},    {"navy", {0, 0, 128, 255}},         {"teal", {0, 128, 128, 255}},
    {"aqua", {0, 255, 255, 255}},     {"magenta", {255, 0, 255, 255}},
}};

// Returns -1 for a character that is not a hex digit, which ParseHex uses to reject the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds only a, and only ASCII letters, so b must already be lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

// Writes out only after the length and every digit have passed.
bool ParseHex(std::string_view digits, Color32& out) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    std::array<int, 8> d{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        d[i] = HexDigit(digits[i]);
        if (d[i] < 0) return false;
    }
    // Two digits form a byte, high digit first: "A5" is 10 * 16 + 5 = 165.
    auto pair = [&](std::size_t i) { return static_cast<std::uint8_t>(d[i] * 16 + d[i + 1]); };
    // Multiplying by 17 doubles the digit, so F gives 255 and 8 gives 136, the same as "88".
    auto single = [&](std::size_t i) { return static_cast<std::uint8_t>(d[i] * 17); };
    switch (digits.size()) {
        case 3: out = {single(0), single(1), single(2), 255}; return true;
        case 4: out = {single(0), single(1), single(2), single(3)}; return true;
        case 6: out = {pair(0), pair(2), pair(4), 255}; return true;
        case 8: out = {pair(0), pair(2), pair(4), pair(6)}; return true;
        default: return false;
    }
}

void AppendHexByte(std::string& s, std::uint8_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The high four bits come first, so 165 is written as "A5".
    s += kDigits[v >> 4];
    s += kDigits[v & 15];
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    Color32 parsed;
    if (!text.empty() && text[0] == '#') {
        // A bad '#' string fails at once and is never tried as a name. Parsing into a local keeps
        // color unchanged on failure.
        if (!ParseHex(text.substr(1), parsed)) return false;
        color = parsed.ToColor();
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(text, named.name)) {
            color = named.value.ToColor();
            return true;
        }
    }
    return false;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
    // Components are clamped here, so a value above 1 is written as "FF".
    const Color32 c = Color32::FromColor(color);
    std::string s;
    AppendHexByte(s, c.r);
    AppendHexByte(s, c.g);
    AppendHexByte(s, c.b);
    return s;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
    std::string s = ToHtmlStringRGB(color);
    AppendHexByte(s, Color32::FromColor(color).a);
    return s;
}

}  // namespace engine
