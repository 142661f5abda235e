#pragma once
// Unicode-aware case mapping of UTF-8 text with the simple (one to one)
// mappings of the Unicode character database, as the invariant culture maps
// case. Covered: ASCII, Latin-1 Supplement, Latin Extended-A, the regular
// pairs of Latin Extended-B, Latin Extended Additional (Vietnamese), Greek
// and Coptic (without the polytonic extended block), Cyrillic and Cyrillic
// Supplement, Armenian and the full-width Latin letters. Other characters, and
// invalid UTF-8 bytes, pass through unchanged. There is no context-dependent
// mapping: 'ß' stays 'ß' in upper case, 'Σ' always lowers to 'σ', and the
// Turkish dotted/dotless I follow the invariant rules (I <-> i, İ -> i, ı -> I).

#include <string>
#include <string_view>

namespace engine {

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// Each word starts upper case and goes on lower case, except words written
// entirely in upper case (acronyms), which stay. A word is a run of letters,
// digits and apostrophes between letters.
std::string ToTitleCase(std::string_view text);

char32_t ToUpperCodePoint(char32_t c);
char32_t ToLowerCodePoint(char32_t c);
bool IsUpperCodePoint(char32_t c);  // has a lower-case mapping
bool IsLowerCodePoint(char32_t c);  // has an upper-case mapping

}  // namespace engine
