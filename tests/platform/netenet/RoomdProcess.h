#pragma once
// A vantor-roomd child process on a free loopback port, with its log lines
// collected as they come (so the server never blocks on a full pipe).

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/netenet/Endpoint.h"

namespace nettest {

class RoomdProcess {
public:
    // Starts the server with these options (plus --bind 127.0.0.1:0) and
    // waits for it to listen; endpoint().port is 0 when it did not. `program`:
    // another build of the server (benchmarks against a baseline); empty: this one.
    explicit RoomdProcess(std::vector<std::string> args = {}, std::string program = {});
    ~RoomdProcess();
    RoomdProcess(const RoomdProcess&) = delete;
    RoomdProcess& operator=(const RoomdProcess&) = delete;

    const engine::net::Endpoint& endpoint() const { return endpoint_; }
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Waits until a log line contains `text`; false on time-out.
    bool WaitForLine(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    int CountLines(const std::string& text);
    std::vector<std::string> Lines();

    // Sends the signal and waits for the exit; the exit code, or -1 when it
    // did not exit normally in time (then it is killed).
    int Stop(int signal, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The same in two steps, so that clients can be served meanwhile.
    void Signal(int signal);
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    void ReadLines(int fd);

    pid_t pid_ = -1;
    engine::net::Endpoint endpoint_{"127.0.0.1", 0};
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

}  // namespace nettest
