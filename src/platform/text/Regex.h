#pragma once
// Regular expressions: a thin layer over std::regex (ECMAScript syntax) that
// never throws. A pattern that does not compile, an input longer than
// kMaxInputLength or a match that runs out of resources gives "no match" and
// an error code, and logs nothing (callers decide what to say).
//
// Patterns work on the bytes of UTF-8 text: '.' and classes see a non-ASCII
// character as several bytes, and IgnoreCase folds ASCII letters only.
// Write patterns for outside input so that they run in linear time (no nested
// repetition such as "(a+)+"); the length bound also bounds the recursion of
// the matcher, which grows with the input.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RegexOptions : std::uint8_t { None = 0, IgnoreCase = 1, Multiline = 2 };
constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
    return static_cast<RegexOptions>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

enum class RegexError : std::uint8_t { None, BadPattern, InputTooLong, Resources };

struct RegexGroup {
    bool matched = false;
    std::size_t index = 0;
    std::size_t length = 0;
    std::string value;
};

struct RegexMatch {
    bool success = false;
    RegexError error = RegexError::None;
    std::size_t index = 0;   // byte offset of the match
    std::size_t length = 0;
    std::string value;
    std::vector<RegexGroup> groups;  // groups[0] is the whole match
    // The text of group i; "" when it did not take part or does not exist.
    std::string_view Group(std::size_t i) const { return i < groups.size() ? std::string_view(groups[i].value) : std::string_view(); }
    explicit operator bool() const { return success; }
};

class Regex {
public:
    static constexpr std::size_t kMaxInputLength = 8 * 1024;

    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);

    bool valid() const { return regex_ != nullptr; }
    RegexError error() const { return error_; }
    const std::string& errorText() const { return errorText_; }

    // `error`, when given, receives the outcome.
    bool IsMatch(std::string_view input, RegexError* error = nullptr) const;
    // The first match at or after `start`.
    RegexMatch Match(std::string_view input, std::size_t start = 0) const;
    std::vector<RegexMatch> Matches(std::string_view input, RegexError* error = nullptr) const;
    // Replaces every match ("$1", "$&", "$$" in the replacement); the input
    // unchanged on error.
    std::string Replace(std::string_view input, std::string_view replacement, RegexError* error = nullptr) const;
    // Replaces the first match only.
    std::string ReplaceFirst(std::string_view input, std::string_view replacement, RegexError* error = nullptr) const;
    // The pieces between matches, with captured groups in between them; the
    // whole input as one piece on error.
    std::vector<std::string> Split(std::string_view input, RegexError* error = nullptr) const;

    static bool IsMatch(std::string_view input, std::string_view pattern, RegexOptions options = RegexOptions::None);
    static std::string Replace(std::string_view input, std::string_view pattern, std::string_view replacement,
                               RegexOptions options = RegexOptions::None);

private:
    struct Compiled;  // the std::regex, kept out of this header
    bool Check(std::string_view input, RegexError* error) const;
    std::string Substitute(std::string_view input, std::string_view replacement, bool firstOnly, RegexError* error) const;

    std::shared_ptr<const Compiled> regex_;
    RegexError error_ = RegexError::None;
    std::string errorText_;
};

}  // namespace engine
