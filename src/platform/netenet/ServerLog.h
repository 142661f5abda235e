#pragma once
// Levels and the sink of the standalone server's log.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/netenet/RateLimiter.h"

namespace engine::net {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

const char* LogLevelName(LogLevel level);
std::optional<LogLevel> ParseLogLevel(std::string_view text);

// A log line with control characters (line breaks, escapes) shown as '?', so
// texts that clients send (app versions, names, filters) cannot forge lines.
std::string SanitizeLogLine(std::string_view line);

using ServerLogSink = std::function<void(LogLevel, const std::string&)>;

// Limits log lines per source (a peer's address) and in total, so that no
// client can fill the disk; what it holds back it counts, and once a second
// it says so in one line.
class LogThrottle {
public:
    struct Limits {
        double perSource = 5, sourceBurst = 20;  // lines a second from one address
        double total = 100, totalBurst = 200;    // lines a second in all
    };
    LogThrottle() : LogThrottle(Limits{}) {}
    explicit LogThrottle(Limits limits);

    // Whether a line from `source` (empty: the server itself) may be written at `now` (seconds).
    bool Allow(const std::string& source, double now);
    // The line about what was held back since the last one, at most once a
    // second; empty when nothing was (or the second is not over).
    std::string TakeSummary(double now);
    std::uint64_t suppressed() const { return suppressedTotal_; }

private:
    struct Source {
        RateLimiter limiter{0, 0};
        std::uint64_t held = 0;
        double lastSeen = 0;
    };
    Limits limits_;
    RateLimiter total_;
    std::unordered_map<std::string, Source> sources_;
    std::uint64_t held_ = 0, suppressedTotal_ = 0;
    double lastSummary_ = 0;
};

// The address part of "host:port" (a peer's reconnects share it).
std::string AddressOnly(const std::string& hostAndPort);

}  // namespace engine::net
