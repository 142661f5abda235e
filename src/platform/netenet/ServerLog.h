#pragma once
// Levels and the sink of the standalone server's log.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

const char* LogLevelName(LogLevel level);
std::optional<LogLevel> ParseLogLevel(std::string_view text);

// A log line with control characters (line breaks, escapes) shown as '?', so
// texts that clients send (app versions, names, filters) cannot forge lines.
std::string SanitizeLogLine(std::string_view line);

using ServerLogSink = std::function<void(LogLevel, const std::string&)>;

}  // namespace engine::net
