#pragma once
// Internal: date and time patterns shared by formatting and parsing: the
// culture's names and standard patterns, and the split of a custom pattern
// into specifiers and literal text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/DateTime.h"

namespace engine::datepattern {

inline constexpr std::string_view kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::string_view kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline constexpr std::string_view kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
inline constexpr std::string_view kDayAbbreviations[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

struct Token {
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string text;
};

// The custom pattern of a standard format letter, or "" when the letter is unknown.
std::string_view StandardPattern(char letter, DateCulture culture);

// Splits a format (a standard letter is expanded first); false when malformed.
// `toUniversal` is set for "U", which shows the UTC view.
bool Tokenize(std::string_view format, DateCulture culture, std::vector<Token>& tokens, bool& toUniversal);

}  // namespace engine::datepattern
