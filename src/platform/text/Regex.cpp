/*
 * Compiles a pattern once in the constructor and runs searches, replacements and splits on it,
 * turning exceptions from std::regex into error codes. Each instance operation first goes through
 * Check, which rejects an uncompiled pattern or an overlong input and otherwise resets the
 * caller's error to None. The work then runs in a try block, where an exception becomes Resources
 * and a neutral result. Match and Matches share ToMatch to copy results out of the library's
 * types, and both Replace forms share Substitute.
 */
#include "platform/text/Regex.h"

#include <regex>

namespace engine {

// Held through a shared_ptr to const, so copies of a Regex share one compiled pattern.
struct Regex::Compiled {
    std::regex regex;
};

namespace {

void SetError(RegexError* out, RegexError value) {
    if (out) *out = value;
}

// Copies the match into owned strings, so the result stays usable after the input is gone. Offsets
// are measured from `base`, which callers set to the start of the whole input even when the search
// began later.
RegexMatch ToMatch(const std::cmatch& m, const char* base) {
    RegexMatch result;
    result.success = true;
    result.index = static_cast<std::size_t>(m[0].first - base);
    result.length = static_cast<std::size_t>(m.length(0));
    result.value = m.str(0);
    result.groups.resize(m.size());
    for (std::size_t i = 0; i < m.size(); ++i) {
        RegexGroup& g = result.groups[i];
        // A group that took no part keeps its default offsets and empty text, so `matched` is what
        // tells it from a group that matched an empty string.
        g.matched = m[i].matched;
        if (g.matched) {
            g.index = static_cast<std::size_t>(m[i].first - base);
            g.length = static_cast<std::size_t>(m.length(static_cast<int>(i)));
            g.value = m.str(static_cast<int>(i));
        }
    }
    return result;
}

}  // namespace

Regex::Regex(std::string_view pattern, RegexOptions options) {
    auto flags = std::regex_constants::ECMAScript;
    const auto bits = static_cast<std::uint8_t>(options);
    if (bits & static_cast<std::uint8_t>(RegexOptions::IgnoreCase)) flags |= std::regex_constants::icase;
    if (bits & static_cast<std::uint8_t>(RegexOptions::Multiline)) flags |= std::regex_constants::multiline;
    try {
        // If compiling throws, regex_ stays null, which is what valid() and Check test.
        regex_ = std::make_shared<const Compiled>(Compiled{std::regex(pattern.begin(), pattern.end(), flags)});
    } catch (const std::exception& e) {
        error_ = RegexError::BadPattern;
        errorText_ = e.what();
    }
}

bool Regex::Check(std::string_view input, RegexError* error) const {
    if (!regex_) {
        SetError(error, RegexError::BadPattern);
        return false;
    }
    if (input.size() > kMaxInputLength) {
        SetError(error, RegexError::InputTooLong);
        return false;
    }
    SetError(error, RegexError::None);
    return true;
}

bool Regex::IsMatch(std::string_view input, RegexError* error) const {
    if (!Check(input, error)) return false;
    try {
        return std::regex_search(input.begin(), input.end(), regex_->regex);
    } catch (const std::exception&) {
        SetError(error, RegexError::Resources);
        return false;
    }
}

RegexMatch Regex::Match(std::string_view input, std::size_t start) const {
    RegexMatch result;
    // A start beyond the end is a plain failed match with error None; a start equal to the size is
    // allowed and can still find an empty match.
    if (!Check(input, &result.error) || start > input.size()) return result;
    try {
        std::cmatch m;
        // Tells the matcher that a character precedes the search range, so '^' and '\b' look at
        // the real neighbour instead of treating `start` as the beginning of the text.
        const auto flags = start > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
        if (std::regex_search(input.data() + start, input.data() + input.size(), m, regex_->regex, flags))
            return ToMatch(m, input.data());
    } catch (const std::exception&) {
        // Drops whatever was filled in before the exception, so a failure never carries partial
        // data.
        result = RegexMatch();
        result.error = RegexError::Resources;
    }
    return result;
}

std::vector<RegexMatch> Regex::Matches(std::string_view input, RegexError* error) const {
    std::vector<RegexMatch> out;
    if (!Check(input, error)) return out;
    try {
        const std::cregex_iterator end;
        for (std::cregex_iterator it(input.data(), input.data() + input.size(), regex_->regex); it != end; ++it)
            out.push_back(ToMatch(*it, input.data()));
    } catch (const std::exception&) {
        // Matches found before the failure are discarded: the caller gets the full list or an
        // empty one.
        out.clear();
        SetError(error, RegexError::Resources);
    }
    return out;
}

// Output is built in a separate string, so a failure midway can still return the input unchanged.
std::string Regex::Substitute(std::string_view input, std::string_view replacement, bool firstOnly,
                              RegexError* error) const {
    if (!Check(input, error)) return std::string(input);
    try {
        std::string out;
        auto flags = std::regex_constants::format_default;
        if (firstOnly) flags |= std::regex_constants::format_first_only;
        std::regex_replace(std::back_inserter(out), input.begin(), input.end(), regex_->regex, std::string(replacement), flags);
        return out;
    } catch (const std::exception&) {
        SetError(error, RegexError::Resources);
        return std::string(input);
    }
}

std::string Regex::Replace(std::string_view input, std::string_view replacement, RegexError* error) const {
    return Substitute(input, replacement, false, error);
}

std::string Regex::ReplaceFirst(std::string_view input, std::string_view replacement, RegexError* error) const {
    return Substitute(input, replacement, true, error);
}

// For "a,b" the pattern "(,)" gives "a", ",", "b", while "," gives "a", "b".
std::vector<std::string> Regex::Split(std::string_view input, RegexError* error) const {
    if (!Check(input, error)) return {std::string(input)};
    std::vector<std::string> out;
    try {
        std::size_t last = 0;
        const std::cregex_iterator end;
        for (std::cregex_iterator it(input.data(), input.data() + input.size(), regex_->regex); it != end; ++it) {
            const std::cmatch& m = *it;
            const auto at = static_cast<std::size_t>(m[0].first - input.data());
            out.emplace_back(input.substr(last, at - last));
            for (std::size_t g = 1; g < m.size(); ++g)
                if (m[g].matched) out.push_back(m.str(static_cast<int>(g)));
            // The next piece starts after this match; an empty match leaves `last` at its own
            // position.
            last = at + static_cast<std::size_t>(m.length(0));
        }
        // The tail is added even when empty, so an input ending in a separator yields a final ""
        // and one without matches yields itself.
        out.emplace_back(input.substr(last));
    } catch (const std::exception&) {
        SetError(error, RegexError::Resources);
        return {std::string(input)};
    }
    return out;
}

// Compiles the pattern on each call and drops the error, so a bad pattern looks like no match.
// Keep a Regex object for repeated use.
bool Regex::IsMatch(std::string_view input, std::string_view pattern, RegexOptions options) {
    return Regex(pattern, options).IsMatch(input);
}

std::string Regex::Replace(std::string_view input, std::string_view pattern, std::string_view replacement,
                           RegexOptions options) {
    return Regex(pattern, options).Replace(input, replacement);
}

}  // namespace engine
