/*
 * Implements a point in time as a count of 100 ns ticks from 0001-01-01 plus a kind that says
 * whether it is UTC or local. Calendar parts are not stored: each getter divides the ticks into
 * days and asks the civil functions. Arithmetic saturates at tick 0 and MaxTicks instead of
 * overflowing. The current time comes from the system or from a clock set through UtcClock, and
 * Now and Today derive from UtcNow, so they follow a set clock too.
 */
#include "platform/text/DateTime.h"

#include <chrono>

#include "platform/text/CivilDate.h"
#include "platform/text/LocalTimeZone.h"

namespace engine {
namespace {

std::int64_t TicksOf(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return civil::DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

// Needed after a zone offset is applied, which near either end of the range can carry the ticks
// past it.
std::int64_t Clamp(std::int64_t ticks) { return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks); }

}  // namespace

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

// Invalid parts raise no error: ticks_ keeps its default while kind_ is still set. Callers that
// must tell the difference use IsValid first.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind) {
    if (IsValid(year, month, day, hour, minute, second, millisecond))
        ticks_ = TicksOf(year, month, day, hour, minute, second, millisecond);
}

bool DateTime::IsLeapYear(int year) { return civil::IsLeapYear(year); }
int DateTime::DaysInMonth(int year, int month) { return civil::DaysInMonth(year, month); }

// The month is tested before the day because the day's limit depends on it. A leap second, 60, is
// rejected.
bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= civil::DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
           millisecond < 1000;
}

namespace {
// Held per thread, so a clock set on one thread does not change the time seen on another.
thread_local bool t_clockSet = false;
thread_local std::int64_t t_clockTicks = 0;

DateTime SystemUtcNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(DateTime::UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}
}  // namespace

DateTime DateTime::UtcNow() { return t_clockSet ? DateTime(t_clockTicks, DateTimeKind::Utc) : SystemUtcNow(); }

// Takes the ticks as they are, without looking at the kind, so the caller has to pass a UTC time.
// The clock then stands still until it is set or advanced again.
void UtcClock::Set(DateTime utc) {
    t_clockSet = true;
    t_clockTicks = utc.Ticks();
}

// With no clock set, this starts from the system time and leaves the clock fixed at that time plus
// the span.
void UtcClock::Advance(TimeSpan span) { Set(DateTime::UtcNow().Add(span)); }

void UtcClock::Reset() { t_clockSet = false; }

bool UtcClock::IsSet() { return t_clockSet; }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    // The limits are compared in seconds before multiplying, so a huge input saturates instead of
    // overflowing the tick product.
    if (seconds > (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond) return DateTime(MaxTicks, DateTimeKind::Utc);
    if (seconds < -UnixEpochTicks / TimeSpan::TicksPerSecond) return DateTime(0, DateTimeKind::Utc);
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t ms) {
    if (ms > (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond) return DateTime(MaxTicks, DateTimeKind::Utc);
    if (ms < -UnixEpochTicks / TimeSpan::TicksPerMillisecond) return DateTime(0, DateTimeKind::Utc);
    return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

int DateTime::Year() const { return civil::CivilFromDays(ticks_ / TimeSpan::TicksPerDay).year; }
int DateTime::Month() const { return civil::CivilFromDays(ticks_ / TimeSpan::TicksPerDay).month; }
int DateTime::Day() const { return civil::CivilFromDays(ticks_ / TimeSpan::TicksPerDay).day; }

// Distance from 1 January of the same year, plus one: 1 January gives 1, and 31 December gives 365
// or 366.
int DateTime::DayOfYear() const {
    const std::int64_t days = ticks_ / TimeSpan::TicksPerDay;
    const int year = civil::CivilFromDays(days).year;
    return static_cast<int>(days - civil::DaysFromCivil(year, 1, 1)) + 1;
}

// Numbers run from Sunday as 0, so day 0 gives 1. Day 719162, 1970-01-01, gives 719163 % 7 = 4, a
// Thursday.
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Add(TimeSpan span) const {
    const std::int64_t t = span.Ticks();
    // Compares against the room left up to MaxTicks, so the sum is formed only when it fits.
    if (t > 0 && ticks_ > MaxTicks - t) return DateTime(MaxTicks, kind_);
    if (t < 0 && ticks_ < -t) return DateTime(0, kind_);
    return DateTime(ticks_ + t, kind_);
}

// Counts months in one number, keeps the time of day and shortens the day to the target month.
// 2024-01-31 plus 1 gives index 24289, so year 2024, month 2, and day min(31, 29) = 29.
DateTime DateTime::AddMonths(int months) const {
    const civil::Date date = civil::CivilFromDays(ticks_ / TimeSpan::TicksPerDay);
    const std::int64_t index = static_cast<std::int64_t>(date.year) * 12 + (date.month - 1) + months;
    // Index 12 is January of year 1, the first month that can be shown; the upper limit is
    // December 9999.
    if (index < 12) return DateTime(0, kind_);
    if (index > 9999LL * 12 + 11) return DateTime(MaxTicks, kind_);
    const int year = static_cast<int>(index / 12);
    const int month = static_cast<int>(index % 12) + 1;
    const int day = std::min(date.day, civil::DaysInMonth(year, month));
    return DateTime(civil::DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay, kind_);
}

// Any kind other than Utc is read as local time. ToLocalTime mirrors this and reads any kind other
// than Local as UTC.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(Clamp(ticks_ - LocalTimeZone::OffsetAtLocal(ticks_).Ticks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(Clamp(ticks_ + LocalTimeZone::OffsetAtUtc(ticks_).Ticks()), DateTimeKind::Local);
}

TimeSpan DateTime::UtcOffset() const {
    if (kind_ == DateTimeKind::Utc) return TimeSpan();
    return LocalTimeZone::OffsetAtLocal(ticks_);
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
    const std::int64_t delta = ToUniversalTime().ticks_ - UnixEpochTicks;
    // Rounds down, also before 1970. One tick before the epoch gives -((1 + 9999999) / 10000000) =
    // -1, where plain division would give 0.
    return delta >= 0 ? delta / TimeSpan::TicksPerSecond : -((-delta + TimeSpan::TicksPerSecond - 1) / TimeSpan::TicksPerSecond);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    const std::int64_t delta = ToUniversalTime().ticks_ - UnixEpochTicks;
    return delta >= 0 ? delta / TimeSpan::TicksPerMillisecond
                      : -((-delta + TimeSpan::TicksPerMillisecond - 1) / TimeSpan::TicksPerMillisecond);
}

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format, DateCulture culture) const {
    std::string out;
    // A format that cannot be applied gives an empty text, and anything already written to out is
    // dropped.
    if (!TryFormat(out, format, culture)) return {};
    return out;
}

}  // namespace engine
