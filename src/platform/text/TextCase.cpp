/*
 * Maps case one code point at a time from small range tables, with one-way exceptions looked up
 * before the ranges. ToUpper and ToLower decode the UTF-8 text, map each code point and encode it
 * again, copying undecodable bytes as they are. ToTitleCase decodes the text into units first,
 * because judging an apostrophe needs both neighbours and judging a word needs all of its letters.
 * The upper and lower tests are derived from the mappings, so a change to the tables changes them
 * and title casing too.
 */
#include "platform/text/TextCase.h"

#include <iterator>
#include <vector>

#include "platform/text/Utf8.h"

namespace engine {
namespace {

// Upper-case letters [first, last] and their lower-case partners: a constant
// distance for a block, or alternating pairs (upper at first, lower at first + 1, ...).
struct CaseBlock {
    char32_t first;
    char32_t last;
    int delta;  // lower - upper; 0 for alternating pairs
};

// Ranges must not overlap, since the first hit decides, and an alternating range must start on an
// upper-case letter. Gaps are deliberate: 0x00D7 is the multiplication sign, and a distance of 32
// would turn it into the division sign 0x00F7.
constexpr CaseBlock kBlocks[] = {
    {0x0041, 0x005A, 32},   // Basic Latin
    {0x00C0, 0x00D6, 32},   // Latin-1 Supplement
    {0x00D8, 0x00DE, 32},
    {0x0100, 0x012F, 0},    // Latin Extended-A
    {0x0132, 0x0137, 0},
    {0x0139, 0x0148, 0},
    {0x014A, 0x0177, 0},
    {0x0179, 0x017E, 0},
    {0x01CD, 0x01DC, 0},    // Latin Extended-B, regular pairs
    {0x01DE, 0x01EF, 0},
    {0x01F4, 0x01F5, 0},
    {0x01F8, 0x021F, 0},
    {0x0222, 0x0233, 0},
    {0x0246, 0x024F, 0},
    {0x0386, 0x0386, 38},   // Greek
    {0x0388, 0x038A, 37},
    {0x038C, 0x038C, 64},
    {0x038E, 0x038F, 63},
    {0x0391, 0x03A1, 32},
    {0x03A3, 0x03AB, 32},
    {0x03D8, 0x03EF, 0},
    {0x0400, 0x040F, 80},   // Cyrillic
    {0x0410, 0x042F, 32},
    {0x0460, 0x0481, 0},
    {0x048A, 0x04BF, 0},
    {0x04C0, 0x04C0, 15},
    {0x04C1, 0x04CE, 0},
    {0x04D0, 0x04FF, 0},
    {0x0500, 0x052F, 0},    // Cyrillic Supplement
    {0x0531, 0x0556, 48},   // Armenian
    {0x1E00, 0x1E95, 0},    // Latin Extended Additional
    {0x1EA0, 0x1EFF, 0},
    {0xFF21, 0xFF3A, 32},   // full-width Latin
};

struct OneWay {
    char32_t from;
    char32_t to;
};
// Pairs that fit no range or do not map back: 0x0130 lowers to plain 'i', but 'i' raises to 'I'.
constexpr OneWay kUpperToLower[] = {{0x0130, 0x0069}, {0x0178, 0x00FF}, {0x1E9E, 0x00DF}};
constexpr OneWay kLowerToUpper[] = {
    {0x00B5, 0x039C}, {0x00FF, 0x0178}, {0x0131, 0x0049}, {0x017F, 0x0053}, {0x03C2, 0x03A3},
};

// Returns 0 for "no entry", which works because no table maps to code point 0.
char32_t Lookup(const OneWay* table, std::size_t size, char32_t c) {
    for (std::size_t i = 0; i < size; ++i)
        if (table[i].from == c) return table[i].to;
    return 0;
}

// `map` takes and returns a code point. The output may differ in length from the input, as 0x0130
// takes two bytes and its lower case 'i' one, so the reserve is only an estimate.
template <class F>
std::string MapEach(std::string_view text, F map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            // The cast to one byte relies on `map` keeping ASCII within ASCII, which both mappings
            // do in their first line.
            out.push_back(static_cast<char>(map(b)));
            ++i;
            continue;
        }
        const Utf8Decoded d = DecodeUtf8(text, i);
        if (d.valid)
            AppendUtf8(out, map(d.codePoint));
        else
            out.append(text.substr(i, d.length));  // keep bytes we cannot read
        i += d.length;
    }
    return out;
}

// Above 0xBF this works by exclusion: whatever is not in a listed range counts as part of a word,
// including letters the case tables do not know.
bool IsWordCharacter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
    if (c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, shapes
    if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
    if (c >= 0xFF00 && c <= 0xFF20) return false;  // full-width punctuation
    return true;
}

}  // namespace

char32_t ToLowerCodePoint(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (const char32_t special = Lookup(kUpperToLower, std::size(kUpperToLower), c)) return special;
    for (const CaseBlock& b : kBlocks) {
        if (c < b.first || c > b.last) continue;
        if (b.delta != 0) return c + static_cast<char32_t>(b.delta);
        // Parity is counted from the start of the range, not from the code point itself: 0x0139 is
        // odd, yet has offset 0 and lowers to 0x013A. An odd offset is already lower case.
        return (c - b.first) % 2 == 0 ? c + 1 : c;
    }
    return c;
}

char32_t ToUpperCodePoint(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (const char32_t special = Lookup(kLowerToUpper, std::size(kLowerToUpper), c)) return special;
    for (const CaseBlock& b : kBlocks) {
        if (b.delta != 0) {
            // The table stores upper-case ranges, so the range is shifted to its lower-case side
            // before testing: 0x0410 to 0x042F with distance 32 covers 0x0430 to 0x044F.
            const char32_t lowFirst = b.first + static_cast<char32_t>(b.delta);
            const char32_t lowLast = b.last + static_cast<char32_t>(b.delta);
            if (c >= lowFirst && c <= lowLast) return c - static_cast<char32_t>(b.delta);
        } else if (c >= b.first && c <= b.last) {
            return (c - b.first) % 2 == 1 ? c - 1 : c;
        }
    }
    return c;
}

bool IsUpperCodePoint(char32_t c) { return ToLowerCodePoint(c) != c; }
// 0x00DF is lower case without a single-character upper case, so the mapping test alone would miss
// it.
bool IsLowerCodePoint(char32_t c) { return ToUpperCodePoint(c) != c || c == 0x00DF; }

std::string ToUpper(std::string_view text) { return MapEach(text, ToUpperCodePoint); }
std::string ToLower(std::string_view text) { return MapEach(text, ToLowerCodePoint); }

// Turns "NASA o'neil mcDONALD" into "NASA O'neil Mcdonald".
std::string ToTitleCase(std::string_view text) {
    // Decode once; invalid bytes are kept as they are and end a word.
    struct Unit {
        char32_t cp;
        // A view into `text`, used to copy a unit back byte for byte.
        std::string_view raw;
        bool valid;
    };
    std::vector<Unit> units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded d = DecodeUtf8(text, i);
        units.push_back({d.codePoint, text.substr(i, d.length), d.valid});
        i += d.length;
    }
    const auto isWord = [&](std::size_t k) { return units[k].valid && IsWordCharacter(units[k].cp); };
    // The neighbours are tested with isWord, not inWord, so two apostrophes in a row do not join a
    // word and a leading or trailing one stays outside.
    const auto inWord = [&](std::size_t k) {
        if (isWord(k)) return true;
        // An apostrophe between two letters joins them ("o'neil").
        const char32_t c = units[k].cp;
        return (c == '\'' || c == 0x2019) && k > 0 && k + 1 < units.size() && isWord(k - 1) && isWord(k + 1);
    };
    std::string out;
    out.reserve(text.size());
    std::size_t k = 0;
    while (k < units.size()) {
        if (!inWord(k)) {
            out.append(units[k].raw);
            ++k;
            continue;
        }
        std::size_t end = k;
        bool hasLower = false;
        while (end < units.size() && inWord(end)) {
            hasLower = hasLower || IsLowerCodePoint(units[end].cp);
            ++end;
        }
        // One lower-case letter anywhere is enough to recase the whole word.
        if (!hasLower) {  // all upper case (or no letters): leave it
            for (std::size_t j = k; j < end; ++j) out.append(units[j].raw);
        } else {
            bool first = true;
            for (std::size_t j = k; j < end; ++j) {
                const char32_t c = units[j].cp;
                const bool letter = IsUpperCodePoint(c) || IsLowerCodePoint(c);
                AppendUtf8(out, first && letter ? ToUpperCodePoint(c) : ToLowerCodePoint(c));
                // A digit also ends the search for the first letter, so "3rd" stays "3rd". An
                // apostrophe or a character without case does not, and the next letter is still
                // raised.
                if (letter || (c >= '0' && c <= '9')) first = false;
            }
        }
        k = end;
    }
    return out;
}

}  // namespace engine
