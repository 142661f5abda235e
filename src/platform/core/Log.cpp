/*
 * Sends log lines to the process console and to the sinks of the current client's log. The Debug
 * functions use that client's log when the thread has one and write straight to the console
 * otherwise. Rich-text tags become ANSI colours on a terminal and are stripped elsewhere, while
 * sinks receive the message with its tags. LogCapture is such a sink, recording entries for as
 * long as it lives.
 */
#include "platform/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/core/Engine.h"

namespace engine {

namespace {

// The process console is shared by every client thread; whole lines are
// written under this lock so clients never interleave within a line.
std::mutex consoleMutex;

bool StartsWithTag(std::string_view text, std::size_t pos, std::string_view tag) {
    return text.compare(pos, tag.size(), tag) == 0;
}

// Recognised tags: <b> </b> <i> </i> <color=...> </color> <size=...> </size>.
// Returns the tag's length at `pos`, or 0.
std::size_t TagLength(std::string_view text, std::size_t pos, std::string* colour, bool* closesColour) {
    if (text[pos] != '<') return 0;
    std::size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return 0;
    // For "<b>x" at position 0, end is 2, the tag is "b" and the length returned is 3.
    std::string_view tag = text.substr(pos + 1, end - pos - 1);
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" || tag.starts_with("size=")) {
        return end - pos + 1;
    }
    if (tag == "/color") {
        if (closesColour) *closesColour = true;
        return end - pos + 1;
    }
    if (tag.starts_with("color=")) {
        if (colour) {
            std::string value(tag.substr(6));
            // Quotes are dropped, so color="red" and color=red give the same value.
            value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
            *colour = value;
        }
        return end - pos + 1;
    }
    (void)StartsWithTag;
    // An unknown tag is ordinary text: the callers copy its '<' and go on from the next character.
    return 0;
}

const char* AnsiFor(std::string colour) {
    std::transform(colour.begin(), colour.end(), colour.begin(), [](unsigned char c) { return std::tolower(c); });
    // The order of the tests matters: "#ff0000" also begins with yellow's "#ff0", and "#00ff00"
    // with blue's "#00f", so red and green come first. Names or codes that match nothing get the
    // terminal's default colour.
    if (colour == "red" || colour.starts_with("#f00") || colour.starts_with("#ff0000")) return "\033[31m";
    if (colour == "green" || colour == "lime" || colour.starts_with("#0f0") || colour.starts_with("#00ff00")) return "\033[32m";
    if (colour == "yellow" || colour == "orange" || colour.starts_with("#ff0") || colour.starts_with("#ffff00")) return "\033[33m";
    if (colour == "blue" || colour.starts_with("#00f") || colour.starts_with("#0000ff")) return "\033[34m";
    if (colour == "magenta" || colour == "purple" || colour.starts_with("#f0f")) return "\033[35m";
    if (colour == "cyan" || colour == "aqua" || colour.starts_with("#0ff")) return "\033[36m";
    if (colour == "white") return "\033[37m";
    if (colour == "grey" || colour == "gray" || colour == "black") return "\033[90m";
    return "\033[39m";
}

}  // namespace

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t n = TagLength(text, i, nullptr, nullptr)) {
            i += n;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::string RichTextToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        std::string colour;
        bool closes = false;
        if (std::size_t n = TagLength(text, i, &colour, &closes)) {
            if (!colour.empty()) out += AnsiFor(colour);
            if (closes) out += "\033[0m";
            i += n;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

void Log::WriteConsole(const LogEntry& entry, std::string_view prefix) {
    // Warnings and errors go to stderr, so that a script keeping stdout still sees them.
    FILE* const out = entry.type == LogType::Log ? stdout : stderr;
    // Checked for the stream in use: with stdout piped and stderr on a terminal, only warnings and
    // errors are coloured.
    const bool tty = isatty(fileno(out)) != 0;
    std::string line(prefix);
    if (entry.type == LogType::Warning) line += "Warning: ";
    if (entry.type == LogType::Error) line += "Error: ";
    if (tty) {
        if (entry.type == LogType::Error) line += "\033[31m";
        if (entry.type == LogType::Warning) line += "\033[33m";
        line += RichTextToAnsi(entry.message);
        // Keeps a colour tag left open in the message from tinting the lines that follow.
        line += "\033[0m";
    } else {
        line += StripRichText(entry.message);
    }
    line.push_back('\n');
    std::lock_guard lock(consoleMutex);
    if (out == stderr) std::fflush(stdout);  // the lines keep their order where both streams meet
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

void Log::Write(LogType type, std::string message) {
    LogEntry entry{type, std::move(message), 0};
    if (Engine* e = Engine::TryCurrent()) entry.frame = e->time().frameCount;
    // Comes before the depth check, so a line logged deep inside sinks still reaches the console.
    if (consoleEnabled_ && type >= consoleLevel_) WriteConsole(entry, prefix_);
    // The outermost call sees depth 0. Lines logged by sinks reach the sinks again at depths 1 and
    // 2, and at 3 the recursion stops.
    if (depth_ > 2) return;  // a sink that logs from inside a sink
    ++depth_;
    // Sinks may be added or removed while they run.
    std::vector<Sink> sinks;
    sinks.reserve(sinks_.size());
    // Copies, so a sink removed by an earlier one still gets this line, and one added now does
    // not.
    for (auto& s : sinks_) sinks.push_back(s.sink);
    for (auto& s : sinks) {
        try {
            // An exception is swallowed so that the remaining sinks run and depth_ is lowered
            // again.
            s(entry);
        } catch (...) {
        }
    }
    --depth_;
}

int Log::AddSink(Sink sink) {
    int id = nextId_++;
    sinks_.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const SinkSlot& s) { return s.id == id; });
}

namespace {
void WriteCurrent(LogType type, std::string_view message) {
    if (Engine* e = Engine::TryCurrent()) {
        e->log().Write(type, std::string(message));
    } else {
        // Without a client there is no prefix, level or sink to apply, and the frame is 0.
        Log::WriteConsole({type, std::string(message), 0});
    }
}
}  // namespace

void Debug::Log(std::string_view message) { WriteCurrent(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { WriteCurrent(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { WriteCurrent(LogType::Error, message); }

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the class cannot be copied and the
    // destructor must remove the sink.
    sinkId_ = Engine::Current().log().AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
    // The engine may already be gone, and its log with it; then there is nothing to remove.
    if (Engine* e = Engine::TryCurrent()) e->log().RemoveSink(sinkId_);
}

int LogCapture::Count(std::string_view text, int type) const {
    int n = 0;
    // A negative type accepts every level; otherwise 0, 1 and 2 are log, warning and error. The
    // search covers tags too, so "red" is found in "<color=red>".
    for (const auto& e : entries_)
        if ((type < 0 || static_cast<int>(e.type) == type) && e.message.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::Errors() const { return Count("", static_cast<int>(LogType::Error)); }
int LogCapture::Warnings() const { return Count("", static_cast<int>(LogType::Warning)); }

}  // namespace engine
