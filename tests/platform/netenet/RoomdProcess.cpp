/*
 * Forks and execs a server with its stdout and stderr on one pipe, which a reader thread drains
 * into a line list under a mutex. The constructor itself uses that list, waiting for the listening
 * line to learn the port. Waiting and counting search all lines since the start, so earlier
 * matches count too. Stopping is a signal followed by a polled wait, which also reaps the child.
 */
#include "RoomdProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace nettest {

RoomdProcess::RoomdProcess(std::vector<std::string> args, std::string program) {
    if (program.empty()) program = VANTOR_ROOMD_PATH;
    args.insert(args.begin(), {program, "--bind", "127.0.0.1:0"});
    // These pointers go into the strings of args, so args must not change from here until execv.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    // While the parent held this write end, the reader would never see end of file.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    reader_ = std::thread([this, fd = fds[0]] { ReadLines(fd); });
    if (!WaitForLine("listening on 127.0.0.1:")) return;
    for (auto& line : Lines()) {
        auto at = line.find("listening on 127.0.0.1:");
        if (at != std::string::npos) {
            // 23 is the length of the searched text, so "...127.0.0.1:5055" leaves "5055" for
            // stoi.
            endpoint_.port = static_cast<std::uint16_t>(std::stoi(line.substr(at + 23)));
            break;
        }
    }
}

RoomdProcess::~RoomdProcess() {
    // Kill before join: the reader returns only once the pipe's write end is closed.
    if (pid_ > 0) Stop(SIGKILL);
    if (reader_.joinable()) reader_.join();
}

void RoomdProcess::ReadLines(int fd) {
    std::string partial;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        partial.append(buf, static_cast<std::size_t>(n));
        std::size_t nl;
        std::lock_guard lock(mutex_);
        // A read may end mid-line: "ab\ncd" stores "ab" and keeps "cd" for the next read.
        while ((nl = partial.find('\n')) != std::string::npos) {
            lines_.push_back(partial.substr(0, nl));
            partial.erase(0, nl + 1);
        }
        changed_.notify_all();
    }
    close(fd);
}

bool RoomdProcess::WaitForLine(const std::string& text, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    });
}

int RoomdProcess::CountLines(const std::string& text) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

std::vector<std::string> RoomdProcess::Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
}

int RoomdProcess::Stop(int signal, std::chrono::milliseconds timeout) {
    Signal(signal);
    return Wait(timeout);
}

void RoomdProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

int RoomdProcess::Wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Once reaped, the pid may be reused; -1 keeps Signal from hitting another process and makes a
    // second Wait return -1.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace nettest
