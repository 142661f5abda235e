#pragma once
// The device's time zone as DateTime sees it: the operating system's zone
// (TZ and /etc/localtime), or, on this thread only, a fixed offset set by a
// test or by a client that simulates a device elsewhere.

#include <cstdint>
#include <optional>

#include "platform/text/TimeSpan.h"

namespace engine {

namespace LocalTimeZone {

// Offset from UTC of local time at a UTC instant (ticks since 0001-01-01).
TimeSpan OffsetAtUtc(std::int64_t utcTicks);
// Offset for a local clock time (ticks since 0001-01-01, local); in a gap or
// an overlap of a daylight-saving change one of the two offsets is chosen.
TimeSpan OffsetAtLocal(std::int64_t localTicks);

// A fixed offset for this thread, or nullopt for the system's zone.
void SetFixedOffset(std::optional<TimeSpan> offset);
std::optional<TimeSpan> FixedOffset();

}  // namespace LocalTimeZone

// Sets a fixed local offset on this thread for its lifetime.
class ScopedLocalTimeZone {
public:
    explicit ScopedLocalTimeZone(TimeSpan offset) : previous_(LocalTimeZone::FixedOffset()) {
        LocalTimeZone::SetFixedOffset(offset);
    }
    ~ScopedLocalTimeZone() { LocalTimeZone::SetFixedOffset(previous_); }
    ScopedLocalTimeZone(const ScopedLocalTimeZone&) = delete;
    ScopedLocalTimeZone& operator=(const ScopedLocalTimeZone&) = delete;

private:
    std::optional<TimeSpan> previous_;
};

}  // namespace engine
