#pragma once
// The LIKE of the lobby filter: '%' matches any run of characters, '_' exactly one character, every
// other character itself (case-sensitive, no escape character). Characters are UTF-8 code points;
// a byte that is not part of a valid UTF-8 sequence counts as one character of its own.
//
// Cost: the pattern is split at its '%' into fixed-length pieces; the first and last are anchored,
// each middle piece is found at its leftmost place after the previous one (leftmost is always
// right: every match of a piece has the same length). The search is bit-parallel, so a match costs
// O(text * (1 + piece / 64)) and never backtracks.

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::net {

class LikePattern {
public:
    explicit LikePattern(std::string_view pattern);
    bool Matches(std::string_view text) const;

private:
    struct Piece {
        std::vector<char32_t> items;  // kAny for '_'; a middle piece keeps its outer '_' as counts:
        std::size_t lead = 0, trail = 0;
        std::size_t length = 0;       // in characters, with lead and trail
        std::size_t words = 0;        // 64-bit words of the search state
        std::vector<std::uint64_t> masks;                 // per distinct character, `words` each; [0] is '_' only
        std::array<std::int32_t, 128> ascii{};            // ASCII character -> mask index
        std::unordered_map<char32_t, std::int32_t> other;  // other characters -> mask index
        const std::uint64_t* MaskOf(char32_t c) const;
        bool MatchesAt(const std::vector<char32_t>& text, std::size_t at) const;
        // The end of the leftmost match in text[from, to), or npos.
        std::size_t Find(const std::vector<char32_t>& text, std::size_t from, std::size_t to) const;
    };
    static constexpr char32_t kAny = 0xFFFFFFFFu;

    std::vector<Piece> pieces_;  // one more than the '%' in the pattern
};

// Decodes one character of UTF-8 at text[at] and steps past it; a byte that starts no valid
// sequence reads as a value above any code point (0x110000 + the byte) and steps one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& at);

}  // namespace engine::net
