// vantor-roomd: the standalone room server. Runs until SIGINT or SIGTERM,
// then tells every connection goodbye and exits 0.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "RoomdOptions.h"
#include "platform/netenet/HttpAuthenticator.h"

using namespace engine::net;

namespace {
sigset_t stopSignals;
std::atomic<int> stopSignal{0};
std::mutex stopMutex;
std::condition_variable stopped;
bool done = false;
}  // namespace

int main(int argc, char** argv) {
    roomd::RoomdOptions options = roomd::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::fputs(roomd::UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("vantor-roomd %s\n", VANTOR_VERSION);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "vantor-roomd: %s\n", options.error.c_str());
        return 2;
    }
    if (!options.authUrl.empty()) {
        auto auth = std::make_shared<HttpAuthenticator>(HttpAuthOptions{options.authUrl});
        std::string why;
        if (!auth->Valid(&why)) {
            std::fprintf(stderr, "vantor-roomd: --auth-url: %s\n", why.c_str());
            return 2;
        }
        options.server.authenticate = [auth](const AuthRequest& r) { return (*auth)(r); };
    }
    options.server.log = [](LogLevel level, const std::string& line) {
        std::fprintf(stdout, "vantor-roomd %s: %s\n", LogLevelName(level), line.c_str());
        std::fflush(stdout);
    };

    // The stop signals are taken by a thread of their own: the loop sees a
    // flag after its current service (each is bounded), and should the stop
    // take longer than a second in all, the process ends at once.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before any thread starts
    signal(SIGPIPE, SIG_IGN);
    std::thread watcher([] {
        int signo = 0;
        if (sigwait(&stopSignals, &signo) != 0) return;
        stopSignal.store(signo);
        std::unique_lock lock(stopMutex);
        if (!stopped.wait_for(lock, std::chrono::seconds(1), [&] { return done; })) {
            std::fprintf(stdout, "vantor-roomd error: did not stop within a second of %s, exiting now\n",
                         signo == SIGINT ? "SIGINT" : "SIGTERM");
            std::fflush(stdout);
            std::_Exit(1);
        }
    });
    EnetRoomServer server(options.server);
    if (!server.Start()) {
        watcher.detach();  // stays in sigwait until the process ends
        return 1;
    }
    // Always shown, whatever the log level: scripts wait for it.
    std::fprintf(stdout, "vantor-roomd: listening on %s\n", server.bound().ToString().c_str());
    std::fflush(stdout);
    while (stopSignal.load() == 0) server.Service(5);
    std::fprintf(stdout, "vantor-roomd info: %s received, closing every connection\n",
                 stopSignal.load() == SIGINT ? "SIGINT" : "SIGTERM");
    std::fflush(stdout);
    // Goodbyes within the second the stop may take.
    server.Shutdown(500);
    {
        std::lock_guard lock(stopMutex);
        done = true;
    }
    stopped.notify_all();
    watcher.join();
    return 0;
}
