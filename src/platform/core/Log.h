#pragma once
// The console log: message, warning and error, with "{0}" composite formatting
// and rich-text colour tags (shown as ANSI colour on a terminal, stripped elsewhere).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Format.h"

namespace engine {

enum class LogType : std::uint8_t { Log, Warning, Error };

struct LogEntry {
    LogType type = LogType::Log;
    std::string message;  // as logged, tags included
    std::int64_t frame = 0;
};

// Where log lines go. Each client has its own list of sinks; a line logged on
// a thread without a client goes to the process console.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    void Write(LogType type, std::string message);
    int AddSink(Sink sink);
    void RemoveSink(int id);

    // The console sink: off, or showing lines of at least this level.
    void SetConsoleEnabled(bool enabled) { consoleEnabled_ = enabled; }
    void SetConsoleLevel(LogType minimum) { consoleLevel_ = minimum; }
    void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }

    static void WriteConsole(const LogEntry& entry, std::string_view prefix = {});

private:
    struct SinkSlot {
        int id;
        Sink sink;
    };
    std::vector<SinkSlot> sinks_;
    int nextId_ = 1;
    bool consoleEnabled_ = true;
    LogType consoleLevel_ = LogType::Log;
    std::string prefix_;
    int depth_ = 0;
};

// Removes rich-text tags (<b>, <i>, <color=...>, <size=...> and their ends).
std::string StripRichText(std::string_view text);
// Turns colour tags into ANSI escapes and drops the other tags.
std::string RichTextToAnsi(std::string_view text);

struct Debug {
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    template <class... A>
    static void LogFormat(std::string_view format, const A&... args) { Log(Format(format, args...)); }
    template <class... A>
    static void LogWarningFormat(std::string_view format, const A&... args) { LogWarning(Format(format, args...)); }
    template <class... A>
    static void LogErrorFormat(std::string_view format, const A&... args) { LogError(Format(format, args...)); }
};

// Records every line logged on the current client while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    // Lines of a type (any type when omitted) that contain `text`.
    int Count(std::string_view text, int type = -1) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    int Errors() const;
    int Warnings() const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int sinkId_ = 0;
};

}  // namespace engine
