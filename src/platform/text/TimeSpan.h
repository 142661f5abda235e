#pragma once
// A signed time interval in ticks of 100 ns, as System.TimeSpan.
// Text: ToString() is the constant form "[-][d.]hh:mm:ss[.fffffff]"; custom
// formats use d..dddddddd, h, hh, m, mm, s, ss, f..fffffff, F..FFFFFFF,
// 'quoted' literals and '\' escapes ("hh\:mm\:ss", "mm':'ss"); "c", "t", "T",
// "g" and "G" are the standard forms. Any other character in a custom format
// makes it invalid (TryFormat returns false, ToString gives "").

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick; NaN gives zero, out-of-range values the limits.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components, truncated toward zero and carrying the sign of the interval.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // Arithmetic saturates at MinValue and MaxValue instead of wrapping: the
    // magnitude or negation of MinValue is MaxValue.
    constexpr TimeSpan Duration() const { return ticks_ < 0 ? -*this : *this; }
    constexpr TimeSpan operator-() const { return TimeSpan(ticks_ == INT64_MIN ? INT64_MAX : -ticks_); }
    constexpr TimeSpan operator+(TimeSpan other) const {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) return other.ticks_ < 0 ? MinValue() : MaxValue();
        return TimeSpan(sum);
    }
    constexpr TimeSpan operator-(TimeSpan other) const {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(ticks_, other.ticks_, &difference))
            return other.ticks_ > 0 ? MinValue() : MaxValue();
        return TimeSpan(difference);
    }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    bool TryFormat(std::string& out, std::string_view format) const;

    // The constant form, invariant: [blanks][-]{ d | [d.]h:mm[:ss[.fffffff]] }[blanks].
    static bool TryParse(std::string_view text, TimeSpan& value);

private:
    std::int64_t ticks_ = 0;
};

}  // namespace engine
