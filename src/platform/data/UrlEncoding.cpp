/*
 * Percent-encodes and decodes text, and builds and splits form bodies on top of that. One Encode
 * and one Decode do the work, with a flag choosing whether space and '+' stand for each other; the
 * public functions only fix that flag. The form functions handle the '&' and '=' separators
 * themselves and pass names and values through the form variants, so separators inside the data
 * survive a round trip.
 */
#include "platform/data/UrlEncoding.h"

namespace engine {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Encode(std::string_view text, bool spaceAsPlus) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (const char ch : text) {
        // Unsigned, because a negative char would give a negative index into kDigits for bytes
        // above 0x7F.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else if (c == ' ' && spaceAsPlus) {
            out.push_back('+');
        } else {
            // Works per byte, so a two-byte character such as 0xC3 0xA9 becomes "%C3%A9".
            out.push_back('%');
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 0xF]);
        }
    }
    return out;
}

std::string Decode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusAsSpace) {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            // Skips both digits, so decoded output is never decoded again: "%2541" gives "%41",
            // not "A".
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::string UrlEncode(std::string_view text) { return Encode(text, true); }
std::string UrlEncodeComponent(std::string_view text) { return Encode(text, false); }
std::string UrlDecode(std::string_view text) { return Decode(text, true); }
std::string UrlDecodeComponent(std::string_view text) { return Decode(text, false); }

std::string FormUrlEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // The '=' is written even for an empty name and value, so out is non-empty after the first
        // field and no separator is lost.
        if (!out.empty()) out.push_back('&');
        out += UrlEncode(name);
        out.push_back('=');
        out += UrlEncode(value);
    }
    return out;
}

FormFields ParseFormUrlEncoded(std::string_view text) {
    FormFields fields;
    if (!text.empty() && text[0] == '?') text.remove_prefix(1);
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view part = text.substr(0, amp);
        // Empty parts are dropped: "a=1&&b=2" gives two fields.
        if (!part.empty()) {
            // Splits at the first '=' and before decoding, so "a=b=c" gives the value "b=c" and an
            // encoded "%3D" or "%26" stays part of its name or value.
            const std::size_t eq = part.find('=');
            if (eq == std::string_view::npos)
                fields.emplace_back(UrlDecode(part), std::string());
            else
                fields.emplace_back(UrlDecode(part.substr(0, eq)), UrlDecode(part.substr(eq + 1)));
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return fields;
}

}  // namespace engine
