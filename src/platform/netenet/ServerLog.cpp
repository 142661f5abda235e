/*
 * Names and parses log levels, cleans log text, and throttles lines with one token bucket per
 * source and one shared by all. Allow counts each line it holds back, per source where one is
 * tracked and in total. TakeSummary turns those counts into one line, resets them and drops idle
 * sources. Both take the time from the caller in seconds, so they must be given the same clock.
 */
#include "platform/netenet/ServerLog.h"

namespace engine::net {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "error";
        case LogLevel::Warning: return "warning";
        case LogLevel::Info: return "info";
        case LogLevel::Debug: return "debug";
    }
    return "info";
}

std::optional<LogLevel> ParseLogLevel(std::string_view text) {
    for (auto level : {LogLevel::Error, LogLevel::Warning, LogLevel::Info, LogLevel::Debug})
        if (text == LogLevelName(level)) return level;
    if (text == "warn") return LogLevel::Warning;
    return std::nullopt;
}

std::string SanitizeLogLine(std::string_view line) {
    std::string out(line);
    for (char& c : out) {
        // The unsigned cast keeps bytes from 0x80 up, such as those of UTF-8 text, from comparing
        // as negative and being replaced.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

LogThrottle::LogThrottle(Limits limits) : limits_(limits), total_(limits.total, limits.totalBurst) {}

// The source's bucket is asked first, so a flood from one address uses up none of the shared
// tokens once its own are gone. With the default limits, 30 lines at one instant from a new source
// give 20 written and 10 held.
bool LogThrottle::Allow(const std::string& source, double now) {
    Source* s = nullptr;
    if (!source.empty()) {
        auto it = sources_.find(source);
        if (it == sources_.end()) {
            // Bounded: many addresses at once only share the total's limit.
            if (sources_.size() >= 4096) {
                std::erase_if(sources_, [&](auto& kv) { return now - kv.second.lastSeen > 10; });
            }
            if (sources_.size() < 4096) {
                it = sources_.emplace(source, Source{RateLimiter(limits_.perSource, limits_.sourceBurst), 0, now}).first;
            }
        }
        if (it != sources_.end()) s = &it->second;
    }
    if (s) {
        s->lastSeen = now;
        if (!s->limiter.Allow(now)) {
            ++s->held;
            ++held_;
            ++suppressedTotal_;
            return false;
        }
    }
    if (!total_.Allow(now)) {
        if (s) ++s->held;
        ++held_;
        ++suppressedTotal_;
        return false;
    }
    return true;
}

std::string LogThrottle::TakeSummary(double now) {
    if (now - lastSummary_ < 1.0) return {};
    lastSummary_ = now;
    // With nothing held back, small maps are left alone and idle sources are cleared only above
    // 256 entries.
    if (held_ == 0) {
        if (sources_.size() > 256) std::erase_if(sources_, [&](auto& kv) { return now - kv.second.lastSeen > 10; });
        return {};
    }
    const std::string* busiest = nullptr;
    std::uint64_t most = 0;
    for (auto& [address, s] : sources_) {
        if (s.held > most) {
            most = s.held;
            busiest = &address;
        }
    }
    std::string line = "suppressed " + std::to_string(held_) + " log lines in the last second";
    if (busiest) line += " (" + std::to_string(most) + " of them about " + *busiest + ")";
    held_ = 0;
    for (auto& [address, s] : sources_) s.held = 0;
    // Erasing has to wait until the line is built, because busiest points at a key inside the map.
    std::erase_if(sources_, [&](auto& kv) { return now - kv.second.lastSeen > 10; });
    return line;
}

std::string AddressOnly(const std::string& hostAndPort) {
    auto colon = hostAndPort.rfind(':');
    return colon == std::string::npos ? hostAndPort : hostAndPort.substr(0, colon);
}

}  // namespace engine::net
