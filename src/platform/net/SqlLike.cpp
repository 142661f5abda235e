/*
 * Matches text against a LIKE pattern by cutting the pattern at each '%' and searching for the
 * resulting pieces in order. The constructor decodes the pattern and precomputes bit masks for
 * each piece; Matches decodes the text the same way, checks the first and last piece at the ends,
 * and lets Piece::Find place the middle ones from left to right. Both sides must go through
 * DecodeUtf8, so that equal bytes give equal characters, malformed ones included.
 */
#include "platform/net/SqlLike.h"

#include <string>

namespace engine::net {

char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const auto invalid = [&] { return static_cast<char32_t>(0x110000u + byte(at++)); };
    if (lead < 0x80) return static_cast<char32_t>(text[at++]);
    std::size_t length = 0;
    char32_t cp = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) length = 2, cp = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, cp = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, cp = lead & 0x07, least = 0x10000;
    else return invalid();
    // A sequence cut off by the end of the text must be refused before its continuation bytes are
    // read.
    if (at + length > text.size()) return invalid();
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return invalid();
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the last code point. The bytes C0 80 give
    // cp 0, below the least value 0x80, so C0 reads as 0x1100C0 and the next call reads 80 as
    // 0x110080.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return invalid();
    at += length;
    return cp;
}

namespace {

void Decode(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (std::size_t at = 0; at < text.size();) out.push_back(DecodeUtf8(text, at));
}

}  // namespace

LikePattern::LikePattern(std::string_view pattern) {
    // There is at least one piece, even for an empty pattern, so front() and back() are valid in
    // Matches. "a%b" gives the pieces "a" and "b"; "%" gives two empty ones.
    pieces_.emplace_back();
    for (std::size_t at = 0; at < pattern.size();) {
        const char32_t c = DecodeUtf8(pattern, at);
        if (c == U'%')
            pieces_.emplace_back();
        else
            pieces_.back().items.push_back(c == U'_' ? kAny : c);
    }
    for (std::size_t p = 0; p < pieces_.size(); ++p) {
        Piece& piece = pieces_[p];
        // Taken before the outer '_' are stripped, because the length has to include them.
        piece.length = piece.items.size();
        // A middle piece's leading and trailing '_' only ask for room: its search looks for the rest.
        if (p > 0 && p + 1 < pieces_.size()) {
            // For "%_a_%" the middle piece keeps only "a", with lead 1, trail 1 and length 3.
            while (!piece.items.empty() && piece.items.front() == kAny) {
                piece.items.erase(piece.items.begin());
                ++piece.lead;
            }
            while (!piece.items.empty() && piece.items.back() == kAny) {
                piece.items.pop_back();
                ++piece.trail;
            }
        }
        const std::size_t n = piece.items.size();
        piece.words = (n + 63) / 64;
        piece.ascii.fill(0);
        piece.masks.assign(piece.words, 0);  // mask 0: the '_' positions, which any character passes
        for (std::size_t i = 0; i < n; ++i)
            if (piece.items[i] == kAny) piece.masks[i / 64] |= std::uint64_t{1} << (i % 64);
        // Runs after mask 0 is complete, since each new mask starts as a copy of it. For "a_a"
        // mask 0 is binary 010 and the mask of 'a' ends as 111.
        for (std::size_t i = 0; i < n; ++i) {
            const char32_t c = piece.items[i];
            if (c == kAny) continue;
            std::int32_t index = c < 128 ? piece.ascii[c] : 0;
            if (c >= 128) {
                auto found = piece.other.find(c);
                if (found != piece.other.end()) index = found->second;
            }
            // Index 0 doubles as "no mask yet", which works because real characters get indexes
            // from 1 up.
            if (index == 0) {
                index = static_cast<std::int32_t>(piece.masks.size() / piece.words);
                // Copied out first: inserting a vector's own range into itself is not allowed.
                const std::vector<std::uint64_t> anyMask(piece.masks.begin(), piece.masks.begin() + piece.words);
                piece.masks.insert(piece.masks.end(), anyMask.begin(), anyMask.end());
                if (c < 128)
                    piece.ascii[c] = index;
                else
                    piece.other.emplace(c, index);
            }
            piece.masks[index * piece.words + i / 64] |= std::uint64_t{1} << (i % 64);
        }
    }
}

// A character the piece does not contain gets mask 0, so it passes only at '_' positions.
const std::uint64_t* LikePattern::Piece::MaskOf(char32_t c) const {
    std::int32_t index = 0;
    if (c < 128) {
        index = ascii[c];
    } else {
        auto found = other.find(c);
        if (found != other.end()) index = found->second;
    }
    return masks.data() + index * words;
}

// The caller must make sure that the items fit into the text from `at` on; there is no bounds
// check here.
bool LikePattern::Piece::MatchesAt(const std::vector<char32_t>& text, std::size_t at) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] != kAny && items[i] != text[at + i]) return false;
    return true;
}

std::size_t LikePattern::Piece::Find(const std::vector<char32_t>& text, std::size_t from, std::size_t to) const {
    if (to < from || to - from < length) return std::string::npos;
    from += lead;
    to -= trail;
    const std::size_t n = items.size();
    // Nothing but '_', or an empty piece from "%%": any place with enough room matches, and the
    // length check above has ensured the room.
    if (n == 0) return from + trail;
    // Shift-and: bit i of the state says the last i + 1 characters match the piece's first i + 1.
    thread_local std::vector<std::uint64_t> state;
    // The buffer is reused between calls, so bits of an earlier search must be cleared.
    state.assign(words, 0);
    const std::size_t lastWord = (n - 1) / 64;
    const std::uint64_t lastBit = std::uint64_t{1} << ((n - 1) % 64);
    for (std::size_t j = from; j < to; ++j) {
        const std::uint64_t* mask = MaskOf(text[j]);
        // The 1 shifted in lets a match start at every character. Searching "ab" in "xab", the
        // state goes 0, 1, 2; bit 1 is then set and the result is 3.
        std::uint64_t carry = 1;
        for (std::size_t w = 0; w < words; ++w) {
            const std::uint64_t next = ((state[w] << 1) | carry) & mask[w];
            // Must read the old word before it is overwritten: its top bit moves into the next
            // word.
            carry = state[w] >> 63;
            state[w] = next;
        }
        if (state[lastWord] & lastBit) return j + 1 + trail;
    }
    return std::string::npos;
}

bool LikePattern::Matches(std::string_view text) const {
    thread_local std::vector<char32_t> chars;
    Decode(text, chars);
    const std::size_t size = chars.size();
    const Piece& first = pieces_.front();
    if (pieces_.size() == 1) return size == first.length && first.MatchesAt(chars, 0);
    const Piece& last = pieces_.back();
    // Keeps the two anchored pieces from sharing characters: "ab%ba" does not match "aba", as 2 +
    // 2 > 3.
    if (first.length + last.length > size) return false;
    if (!first.MatchesAt(chars, 0)) return false;
    const std::size_t end = size - last.length;
    if (!last.MatchesAt(chars, end)) return false;
    std::size_t at = first.length;
    for (std::size_t p = 1; p + 1 < pieces_.size(); ++p) {
        // Each search starts where the previous match ended, so pieces cannot overlap, and stops
        // before the last piece.
        at = pieces_[p].Find(chars, at, end);
        if (at == std::string::npos) return false;
    }
    return true;
}

}  // namespace engine::net
