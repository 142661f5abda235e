#pragma once
// UTF-8 reading and writing. Invalid input (stray continuation bytes, overlong
// forms, surrogates, truncated sequences, values above U+10FFFF) reads as
// U+FFFD one byte at a time, so no input can stop a scan.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;  // bytes consumed, at least 1 while input remains
    bool valid = false;
};

// Decodes the code point that starts at text[at] (at < text.size()).
Utf8Decoded DecodeUtf8(std::string_view text, std::size_t at);

// Appends a code point; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

bool IsValidUtf8(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);
// Number of code points (an invalid byte counts as one).
std::size_t Utf8Length(std::string_view text);

}  // namespace engine
