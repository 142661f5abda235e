/*
 * Plays one session from boot to exit code. It builds a RunnerSession, gives it one frame at a
 * time until the session ends, a stop signal arrives or the time limit is reached, and lets Finish
 * produce the result. Real-time runs measure each frame and sleep; fast runs feed a fixed step.
 */
#include "Runner.h"

#include <chrono>
#include <csignal>
#include <limits>
#include <thread>

#include "RunnerSession.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace vantor {

namespace {

constexpr int kDefaultFrameRate = 60;
constexpr double kDefaultFastSeconds = 10.0;

// Set by Ctrl-C or a termination request; the run then quits cleanly.
thread_local volatile std::sig_atomic_t tStopRequested = 0;
extern "C" void OnStopSignal(int) { tStopRequested = 1; }

int FrameRate() {
    const int target = Application::targetFrameRate();
    return target > 0 ? target : kDefaultFrameRate;
}

}  // namespace

int Run(const RunnerOptions& options) {
    RunnerSession session(options);
    if (session.failure() != 0) return session.failure();
    const bool realtime = options.realtime || options.window;
    // With no --seconds a real-time run has no end of its own, and a fast one stops at 10 s, about
    // 600 frames at 60 a second.
    const double seconds =
        options.seconds.value_or(realtime ? std::numeric_limits<double>::infinity() : kDefaultFastSeconds);

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    Engine& client = session.client();
    // Game time is the unscaled clock, so a paused game still ends its run.
    while (session.running() && !tStopRequested && client.time().unscaledTime < seconds - 1e-6) {
        const auto frameStart = Clock::now();
        if (realtime) {
            session.Frame(std::chrono::duration<float>(frameStart - last).count());
            last = frameStart;
            // The sleep counts from the frame's start, so 5 ms of work at 60 frames a second
            // leaves about 11.7 ms, and a late frame doesn't sleep.
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / FrameRate()));
        } else {
            session.Frame(1.0f / static_cast<float>(FrameRate()));
        }
    }
    return session.Finish(tStopRequested != 0);
}

}  // namespace vantor
