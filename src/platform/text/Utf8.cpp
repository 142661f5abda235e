/*
 * Decodes and encodes UTF-8 one code point at a time. DecodeUtf8 checks the sequence at a position
 * and reports how many bytes it covers; the validation, sanitizing and counting loops advance by
 * that length, so they all agree on where a broken sequence ends. AppendUtf8 is the reverse
 * direction and also writes the replacement character for SanitizeUtf8.
 */
#include "platform/text/Utf8.h"

namespace engine {

// Follows the "maximal subpart" practice: a broken sequence reads as one
// U+FFFD covering its valid prefix, and scanning resumes at the offending byte.
Utf8Decoded DecodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(at);
    if (b0 < 0x80) return {b0, 1, true};
    int extra;
    char32_t cp;
    unsigned char low = 0x80;  // allowed range of the second byte
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall to the last branch with
    // stray continuation bytes and 0xF5 and above.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2, cp = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3, cp = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {kReplacementCharacter, 1, false};
    }
    for (int i = 1; i <= extra; ++i) {
        const std::size_t pos = at + static_cast<std::size_t>(i);
        // A failure at byte i consumes the i bytes before it. E2 82 41 gives one replacement of
        // length 2, and the 41 is then read as 'A'.
        if (pos >= text.size()) return {kReplacementCharacter, static_cast<std::size_t>(i), false};
        const unsigned char b = byte(pos);
        const unsigned char lo = i == 1 ? low : 0x80;
        const unsigned char hi = i == 1 ? high : 0xBF;
        if (b < lo || b > hi) return {kReplacementCharacter, static_cast<std::size_t>(i), false};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, static_cast<std::size_t>(extra) + 1, true};
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Replacing first keeps the branches below from ever writing a sequence that DecodeUtf8 would
    // reject.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded d = DecodeUtf8(text, i);
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    // Only a first guess: a replacement takes three bytes, so broken input can make the result
    // longer than the text.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded d = DecodeUtf8(text, i);
        if (d.valid)
            out.append(text.substr(i, d.length));
        else
            AppendUtf8(out, kReplacementCharacter);
        i += d.length;
    }
    return out;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    // The step counts decodes, not bytes, so a truncated sequence of several bytes adds one.
    for (std::size_t i = 0; i < text.size(); ++n) i += DecodeUtf8(text, i).length;
    return n;
}

}  // namespace engine
