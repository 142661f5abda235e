/*
 * Answers from the calling thread's fixed offset when one is set; otherwise turns ticks into Unix
 * seconds and asks the system, looking up twice for a local clock time.
 */
#include "platform/text/LocalTimeZone.h"

#include <ctime>

namespace engine::LocalTimeZone {
namespace {

constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

std::optional<TimeSpan>& Fixed() {
    thread_local std::optional<TimeSpan> offset;
    return offset;
}

TimeSpan SystemOffsetAtUnixSeconds(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return TimeSpan();
    return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

std::int64_t UnixSeconds(std::int64_t ticks) {
    const std::int64_t delta = ticks - kUnixEpochTicks;
    // Rounds down, not towards zero, so half a second before 1970 belongs to second -1.
    return delta >= 0 ? delta / TimeSpan::TicksPerSecond : -((-delta + TimeSpan::TicksPerSecond - 1) / TimeSpan::TicksPerSecond);
}

}  // namespace

TimeSpan OffsetAtUtc(std::int64_t utcTicks) {
    if (Fixed()) return *Fixed();
    return SystemOffsetAtUnixSeconds(UnixSeconds(utcTicks));
}

TimeSpan OffsetAtLocal(std::int64_t localTicks) {
    if (Fixed()) return *Fixed();
    // Guess with the offset at the same clock reading taken as UTC, then correct once.
    const TimeSpan guess = OffsetAtUtc(localTicks);
    // The guess can be wrong near an offset change, so the lookup is repeated at the UTC instant
    // it implies.
    const TimeSpan corrected = OffsetAtUtc(localTicks - guess.Ticks());
    return corrected;
}

void SetFixedOffset(std::optional<TimeSpan> offset) { Fixed() = offset; }
std::optional<TimeSpan> FixedOffset() { return Fixed(); }

}  // namespace engine::LocalTimeZone
