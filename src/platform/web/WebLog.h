#pragma once

#include <functional>
#include <string>

namespace engine {

// Log lines of the web and outside-service layer. They go to the engine's
// console; a client thread may install its own sink (tests read the lines).
class WebLog {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, const std::string&)>;

    static void Info(const std::string& message) { Write(Level::Info, message); }
    static void Warning(const std::string& message) { Write(Level::Warning, message); }
    static void Error(const std::string& message) { Write(Level::Error, message); }
    static void Write(Level level, const std::string& message);

    // Replaces this thread's sink; an empty sink restores the default. Returns the previous one.
    static Sink SetSink(Sink sink);
};

}  // namespace engine
