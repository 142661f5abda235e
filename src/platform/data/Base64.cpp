#include "platform/data/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::array<std::int8_t, 256> MakeTable(std::string_view alphabet) {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kStandardTable = MakeTable(kStandard);
constexpr auto kUrlSafeTable = MakeTable(kUrlSafe);

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Encode(ByteView bytes, std::string_view alphabet, bool pad) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        out.push_back(alphabet[(v >> 6) & 63]);
        out.push_back(alphabet[v & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        if (rest == 2) out.push_back(alphabet[(v >> 6) & 63]);
        if (pad) out.append(rest == 1 ? "==" : "=");
    }
    return out;
}

std::optional<Bytes> Decode(std::string_view text, const std::array<std::int8_t, 256>& table, bool paddingRequired) {
    std::string symbols;
    symbols.reserve(text.size());
    std::size_t padding = 0;
    for (const char c : text) {
        if (IsBlank(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0 || table[static_cast<unsigned char>(c)] < 0) return std::nullopt;  // data after padding
        symbols.push_back(c);
    }
    const std::size_t rest = symbols.size() % 4;
    if (rest == 1 || padding > 2) return std::nullopt;
    if (padding > 0 || paddingRequired) {
        if ((symbols.size() + padding) % 4 != 0) return std::nullopt;
    }
    Bytes out;
    out.reserve(symbols.size() / 4 * 3 + 2);
    std::uint32_t v = 0;
    int bits = 0;
    for (const char c : symbols) {
        v = (v << 6) | static_cast<std::uint32_t>(table[static_cast<unsigned char>(c)]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((v >> bits) & 0xFF));
        }
    }
    if (bits > 0 && (v & ((1u << bits) - 1)) != 0) return std::nullopt;  // non-zero trailing bits
    return out;
}

}  // namespace

std::string Base64Encode(ByteView bytes) { return Encode(bytes, kStandard, true); }
std::optional<Bytes> Base64Decode(std::string_view text) { return Decode(text, kStandardTable, true); }
std::string Base64UrlEncode(ByteView bytes) { return Encode(bytes, kUrlSafe, false); }
std::optional<Bytes> Base64UrlDecode(std::string_view text) { return Decode(text, kUrlSafeTable, false); }

}  // namespace engine
