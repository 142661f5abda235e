/*
 * Hands each log line to the calling thread's own sink, or writes it to std::clog with a severity
 * tag when that thread has none installed.
 */
#include "platform/web/WebLog.h"

#include <iostream>

namespace engine {
namespace {
thread_local WebLog::Sink t_sink;
}

void WebLog::Write(Level level, const std::string& message) {
    if (t_sink) {
        t_sink(level, message);
        return;
    }
    const char* tag = level == Level::Error ? "[error] " : level == Level::Warning ? "[warning] " : "";
    std::clog << tag << message << '\n';
}

WebLog::Sink WebLog::SetSink(Sink sink) {
    Sink previous = std::move(t_sink);
    t_sink = std::move(sink);
    return previous;
}

}  // namespace engine
