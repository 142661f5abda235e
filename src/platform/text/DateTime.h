#pragma once
// A date and time of day in ticks of 100 ns since 0001-01-01 00:00:00, with a
// kind (unspecified, UTC or local), as System.DateTime. Years 1 to 9999.
// Arithmetic saturates at the limits instead of failing. Comparisons look at
// the ticks only, as the original does.
//
// Text, in the invariant culture unless an en-US culture is asked for:
// - standard formats: "O"/"o" round trip (yyyy-MM-ddTHH:mm:ss.fffffffK),
//   "s", "u", "R", "d", "D", "t", "T", "f", "F", "g", "G", "M", "Y"; the
//   invariant "G" is "MM/dd/yyyy HH:mm:ss", the en-US "G" is "M/d/yyyy h:mm:ss tt";
// - custom formats: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH, m mm,
//   s ss, f..fffffff, F..FFFFFFF, t tt, K, z zz zzz, ':' '/', 'quoted', '\'.
// ToString() is the "G" form. Parsing reads the same specifiers; offsets
// ("Z", "+02:00") give a local time unless the styles ask otherwise.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/TimeSpan.h"

namespace engine {

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };
enum class DayOfWeek : std::uint8_t { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
enum class DateCulture : std::uint8_t { Invariant, EnUs };

// How parsing treats offsets and texts without one (flags, combine with |).
enum class DateTimeStyles : std::uint8_t {
    None = 0,
    AssumeLocal = 1,        // no offset in the text: the time is local
    AssumeUniversal = 2,    // no offset in the text: the time is UTC
    AdjustToUniversal = 4,  // give the result in UTC
    RoundtripKind = 8,      // "Z" gives UTC, an offset gives local, none gives unspecified
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasStyle(DateTimeStyles styles, DateTimeStyles flag) {
    return (static_cast<std::uint8_t>(styles) & static_cast<std::uint8_t>(flag)) != 0;
}

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks are clamped to [0, MaxTicks].
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
    // Invalid components (month 13, February 30, hour 24...) give MinValue with the kind.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    // The current UTC time of this client thread: the system clock, or the time a test set
    // through UtcClock.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);  // UTC
    static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for an invalid month
    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(std::int64_t ticks) const { return Add(TimeSpan(ticks)); }
    DateTime AddMilliseconds(double value) const { return Add(TimeSpan::FromMilliseconds(value)); }
    DateTime AddSeconds(double value) const { return Add(TimeSpan::FromSeconds(value)); }
    DateTime AddMinutes(double value) const { return Add(TimeSpan::FromMinutes(value)); }
    DateTime AddHours(double value) const { return Add(TimeSpan::FromHours(value)); }
    DateTime AddDays(double value) const { return Add(TimeSpan::FromDays(value)); }
    // Keeps the day, or the last day of a shorter month (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    // UTC and local views; an unspecified time counts as local for ToUniversalTime
    // and as UTC for ToLocalTime, as the original does.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }
    // Offset of this time's zone: zero for UTC, the local zone's otherwise.
    TimeSpan UtcOffset() const;

    std::int64_t ToUnixTimeSeconds() const;       // of the UTC view
    std::int64_t ToUnixTimeMilliseconds() const;

    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    std::string ToString() const;  // "G" in the invariant culture
    // "" for an invalid format.
    std::string ToString(std::string_view format, DateCulture culture = DateCulture::Invariant) const;
    bool TryFormat(std::string& out, std::string_view format, DateCulture culture = DateCulture::Invariant) const;

    // The usual forms of the culture: round trip and ISO 8601 ("2025-07-04",
    // "2025-07-04T18:05:09.123Z", "2025-07-04 18:05:09"), the culture's date
    // and general forms with one- or two-digit parts ("07/04/2025 18:05:09",
    // "7/4/2025 6:05:09 PM", "7/4/2025") and "R". Blanks around are allowed.
    static bool TryParse(std::string_view text, DateTime& value, DateCulture culture = DateCulture::Invariant,
                         DateTimeStyles styles = DateTimeStyles::None);
    // Exactly the given format (standard letter or custom pattern).
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& value,
                              DateCulture culture = DateCulture::Invariant, DateTimeStyles styles = DateTimeStyles::None);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// The clock behind DateTime::UtcNow (and Now, Today) for the calling client thread. Unset, it is
// the system clock; once set it stands still at the time given until advanced or reset, so a
// test can place a stored time exactly 150 s ahead and step past it. Other threads keep theirs.
class UtcClock {
public:
    static void Set(DateTime utc);
    static void Advance(TimeSpan span);  // from the set time; from the system time when unset
    static void Reset();
    static bool IsSet();
};

}  // namespace engine
