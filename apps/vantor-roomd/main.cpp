// vantor-roomd: the standalone room server. Runs until SIGINT or SIGTERM,
// then tells every connection goodbye and exits 0.

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "RoomdOptions.h"
#include "platform/netenet/HttpAuthenticator.h"

using namespace engine::net;

int main(int argc, char** argv) {
    roomd::RoomdOptions options = roomd::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
        std::fputs(roomd::UsageText(), stdout);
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

    // The signals are read from a descriptor between two services of the host.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    int signals = signalfd(-1, &stopSignals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signals < 0) {
        std::perror("vantor-roomd: signalfd");
        return 1;
    }
    signal(SIGPIPE, SIG_IGN);

    EnetRoomServer server(options.server);
    if (!server.Start()) {
        close(signals);
        return 1;
    }
    // Always shown, whatever the log level: scripts wait for it.
    std::fprintf(stdout, "vantor-roomd: listening on %s\n", server.bound().ToString().c_str());
    std::fflush(stdout);
    for (;;) {
        server.Service(5);
        signalfd_siginfo info{};
        if (read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            std::fprintf(stdout, "vantor-roomd info: %s received, closing every connection\n",
                         info.ssi_signo == SIGINT ? "SIGINT" : "SIGTERM");
            std::fflush(stdout);
            break;
        }
    }
    server.Shutdown(1000);
    close(signals);
    return 0;
}
