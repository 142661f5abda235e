// The runner's scripted sign-in against vantor-accountd, both as processes: an account added
// by the stand-in's command signs in and reaches "MainMenu"; a wrong password and a missing
// server stop the run with exit code 5 and the screen's text.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace fs = std::filesystem;
using apptest::RunChild;

namespace {

// vantor-accountd serving in the background, its first stdout line read for the port.
class Accountd {
public:
    explicit Accountd(std::vector<std::string> args) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv{const_cast<char*>(VANTOR_ACCOUNTD_PATH)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(VANTOR_ACCOUNTD_PATH, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string line;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        ::close(fds[0]);
        // "vantor-accountd: listening on http://127.0.0.1:PORT/ (...)"
        const std::size_t start = line.find("http://");
        const std::size_t end = line.find("/ (", start);
        if (start != std::string::npos && end != std::string::npos) url_ = line.substr(start, end - start + 1);
    }
    ~Accountd() { Stop(); }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

TEST(SignInProcess, TheRunnerSignsInOverRealHttpOrStopsWithTheScreensText) {
    const fs::path root = fs::temp_directory_path() / ("vantor-signin-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string db = (root / "accounts.sqlite").string();
    const std::string password = (root / "alice.pw").string();
    const std::string wrong = (root / "wrong.pw").string();
    std::ofstream(password) << "alice-pw\n";
    std::ofstream(wrong) << "not-hers\n";
    ASSERT_EQ(RunChild(VANTOR_ACCOUNTD_PATH, {"--db", db, "--add-account", "alice", "--password-file", password,
                                              "--nick", "Al"})
                  .exitCode,
              0);

    Accountd server({"--bind", "127.0.0.1:0", "--db", db});
    ASSERT_FALSE(server.url().empty());
    auto run = [&](const std::string& file, const std::string& profile) {
        return RunChild(VANTOR_RUNNER_PATH, {"--account-server", server.url(), "--sign-in", "alice:" + file,
                                             "--profile", (root / profile).string()});
    };

    const apptest::ChildResult ok = run(password, "profile-ok");
    EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;
    for (const char* line : {"sign-in: connection ok", "sign-in: init 127.0.0.1|", "sign-in: address not banned",
                             "sign-in: signing in as alice", "sign-in: signed in as Al (id 1)",
                             "sign-in: account not banned", "sign-in: loading Download"})
        EXPECT_NE(ok.out.find(line), std::string::npos) << line << "\n" << ok.out;
    EXPECT_NE(ok.out.find("MainMenu"), std::string::npos);
    EXPECT_EQ(ok.out.find("alice-pw"), std::string::npos) << "the password is never logged";

    const apptest::ChildResult refused = run(wrong, "profile-wrong");
    EXPECT_EQ(refused.exitCode, 5) << refused.out << refused.err;
    EXPECT_NE(refused.out.find("sign-in: stopped: username/email or password is incorrect!"), std::string::npos)
        << refused.out;

    server.Stop();
    const apptest::ChildResult none = run(password, "profile-none");
    EXPECT_EQ(none.exitCode, 5) << none.out << none.err;
    EXPECT_NE(none.out.find("sign-in: stopped: NO CONNECTION Could not reach the server."), std::string::npos)
        << none.out;
    fs::remove_all(root);
}

}  // namespace
