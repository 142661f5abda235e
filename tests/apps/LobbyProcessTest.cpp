// The online match across processes: vantor-accountd with two accounts, vantor-roomd authenticating
// through the account server, and two runners that sign in, meet in a room through the lobby and play
// the match with the pilot; a runner with a forged session is refused. Two quick matches meet in one
// room, and two runs of the matchmaking window's TDM card are matched into one room that plays.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/AccountdProcess.h"

namespace fs = std::filesystem;

namespace {

// A runner in the background, its output in a file.
struct Runner {
    // Above 0 only while there is a child to wait for: -1 before Start and after Wait has reaped
    // it, and also when fork fails.
    pid_t pid = -1;
    fs::path log;
    // Ends a runner that is still going when the test leaves its scope, for instance after a
    // failed ASSERT. The waitpid after the kill reaps it, so no zombie process stays behind.
    ~Runner() {
        // With -1, kill would signal every process this user may signal, so the guard must stay.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Forks and replaces the child with the runner. Both of its streams go to one descriptor's
    // file, so they share a write offset and stdout and stderr land behind each other instead of
    // overwriting. When execv fails the child leaves with 127, which Wait then returns; _exit
    // keeps it from running the test process's exit handlers.
    void Start(std::vector<std::string> args, const fs::path& logFile) {
        log = logFile;
        pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            // execv takes pointers to mutable chars and a null pointer as the end mark. The
            // pointers lead into the strings of args, so args must not change between here and the
            // call.
            std::vector<char*> argv{const_cast<char*>(VANTOR_RUNNER_PATH)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(VANTOR_RUNNER_PATH, argv.data());
            ::_exit(127);
        }
    }
    // The exit code, or -1 when it did not end within the limit (then it is killed).
    int Wait(std::chrono::seconds limit) {
        // The steady clock keeps the limit right when the system time is set during the wait.
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            // WNOHANG returns 0 while the child still runs, so the loop goes on polling ten times
            // a second.
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                // Once reaped, the number may be given to another process; clearing it keeps the
                // destructor from killing that one.
                pid = -1;
                // A runner ended by a signal also counts as -1, so a crash cannot pass for exit
                // code 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // pid is still set here, so the destructor kills and reaps the child when the Runner goes
        // out of scope.
        return -1;
    }
    // Reads the whole log anew at each call, so it can be polled while the runner is still
    // writing. A log that does not exist yet gives an empty string.
    std::string Output() const {
        std::ifstream in(log);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// vantor-roomd on an ephemeral port (read from its "listening on" line).
struct RoomServer : vantor_test::AccountdProcess {
    // Launches the room server and reads its output until the port is known; port is the inherited
    // member. The fixed options go in front of the caller's.
    bool Start(std::vector<std::string> args) {
        args.insert(args.begin(), {"--bind", "127.0.0.1:0", "--summary-interval", "0"});
        if (!Launch(VANTOR_ROOMD_PATH, std::move(args))) return false;
        // Gives up after 50 lines without the announcement.
        for (int i = 0; i < 50; ++i) {
            const std::string line = ReadLine();
            const std::size_t at = line.find("listening on ");
            if (at == std::string::npos) continue;
            port = std::atoi(line.c_str() + line.rfind(':') + 1);
            return port > 0;
        }
        return false;
    }
};

// The last line of text containing start, cut so that it begins there; whatever the log puts
// before it is dropped, which makes lines of two runners comparable. Empty when no line contains
// it, so callers check for that before they compare two results: two empty strings are equal.
std::string LastLine(const std::string& text, const std::string& start) {
    std::string found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(start) != std::string::npos) found = line.substr(line.find(start));
    return found;
}

// Named so that CTest lists these as lobby.ProcessesPlayOneMatch and lobby.QuickMatchProcesses.
class lobby : public ::testing::Test {
protected:
    // Builds the world the runners share, in an order the ports dictate: the accounts are written
    // to the database, the account server opens it on a port of its own, the room server gets that
    // port in its --auth-url, and the room server's port goes into regions. A failed ASSERT here
    // skips the test body, while TearDown still clears the folder.
    void SetUp() override {
        root = fs::temp_directory_path() / ("vantor-lobby-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        const std::string db = (root / "accounts.sqlite").string();
        for (const auto& [name, nick] : {std::pair{"alice", "Alice"}, std::pair{"bob", "Bob"}}) {
            const std::string file = (root / (std::string(name) + ".pw")).string();
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the account tool reads it.
            std::ofstream(file) << name << "-secret-pw\n";
            ASSERT_EQ(vantor_test::AccountdProcess::Run(VANTOR_ACCOUNTD_PATH, {"--db", db, "--add-account", name,
                                                                                "--password-file", file, "--nick", nick}),
                      0);
        }
        ASSERT_TRUE(accounts.Serve(VANTOR_ACCOUNTD_PATH, {"--bind", "127.0.0.1:0", "--db", db}));
        // The maps are played from the data folder: no map bundles to fetch.
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "data", root / "data", fs::copy_options::recursive);
        const fs::path downloads = root / "data" / "Asset Downloader Data.json";
        std::ofstream(downloads) << R"({"isEnable": false, "contentServerURL": "", "mapDetailsList": []})" << "\n";
        accountUrl = "http://127.0.0.1:" + std::to_string(accounts.port) + "/";
        ASSERT_TRUE(rooms.Start({"--auth-url", accountUrl + "realtime/auth", "--region", "eu"}));
        regions = "eu=127.0.0.1:" + std::to_string(rooms.port);
    }
    // The Runners are locals of the test bodies and already gone here; the two servers are members
    // and end after the folder is removed.
    void TearDown() override { fs::remove_all(root); }
    // The data copy's Team Deathmatch rounds all last `seconds` (matchmaking takes the middle one).
    void ShortTeamDeathmatch(int seconds) {
        const fs::path file = root / "data" / "GameData.json";
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        // Must match the spelling in GameData.json to the space. If the file is formatted
        // differently, the ASSERT below fails instead of leaving the rounds at their old length.
        const std::string anchor = "\"ModeName\": \"Team Deathmatch\",";
        const std::size_t at = json.find(anchor);
        ASSERT_NE(at, std::string::npos);
        const std::string n = std::to_string(seconds);
        // For 60 the text becomes "ModeName": "Team Deathmatch", "timeLimits": [60, 60, 60], and
        // the rest of the file stays as it was. Call this before a runner starts on the data copy.
        json.insert(at + anchor.size(), " \"timeLimits\": [" + n + ", " + n + ", " + n + "],");
        std::ofstream(file) << json;
    }
    // Tests overwrite entries by index: 1 is the account server's URL and 10 the value of
    // --seconds. Options added in front of these shift both; the ones in more go to the end and
    // are harmless.
    std::vector<std::string> Args(const std::string& name, std::vector<std::string> more) {
        // The value of --seconds is the 11th argument.
    std::vector<std::string> args{"--account-server", accountUrl, "--sign-in", name + ":" + (root / (name + ".pw")).string(),
                                      "--profile", (root / ("profile-" + name)).string(), "--regions", regions,
                                      "--realtime", "--seconds", "200", "--data", (root / "data").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    fs::path root;
    vantor_test::AccountdProcess accounts;
    RoomServer rooms;
    std::string accountUrl, regions;
};

TEST_F(lobby, ProcessesPlayOneMatch) {
    Runner a, b;
    a.Start(Args("alice", {"--create-room", "Yard", "--ready", "--autoplay", "--match-time", "60"}), root / "a.log");
    b.Start(Args("bob", {"--join-room", "Yard", "--ready", "--autoplay"}), root / "b.log");
    // The limit lies above the 200 passed as --seconds. Bob's wait starts after Alice's has ended,
    // so 60 more are enough for him.
    const int codeA = a.Wait(std::chrono::seconds(240));
    const int codeB = b.Wait(std::chrono::seconds(60));
    const std::string outA = a.Output(), outB = b.Output();
    EXPECT_EQ(codeA, 0) << outA;
    EXPECT_EQ(codeB, 0) << outB;
    for (const std::string* out : {&outA, &outB}) {
        EXPECT_NE(out->find(" joined to the lobby, UserId: "), std::string::npos) << "the lobby join\n" << *out;
        EXPECT_NE(out->find("lobby: room 'Yard' with 2 players"), std::string::npos) << *out;
        EXPECT_NE(out->find("lobby: the match starts on "), std::string::npos) << *out;
        EXPECT_EQ(out->find("secret-pw"), std::string::npos) << "no password in the log";
    }
    // Each log has to name the other player, so both runners must have seen a kill of their
    // opponent.
    EXPECT_NE(outA.find("Kill: Bob"), std::string::npos) << outA;
    EXPECT_NE(outB.find("Kill: Alice"), std::string::npos) << outB;
    const std::string scoreA = LastLine(outA, "rTs1 "), scoreB = LastLine(outB, "rTs1 ");
    EXPECT_FALSE(scoreA.empty());
    // Compares the score up to " (" and leaves out what follows. Without that mark find gives npos
    // and the whole line is compared.
    EXPECT_EQ(scoreA.substr(0, scoreA.find(" (")), scoreB.substr(0, scoreB.find(" (")));

    // A session of another account server: the room server's authentication refuses it.
    const std::string otherDb = (root / "other.sqlite").string();
    // Same name and password as the first Alice but another database, so the sign-in itself can
    // succeed and the refusal has to come from the room server.
    ASSERT_EQ(vantor_test::AccountdProcess::Run(VANTOR_ACCOUNTD_PATH, {"--db", otherDb, "--add-account", "alice",
                                                                        "--password-file", (root / "alice.pw").string(),
                                                                        "--nick", "Alice"}),
              0);
    vantor_test::AccountdProcess other;
    ASSERT_TRUE(other.Serve(VANTOR_ACCOUNTD_PATH, {"--bind", "127.0.0.1:0", "--db", otherDb}));
    std::vector<std::string> args = Args("alice", {"--quick-match"});
    // Only the account server changes; --regions still leads to the first room server, which asks
    // the first account server about the session.
    args[1] = "http://127.0.0.1:" + std::to_string(other.port) + "/";
    args[10] = "20";  // --seconds
    Runner forged;
    forged.Start(args, root / "forged.log");
    // The exit code is left unchecked; the log decides.
    forged.Wait(std::chrono::seconds(90));
    const std::string outF = forged.Output();
    EXPECT_NE(outF.find("Custom Authentication Failed: invalid session"), std::string::npos) << outF;
    EXPECT_EQ(outF.find("lobby: in the lobby as"), std::string::npos) << outF;

}

TEST_F(lobby, QuickMatchProcesses) {
    Runner a, b;
    auto args = [&](const std::string& name) {
        std::vector<std::string> all = Args(name, {"--quick-match"});
        all[10] = "45";  // --seconds: the room is all this test looks at
        return all;
    };
    a.Start(args("alice"), root / "qa.log");
    // The second one looks once the first has made its room.
    for (int i = 0; i < 300 && a.Output().find("lobby: joined room '") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Reached after at most 300 polls of 100 ms, about 30 seconds, even if Alice has no room by
    // then; the checks below then report it.
    b.Start(args("bob"), root / "qb.log");
    EXPECT_EQ(b.Wait(std::chrono::seconds(120)), 0) << b.Output();
    EXPECT_EQ(a.Wait(std::chrono::seconds(60)), 0) << a.Output();
    const std::string outA = a.Output(), outB = b.Output();
    EXPECT_NE(outA.find("No games to join found on matchmaking, creating one."), std::string::npos) << outA;
    const std::string roomA = LastLine(outA, "lobby: joined room '"), roomB = LastLine(outB, "lobby: joined room '");
    ASSERT_FALSE(roomA.empty()) << outA;
    EXPECT_EQ(roomA, roomB) << outB;
    EXPECT_NE(outB.find("with 2 players"), std::string::npos) << outB;
}

TEST_F(lobby, MatchmakingCardsMatchTwoRunsIntoOneRoomThatPlays) {
    // An ASSERT inside the helper returns from the helper alone; this wrapper makes its failure
    // end the test too.
    ASSERT_NO_FATAL_FAILURE(ShortTeamDeathmatch(60));
    Runner a, b;
    a.Start(Args("alice", {"--matchmaking", "TDM", "--ready", "--autoplay"}), root / "ma.log");
    // The second one searches once the first has made its room, and finds it.
    for (int i = 0; i < 300 && a.Output().find("lobby: joined room '") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    b.Start(Args("bob", {"--matchmaking", "TDM", "--ready", "--autoplay"}), root / "mb.log");
    const int codeA = a.Wait(std::chrono::seconds(240));
    const int codeB = b.Wait(std::chrono::seconds(60));
    const std::string outA = a.Output(), outB = b.Output();
    EXPECT_EQ(codeA, 0) << outA;
    EXPECT_EQ(codeB, 0) << outB;
    for (const std::string* out : {&outA, &outB}) {
        EXPECT_NE(out->find(" joined to the lobby, UserId: "), std::string::npos) << *out;
        EXPECT_NE(out->find("lobby: matchmaking: clicking TDM"), std::string::npos) << *out;
        EXPECT_NE(out->find("with 2 players"), std::string::npos) << *out;
        EXPECT_NE(out->find("lobby: the match starts on "), std::string::npos) << *out;
    }
    const std::string roomA = LastLine(outA, "lobby: joined room '"), roomB = LastLine(outB, "lobby: joined room '");
    ASSERT_FALSE(roomA.empty()) << outA;
    EXPECT_EQ(roomA, roomB) << outB;
    // Both runners must end on the same score, as in the match in a named room.
    const std::string scoreA = LastLine(outA, "rTs1 "), scoreB = LastLine(outB, "rTs1 ");
    EXPECT_FALSE(scoreA.empty()) << outA;
    EXPECT_EQ(scoreA.substr(0, scoreA.find(" (")), scoreB.substr(0, scoreB.find(" (")));
}

}  // namespace
