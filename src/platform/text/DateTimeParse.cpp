// Text to DateTime: one pattern at a time, read strictly from left to right.
#include <optional>

#include "platform/text/CivilDate.h"
#include "platform/text/DatePattern.h"
#include "platform/text/DateTime.h"
#include "platform/text/LocalTimeZone.h"

namespace engine {
namespace {

using datepattern::Token;

// Two-digit years fall in 1950 to 2049.
constexpr int kTwoDigitYearMax = 2049;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The position must not lie past the end of the text, or the unsigned subtraction would wrap; the
// cursor of Reader keeps to that.
bool StartsNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != Lower(word[i])) return false;
    return true;
}

// What the tokens of one pattern have read, before it is checked. ReadToken fills it and Build
// interprets it. A date part of -1 was not in the text, while absent clock parts simply count as
// zero. If a pattern repeats a specifier, the later one overwrites the earlier.
struct Fields {
    int year = -1, month = -1, day = -1;
    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    bool hour12 = false;
    // Empty means that no AM/PM designator was read, which Build treats differently from AM.
    std::optional<bool> pm;
    std::optional<TimeSpan> offset;
    // Set by "Z" or "GMT", and by ParseWith for a format that shows UTC.
    bool utc = false;
    int dayOfWeek = -1;
};

// A cursor that moves forward over the text and never passes its end. Literal, Name and Word leave
// it in place when they fail, so a caller can try another spelling. Number and Offset may already
// have consumed characters, so their failure has to end the attempt with this pattern.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    // The '\0' at the end is no digit, sign or colon, so callers can test the result without
    // checking for the end first.
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    // Between minDigits and maxDigits decimal digits.
    bool Number(int minDigits, int maxDigits, int& value) {
        int n = 0;
        value = 0;
        // Stopping at maxDigits lets fields stand side by side: "20250704" under "yyyyMMdd" splits
        // into 2025, 07 and 04.
        while (n < maxDigits && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            value = value * 10 + (text_[at_++] - '0');
            ++n;
        }
        return n >= minDigits;
    }

    // Unlike Word and Name, this compares case exactly.
    bool Literal(std::string_view literal) {
        if (text_.substr(at_, literal.size()) != literal) return false;
        at_ += literal.size();
        return true;
    }

    // Index of the longest name that matches, case-insensitive; -1 when none.
    int Name(const std::string_view* names, int count) {
        int best = -1;
        std::size_t bestLength = 0;
        for (int i = 0; i < count; ++i) {
            // Only a strictly longer name replaces the best one, so the order of the table does
            // not matter when one name is the start of another.
            if (names[i].size() > bestLength && StartsNoCase(text_, at_, names[i])) {
                best = i;
                bestLength = names[i].size();
            }
        }
        // With no match the length is 0 and the cursor stays, which lets ReadToken try a second
        // table.
        at_ += bestLength;
        return best;
    }

    bool Word(std::string_view word) {
        if (!StartsNoCase(text_, at_, word)) return false;
        at_ += word.size();
        return true;
    }

    // "+h", "+hh", "+hh:mm", "+hhmm" (and '-').
    bool Offset(TimeSpan& offset) {
        const char sign = Peek();
        if (sign != '+' && sign != '-') return false;
        ++at_;
        int hours = 0, minutes = 0;
        // The hours take two digits if they can. "+0230" reads 02 and then 30, but "+230" reads
        // 23, finds a single digit left for the minutes and fails.
        if (!Number(1, 2, hours)) return false;
        if (Peek() == ':') {
            ++at_;
            if (!Number(2, 2, minutes)) return false;
        } else if (Peek() >= '0' && Peek() <= '9') {
            if (!Number(2, 2, minutes)) return false;
        }
        if (hours > 14 || minutes > 59) return false;
        const std::int64_t ticks = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
        // The sign covers hours and minutes together: "-05:30" is -330 minutes.
        offset = TimeSpan(sign == '-' ? -ticks : ticks);
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Reads the text for one specifier and stores it in the fields. There is no way back after a
// mismatch: false makes the whole pattern fail. For numbers the letter count is mostly the least
// number of digits, so "d" takes "4" and "04" but "dd" needs two.
bool ReadToken(Reader& r, const Token& t, Fields& f) {
    const int n = t.count;
    switch (t.letter) {
        case 'd':
            if (n <= 2) return r.Number(n, 2, f.day);
            f.dayOfWeek = r.Name(n == 3 ? datepattern::kDayAbbreviations : datepattern::kDayNames, 7);
            // The long form also accepts the abbreviation. The short form does not accept the full
            // name: it reads "Fri" from "Friday" and the rest then fails to match.
            if (f.dayOfWeek < 0 && n > 3) f.dayOfWeek = r.Name(datepattern::kDayAbbreviations, 7);
            return f.dayOfWeek >= 0;
        case 'M': {
            if (n <= 2) return r.Number(n, 2, f.month);
            // Full names go first even for "MMM"; otherwise "July" would be read as "Jul" and the
            // "y" left over would break the match.
            int index = r.Name(datepattern::kMonthNames, 12);
            if (index < 0) index = r.Name(datepattern::kMonthAbbreviations, 12);
            f.month = index + 1;
            return index >= 0;
        }
        case 'y': {
            if (n <= 2) {
                int twoDigits = 0;
                if (!r.Number(n, 2, twoDigits)) return false;
                const int century = (kTwoDigitYearMax / 100) * 100;
                // 49 gives 2049; 50 would give 2050, which is past the limit, and so becomes 1950.
                f.year = century + twoDigits > kTwoDigitYearMax ? century - 100 + twoDigits : century + twoDigits;
                return true;
            }
            // The digit count is exact here, with at least four, so the year 999 has to be written
            // "0999".
            return r.Number(std::max(n, 4), std::max(n, 4), f.year);
        }
        case 'h':
            // Tells Build to demand 1 to 12 and to apply the designator.
            f.hour12 = true;
            return r.Number(std::min(n, 2), 2, f.hour);
        case 'H': return r.Number(std::min(n, 2), 2, f.hour);
        case 'm': return r.Number(std::min(n, 2), 2, f.minute);
        case 's': return r.Number(std::min(n, 2), 2, f.second);
        case 'f':
        case 'F': {
            int digits = 0;
            std::int64_t value = 0;
            while (digits < n && r.Peek() >= '0' && r.Peek() <= '9') {
                int d = 0;
                r.Number(1, 1, d);
                value = value * 10 + d;
                ++digits;
            }
            // 'f' needs exactly n digits, while 'F' takes any number from none up to n.
            if (t.letter == 'f' && digits != n) return false;
            // Scales to ticks by position: ".5" becomes 5,000,000 and ".05" becomes 500,000.
            for (int i = digits; i < 7; ++i) value *= 10;
            f.fraction = value;
            return true;
        }
        case 't':
            if (n == 1) {
                if (r.Word("A")) return f.pm = false, true;
                if (r.Word("P")) return f.pm = true, true;
                return false;
            }
            if (r.Word("AM")) return f.pm = false, true;
            if (r.Word("PM")) return f.pm = true, true;
            return false;
        // The era must match but is not stored, as it changes nothing in the result.
        case 'g': return r.Word("A.D.") || r.Word("AD");
        case 'K': {
            if (r.Word("Z") || r.Word("GMT")) {
                f.utc = true;
                return true;
            }
            TimeSpan offset;
            if (r.Peek() == '+' || r.Peek() == '-') {
                if (!r.Offset(offset)) return false;
                f.offset = offset;
            }
            // Finding no zone is a success too; Build then decides by the styles.
            return true;
        }
        case 'z': {
            TimeSpan offset;
            // An offset is required here, and the letter count is not looked at: "zzz" also reads
            // "+2".
            if (!r.Offset(offset)) return false;
            f.offset = offset;
            return true;
        }
        default: return false;
    }
}

bool ReadPattern(std::string_view text, const std::vector<Token>& tokens, Fields& f) {
    Reader r(text);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.letter != 0) {
            if (!ReadToken(r, t, f)) return false;
            continue;
        }
        if (r.Literal(t.text)) continue;
        // "ss.FFF" also reads a time without its fraction.
        const bool optionalPoint = !t.text.empty() && t.text.back() == '.' && i + 1 < tokens.size() &&
                                   tokens[i + 1].letter == 'F' && r.Peek() != '.';
        // For "18:05:09" against "s.FFFFFFF" the point is missing, so the literal is matched
        // without it. Any text in front of the point must still be there.
        if (!optionalPoint || !r.Literal(std::string_view(t.text).substr(0, t.text.size() - 1))) return false;
        ++i;  // the fraction is absent
    }
    // Leftover text is a mismatch. This is what stops "M/d/yyyy" from accepting a text that goes
    // on with a time.
    return r.AtEnd();
}

// Turns the fields into a time: fills in missing date parts, settles the hour, checks the
// components and then applies the offset or the styles. The value is written only on success, so a
// failed pattern leaves it alone.
bool Build(const Fields& parsed, DateTimeStyles styles, DateTime& value) {
    Fields f = parsed;
    const bool hasDate = f.year >= 0 || f.month >= 0 || f.day >= 0;
    if (!hasDate) {
        // A text with only a time gets today's local date. Once any date part is present, a
        // missing year is the current one and a missing month or day is 1, so "July 2025" means
        // July 1.
        const DateTime today = DateTime::Now();
        f.year = today.Year(), f.month = today.Month(), f.day = today.Day();
    } else {
        if (f.year < 0) f.year = DateTime::Now().Year();
        if (f.month < 0) f.month = 1;
        if (f.day < 0) f.day = 1;
    }
    if (f.hour12) {
        if (f.hour < 1 || f.hour > 12) return false;
        // The remainder maps 12 to 0 before the half day is added: 12 AM is 0, 12 PM is 12 and 6
        // PM is 18. Without a designator the hour stays as read.
        if (f.pm.has_value()) f.hour = (f.hour % 12) + (*f.pm ? 12 : 0);
    } else if (f.pm.has_value()) {
        // A 24-hour field may carry a designator if they agree: "18 PM" stays 18 and "18 AM"
        // fails. Hours up to 12 are treated as on a 12-hour clock.
        if (f.hour > 12) {
            if (!*f.pm) return false;
        } else {
            f.hour = (f.hour % 12) + (*f.pm ? 12 : 0);
        }
    }
    // This has to come before the constructor, which turns invalid components into MinValue and
    // would hide the error.
    if (!DateTime::IsValid(f.year, f.month, f.day, f.hour, f.minute, f.second)) return false;
    DateTime clock(f.year, f.month, f.day, f.hour, f.minute, f.second);
    clock = clock.AddTicks(f.fraction);
    // A weekday in the text must fit the date: July 4, 2025 passes with "Fri" and fails with
    // "Mon".
    if (f.dayOfWeek >= 0 && static_cast<int>(clock.DayOfWeek()) != f.dayOfWeek) return false;

    const bool adjust = HasStyle(styles, DateTimeStyles::AdjustToUniversal);
    // A zone in the text takes precedence over both Assume styles.
    if (f.utc || f.offset) {
        const std::int64_t offsetTicks = f.offset ? f.offset->Ticks() : 0;
        // Offsets are ahead of UTC when positive, so 18:05 at +02:00 is 16:05 UTC.
        const std::int64_t utcTicks = clock.Ticks() - offsetTicks;
        // Checked on the raw ticks because the constructor clamps: midnight of 0001-01-01 at
        // +02:00 fails here instead of becoming MinValue.
        if (utcTicks < 0 || utcTicks > DateTime::MaxTicks) return false;
        const DateTime utc(utcTicks, DateTimeKind::Utc);
        // RoundtripKind keeps UTC for "Z" only; a numeric offset, even "+00:00", still gives a
        // local time unless AdjustToUniversal is set.
        if (adjust || (f.utc && HasStyle(styles, DateTimeStyles::RoundtripKind)))
            value = utc;
        else
            value = utc.ToLocalTime();
        return true;
    }
    // Tested before AssumeLocal, so it wins when both are given.
    if (HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
        const DateTime utc = clock.SpecifyKind(DateTimeKind::Utc);
        value = adjust ? utc : utc.ToLocalTime();
    } else if (HasStyle(styles, DateTimeStyles::AssumeLocal)) {
        const DateTime local = clock.SpecifyKind(DateTimeKind::Local);
        value = adjust ? local.ToUniversalTime() : local;
    } else {
        // With no zone and no Assume style the kind stays unspecified, and AdjustToUniversal has
        // no effect.
        value = clock;
    }
    return true;
}

// Runs one pattern from tokens to result. Each call starts with fresh fields, so nothing read by a
// failed pattern leaks into the next.
bool ParseWith(std::string_view text, std::string_view format, DateCulture culture, DateTimeStyles styles,
               DateTime& value) {
    std::vector<Token> tokens;
    bool toUniversal = false;
    if (!datepattern::Tokenize(format, culture, tokens, toUniversal)) return false;
    Fields f;
    if (!ReadPattern(text, tokens, f)) return false;
    if (toUniversal && !f.offset) f.utc = true;  // "U" shows UTC
    return Build(f, styles, value);
}

// What TryParse tries, in order.
constexpr std::string_view kGeneralPatterns[] = {
    "yyyy'-'M'-'d'T'H':'m':'s.FFFFFFFK",
    "yyyy'-'M'-'d'T'H':'mK",
    "yyyy'-'M'-'d H':'m':'s.FFFFFFFK",
    "yyyy'-'M'-'d H':'mK",
    "yyyy'-'M'-'dK",
    "M/d/yyyy h:m:s.FFFFFFF tt",
    "M/d/yyyy h:m tt",
    "M/d/yyyy H:m:s.FFFFFFF",
    "M/d/yyyy H:m",
    "M/d/yyyy",
    "yyyy/M/d H:m:s.FFFFFFF",
    "yyyy/M/d H:m",
    "yyyy/M/d",
    "ddd, d MMM yyyy H:m:s K",
    "dddd, MMMM d, yyyy h:m:s tt",
    "dddd, MMMM d, yyyy h:m tt",
    "dddd, MMMM d, yyyy",
    "dddd, d MMMM yyyy H:m:s",
    "dddd, d MMMM yyyy H:m",
    "dddd, d MMMM yyyy",
    "MMMM d, yyyy",
    "d MMMM yyyy",
    "h:m:s tt",
    "h:m tt",
    "H:m:s.FFFFFFF",
    "H:m",
};

}  // namespace

// Blanks around the text are not trimmed here, unlike in TryParse. On failure the value is
// MinValue.
bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& value, DateCulture culture,
                             DateTimeStyles styles) {
    value = DateTime();
    if (format.empty()) return false;
    return ParseWith(text, format, culture, styles, value);
}

// Tries the general patterns in order and takes the first that reads the whole text and gives a
// valid time. The list is the same for both cultures and puts the month first, so "04/07/2025" is
// April 7 in either.
bool DateTime::TryParse(std::string_view text, DateTime& value, DateCulture culture, DateTimeStyles styles) {
    value = DateTime();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // The length is limited after trimming, which bounds the work of running through the patterns.
    if (text.empty() || text.size() > 128) return false;
    for (const std::string_view pattern : kGeneralPatterns) {
        if (ParseWith(text, pattern, culture, styles, value)) return true;
    }
    value = DateTime();
    return false;
}

}  // namespace engine
