#pragma once
// vantor-accountd as a child process: a command run to its exit code, or the server started on
// an ephemeral port read from its first line ("vantor-accountd: listening on http://HOST:PORT/ (...)")
// and killed with the handle unless stopped before.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vantor_test {

struct AccountdProcess {
    pid_t pid = -1;
    int out = -1;  // the child's standard output
    int port = -1;

    AccountdProcess() = default;
    AccountdProcess(const AccountdProcess&) = delete;
    AccountdProcess& operator=(const AccountdProcess&) = delete;
    ~AccountdProcess() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0) ::close(out);
    }

    // Runs the program with its standard output on a pipe.
    bool Launch(const std::string& program, std::vector<std::string> args) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out = fds[0];
        return pid > 0;
    }
    std::string ReadLine() const {
        std::string line;
        char c = 0;
        while (::read(out, &c, 1) == 1 && c != '\n') line.push_back(c);
        return line;
    }
    // Starts the server with these options and reads its port (-1 when it did not listen).
    bool Serve(const std::string& program, std::vector<std::string> args) {
        if (!Launch(program, std::move(args))) return false;
        const std::string line = ReadLine();
        const std::size_t colon = line.rfind(':', line.find("/ ("));
        port = colon == std::string::npos ? -1 : std::atoi(line.c_str() + colon + 1);
        return port > 0;
    }
    // SIGTERM, then the exit status (-1 when it did not exit by itself).
    int Stop() {
        if (pid <= 0 || ::kill(pid, SIGTERM) != 0) return -1;
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, 0);
        pid = -1;
        return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs a command of the program to its end: its exit code, or -1.
    static int Run(const std::string& program, std::vector<std::string> args) {
        AccountdProcess p;
        if (!p.Launch(program, std::move(args))) return -1;
        int status = 0;
        ::waitpid(p.pid, &status, 0);
        p.pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace vantor_test
