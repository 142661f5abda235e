// vantor-accountd as a process on an ephemeral port: an account added by its
// command signs in, the --db file keeps it over a restart, SIGTERM stops it.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Process {
    pid_t pid = -1;
    int out = -1;
    ~Process() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0) ::close(out);
    }
};

// Runs the program with its standard output on a pipe.
bool Start(Process& p, std::vector<std::string> args) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    p.pid = ::fork();
    if (p.pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(VANTOR_ACCOUNTD));
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(VANTOR_ACCOUNTD, argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    p.out = fds[0];
    return p.pid > 0;
}

std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
}

int RunTool(std::vector<std::string> args) {
    Process p;
    if (!Start(p, std::move(args))) return -1;
    int status = 0;
    ::waitpid(p.pid, &status, 0);
    p.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The port of "vantor-accountd: listening on http://127.0.0.1:PORT/ (...)".
int ListeningPort(int fd) {
    const std::string line = ReadLine(fd);
    const std::size_t colon = line.rfind(':', line.find("/ ("));
    return colon == std::string::npos ? -1 : std::atoi(line.c_str() + colon + 1);
}

int SignInStatus(int port, const std::string& password) {
    httplib::Client client("127.0.0.1", port);
    auto reply = client.Post("/kx_Login.php", "name=dana&password=" + password + "&appAuth=signwell",
                             "application/x-www-form-urlencoded");
    return reply ? reply->status : -1;
}

}  // namespace

TEST(Accountd, TheDatabaseFileKeepsAccountsOverARestartAndSigtermStopsIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("vantor-accountd-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "accounts.sqlite").string();
    const std::string password = (dir / "password").string();
    std::ofstream(password) << "dana-pw\n";

    ASSERT_EQ(RunTool({"--db", db, "--add-account", "dana", "--password-file", password, "--nick", "Dana"}), 0);
    EXPECT_NE(RunTool({"--db", db, "--add-account", "dana", "--password-file", password}), 0) << "a taken name";
    ASSERT_EQ(RunTool({"--db", db, "--set-role", "dana", "moderator"}), 0);

    for (int round = 0; round < 2; ++round) {
        Process server;
        ASSERT_TRUE(Start(server, {"--bind", "127.0.0.1:0", "--db", db}));
        const int port = ListeningPort(server.out);
        ASSERT_GT(port, 0);
        EXPECT_EQ(SignInStatus(port, "dana-pw"), 200) << "round " << round;
        EXPECT_EQ(SignInStatus(port, "wrong"), 401);
        ASSERT_EQ(::kill(server.pid, SIGTERM), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(server.pid, &status, 0), server.pid);
        server.pid = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a clean stop on SIGTERM";
    }
    std::filesystem::remove_all(dir);
}
