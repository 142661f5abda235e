/*
 * Converts a tick count of 100 ns units from floating-point amounts, to text and back. The From
 * functions go through FromUnits, which rounds and clamps to the representable range. Both
 * ToString forms go through TryFormat, which splits the magnitude into days, hours, minutes,
 * seconds and a fraction, then lays them out by a standard letter or a custom pattern. TryParse
 * reads the constant form back, checks each part's range and sums the ticks. Formatting and
 * parsing both work on an unsigned magnitude, because the minimum value has no positive
 * counterpart.
 */
#include "platform/text/TimeSpan.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// NaN gives a zero span, and halves round away from zero.
TimeSpan FromUnits(double value, double ticksPerUnit) {
    if (std::isnan(value)) return TimeSpan();
    const double ticks = std::round(value * ticksPerUnit);
    // The bound is 2^63, the nearest double to the largest 64-bit integer. Clamping has to come
    // before the cast, which is undefined for a value out of range; infinities end up here too.
    if (ticks >= 9.2233720368547758e18) return TimeSpan::MaxValue();
    if (ticks <= -9.2233720368547758e18) return TimeSpan::MinValue();
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Pads on the left but never cuts: 13 with width 1 stays "13". Expects a value that is not
// negative.
void AppendPadded(std::string& out, std::int64_t value, int width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// Digits of the fraction of a second (7 digits, 100 ns each), the first `count`.
std::string Fraction(std::int64_t fractionTicks, int count) {
    // Padding to seven digits before cutting keeps the leading zeros: 1 ms is 10000 ticks, so
    // "0010000" cut to three digits gives "001". Digits are cut off, not rounded.
    std::string digits;
    AppendPadded(digits, fractionTicks, 7);
    return digits.substr(0, static_cast<std::size_t>(count));
}

// Length of the run of equal characters starting at `at`, at least 1; `at` must be inside `f`.
int RepeatCount(std::string_view f, std::size_t at) {
    std::size_t n = 1;
    while (at + n < f.size() && f[at + n] == f[at]) ++n;
    return static_cast<int>(n);
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, TicksPerMillisecond); }

// The result of TryFormat can be ignored, as "c" is a format it accepts.
std::string TimeSpan::ToString() const {
    std::string out;
    TryFormat(out, "c");
    return out;
}

// An unusable format gives an empty string.
std::string TimeSpan::ToString(std::string_view format) const {
    std::string out;
    if (!TryFormat(out, format)) return {};
    return out;
}

// Appends to `out` and leaves it untouched when it returns false. Standard formats write a '-' for
// negative values; custom patterns write the magnitude only, so a caller that needs the sign must
// add it.
bool TimeSpan::TryFormat(std::string& out, std::string_view format) const {
    // Magnitude parts; the minimum value has no positive counterpart, so work in unsigned.
    const bool negative = ticks_ < 0;
    // Negating after the conversion to unsigned is well defined even for the minimum value, which
    // gives 2^63.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
    const auto days = static_cast<std::int64_t>(magnitude / TicksPerDay);
    const auto hours = static_cast<std::int64_t>(magnitude / TicksPerHour % 24);
    const auto minutes = static_cast<std::int64_t>(magnitude / TicksPerMinute % 60);
    const auto seconds = static_cast<std::int64_t>(magnitude / TicksPerSecond % 60);
    const auto fraction = static_cast<std::int64_t>(magnitude % TicksPerSecond);

    // For 1 day, 2 hours and half a second, "c" gives 1.02:00:00.5000000, "g" gives 1:2:00:00.5
    // and "G" gives 1:02:00:00.5000000. "G" also writes zero days and a zero fraction, which the
    // others leave out.
    if (format.empty() || format == "c" || format == "t" || format == "T" || format == "g" || format == "G") {
        const bool general = format == "g" || format == "G";
        if (negative) out.push_back('-');
        if (days != 0 || format == "G") {
            out += std::to_string(days);
            out.push_back(general ? ':' : '.');
        }
        AppendPadded(out, hours, format == "g" ? 1 : 2);
        out.push_back(':');
        AppendPadded(out, minutes, 2);
        out.push_back(':');
        AppendPadded(out, seconds, 2);
        if (format == "G" || fraction != 0) {
            std::string digits = Fraction(fraction, 7);
            if (format == "g") {
                while (!digits.empty() && digits.back() == '0') digits.pop_back();
            }
            out.push_back('.');
            out += digits;
        }
        return true;
    }
    if (format.size() == 1) return false;  // unknown standard format

    // Collected separately so that an error late in the pattern leaves nothing behind in `out`.
    std::string text;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        const int n = RepeatCount(format, i);
        switch (c) {
            case 'd':
                // Eight digits are enough for the largest day count, 10675199.
                if (n > 8) return false;
                AppendPadded(text, days, n);
                i += static_cast<std::size_t>(n);
                break;
            case 'h':
            case 'm':
            case 's':
                if (n > 2) return false;
                AppendPadded(text, c == 'h' ? hours : (c == 'm' ? minutes : seconds), n);
                i += static_cast<std::size_t>(n);
                break;
            case 'f':
            case 'F': {
                if (n > 7) return false;
                std::string digits = Fraction(fraction, n);
                // 'F' drops trailing zeros and may write nothing at all, while 'f' keeps its exact
                // width.
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                }
                text += digits;
                i += static_cast<std::size_t>(n);
                break;
            }
            case '\'':
            case '"': {
                // Text up to the same quote character is copied literally; a backslash has no
                // special meaning inside.
                const std::size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) return false;
                text.append(format.substr(i + 1, end - i - 1));
                i = end + 1;
                break;
            }
            case '\\':
                if (i + 1 >= format.size()) return false;
                text.push_back(format[i + 1]);
                i += 2;
                break;
            case '%':
                ++i;  // "%h": a one-letter custom format
                break;
            // Separators are not literal by themselves: ':' and '.' must be quoted or escaped, as
            // in hh\:mm\:ss.
            default: return false;
        }
    }
    out += text;
    return true;
}

// Accepts "d", "[d.]h:m" and "[d.]h:m:s[.f]" with an optional '-'. For "1.02:03:04.5" the parts
// are 1 day, 2 hours, 3 minutes, 4 seconds and 5000000 ticks. `value` is zero whenever the result
// is false.
bool TimeSpan::TryParse(std::string_view text, TimeSpan& value) {
    value = TimeSpan();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::size_t at = 0;
    // Reads at most maxDigits digits at `at` and moves past them; false means there was none.
    // Surplus digits stay unread and make a later check fail, and the limit keeps the sum from
    // overflowing.
    const auto readNumber = [&](std::int64_t& out, int maxDigits) {
        const std::size_t start = at;
        out = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && static_cast<int>(at - start) < maxDigits)
            out = out * 10 + (text[at++] - '0');
        return at > start;
    };
    // The meaning of the first number depends on what follows: days at the end of the text or
    // before '.', hours before ':'. So "6" is six days and "6:00" six hours.
    std::int64_t first = 0;
    if (!readNumber(first, 8)) return false;
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (at == text.size()) {
        days = first;
    } else {
        if (text[at] == '.') {
            days = first;
            ++at;
            if (!readNumber(hours, 2)) return false;
        } else {
            hours = first;
        }
        if (at >= text.size() || text[at] != ':') return false;
        ++at;
        if (!readNumber(minutes, 2)) return false;
        if (at < text.size() && text[at] == ':') {
            ++at;
            if (!readNumber(seconds, 2)) return false;
            if (at < text.size() && text[at] == '.') {
                ++at;
                const std::size_t start = at;
                if (!readNumber(fraction, 7)) return false;
                // Scales the digits to ticks by their count: "5" is one digit, multiplied by ten
                // six times.
                for (std::size_t d = at - start; d < 7; ++d) fraction *= 10;
            }
        }
        // Hours are limited even without a day part, so "24:00" fails. Trailing characters are
        // rejected here too.
        if (at != text.size() || hours > 23 || minutes > 59 || seconds > 59) return false;
    }
    if (days > 10675199) return false;
    // The magnitude is summed unsigned (it fits: days are at most 10675199) and checked against the
    // side it lands on: the negative side holds one tick more than the positive one.
    const std::uint64_t magnitude = static_cast<std::uint64_t>(days) * TicksPerDay +
                                    static_cast<std::uint64_t>(hours) * TicksPerHour +
                                    static_cast<std::uint64_t>(minutes) * TicksPerMinute +
                                    static_cast<std::uint64_t>(seconds) * TicksPerSecond +
                                    static_cast<std::uint64_t>(fraction);
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(INT64_MAX);
    if (magnitude > maxPositive + (negative ? 1u : 0u)) return false;
    // Subtracting in unsigned arithmetic lets a magnitude of 2^63 become the minimum value without
    // negating a signed number.
    value = TimeSpan(negative ? static_cast<std::int64_t>(0u - magnitude) : static_cast<std::int64_t>(magnitude));
    return true;
}

}  // namespace engine
