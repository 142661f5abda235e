/*
 * Converts text between UTF-8 and UTF-16LE or ASCII bytes. The encoders step through the input one
 * decoded code point at a time, advancing by the length the decoder reports, while the readers
 * work on 16-bit units or single bytes. Bad input is replaced and the conversion goes on, so no
 * function here reports an error.
 */
#include "platform/data/TextEncoding.h"

#include "platform/text/Utf8.h"

namespace engine {
namespace {

// Low byte first, which is what makes the output little-endian.
void PushUnit(Bytes& out, char32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
}

}  // namespace

Bytes Utf8ToUtf16Le(std::string_view text) {
    Bytes out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded d = DecodeUtf8(text, i);
        i += d.length;
        const char32_t cp = d.codePoint;
        if (cp >= 0x10000) {
            // Code points above 0xFFFF need two units. U+1F600 leaves v = 0xF600: the top ten bits
            // give 0xD83D, the low ten 0xDE00.
            const char32_t v = cp - 0x10000;
            PushUnit(out, 0xD800 + (v >> 10));
            PushUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            PushUnit(out, cp);
        }
    }
    return out;
}

std::string Utf16LeToUtf8(ByteView bytes) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    const auto unitAt = [&](std::size_t i) -> char32_t { return char32_t{bytes[2 * i]} | (char32_t{bytes[2 * i + 1]} << 8); };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // The low surrogate was used up by this pair; without the extra step it would be
                // read again as unpaired.
                ++i;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacementCharacter : u);
    }
    // The halved unit count leaves out an odd last byte, so it is accounted for here.
    if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacementCharacter);
    return out;
}

Bytes Utf8ToAscii(std::string_view text) {
    Bytes out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded d = DecodeUtf8(text, i);
        i += d.length;
        out.push_back(d.codePoint < 0x80 ? static_cast<std::uint8_t>(d.codePoint) : static_cast<std::uint8_t>('?'));
    }
    return out;
}

std::string AsciiToUtf8(ByteView bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const std::uint8_t b : bytes) out.push_back(b < 0x80 ? static_cast<char>(b) : '?');
    return out;
}

}  // namespace engine
