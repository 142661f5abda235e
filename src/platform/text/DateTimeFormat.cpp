// DateTime to text through a custom pattern.
#include "platform/text/CivilDate.h"
#include "platform/text/DatePattern.h"
#include "platform/text/DateTime.h"

namespace engine {
namespace {

using datepattern::Token;

// The width is a minimum and not a limit: 5 at width 2 gives "05", while 12 at width 1 stays "12".
// Zeros would land before a minus sign, so callers pass values that are not negative.
void AppendPadded(std::string& out, std::int64_t value, int width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// One letter gives "+2", two give "+02" and three or more "+02:00"; minutes are dropped below
// three.
void AppendOffset(std::string& out, TimeSpan offset, int count) {
    const bool negative = offset.Ticks() < 0;
    // Working on the magnitude keeps quotient and remainder positive, so -90 minutes becomes
    // "-01:30".
    const std::int64_t minutes = (negative ? -offset.Ticks() : offset.Ticks()) / TimeSpan::TicksPerMinute;
    out.push_back(negative ? '-' : '+');
    AppendPadded(out, minutes / 60, count == 1 ? 1 : 2);
    if (count >= 3) {
        out.push_back(':');
        AppendPadded(out, minutes % 60, 2);
    }
}

}  // namespace

// The result is collected in a separate string and appended at the end, so a failed call leaves
// out as it was.
bool DateTime::TryFormat(std::string& out, std::string_view format, DateCulture culture) const {
    std::vector<Token> tokens;
    bool toUniversal = false;
    if (!datepattern::Tokenize(format, culture, tokens, toUniversal)) return false;
    // Converting before the split keeps the date, clock and offset parts in one view of the time.
    const DateTime value = toUniversal ? ToUniversalTime() : *this;
    const civil::Date date = civil::CivilFromDays(value.ticks_ / TimeSpan::TicksPerDay);
    const std::int64_t fraction = value.ticks_ % TimeSpan::TicksPerSecond;
    std::string text;
    for (const Token& t : tokens) {
        const int n = t.count;
        switch (t.letter) {
            case 0: text += t.text; break;
            case 'd':
                if (n <= 2)
                    AppendPadded(text, date.day, n);
                else
                    text += (n == 3 ? datepattern::kDayAbbreviations : datepattern::kDayNames)[static_cast<int>(value.DayOfWeek())];
                break;
            case 'M':
                if (n <= 2)
                    AppendPadded(text, date.month, n);
                else
                    text += (n == 3 ? datepattern::kMonthAbbreviations : datepattern::kMonthNames)[date.month - 1];
                break;
            case 'y':
                // 2005 gives "05" for "yy" and "5" for "y".
                if (n <= 2)
                    AppendPadded(text, date.year % 100, n);
                else
                    AppendPadded(text, date.year, n);
                break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                const int hour12 = value.Hour() % 12 == 0 ? 12 : value.Hour() % 12;
                AppendPadded(text, hour12, std::min(n, 2));
                break;
            }
            case 'H': AppendPadded(text, value.Hour(), std::min(n, 2)); break;
            case 'm': AppendPadded(text, value.Minute(), std::min(n, 2)); break;
            case 's': AppendPadded(text, value.Second(), std::min(n, 2)); break;
            case 'f':
            case 'F': {
                std::string digits;
                // Seven digits with leading zeros put the tenths first, so cutting at n truncates
                // without rounding: 1,230,000 ticks at n = 3 give "123".
                AppendPadded(digits, fraction, 7);
                digits.resize(static_cast<std::size_t>(n));
                if (t.letter == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // An empty fraction also takes back the point already written, so "ss.FFF" at
                    // nine whole seconds gives "09" and not "09.".
                    if (digits.empty() && !text.empty() && text.back() == '.') text.pop_back();
                }
                text += digits;
                break;
            }
            case 't': {
                const std::string_view designator = value.Hour() < 12 ? "AM" : "PM";
                text += n == 1 ? designator.substr(0, 1) : designator;
                break;
            }
            case 'g': text += "A.D."; break;
            case 'K':
                // An unspecified time writes nothing here, whereas 'z' writes an offset for every
                // kind.
                if (value.kind_ == DateTimeKind::Utc)
                    text.push_back('Z');
                else if (value.kind_ == DateTimeKind::Local)
                    AppendOffset(text, value.UtcOffset(), 3);
                break;
            case 'z': AppendOffset(text, value.UtcOffset(), std::min(n, 3)); break;
            default: return false;
        }
    }
    out += text;
    return true;
}

}  // namespace engine
