// The runner's profile changes against vantor-accountd, both as processes: a registered player
// renames himself in the lobby's profile window and a fresh sign-in shows the new nickname; a
// nickname the window refuses ends the run with 5; a password change takes effect for the next
// sign-in and the old password no longer signs in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "support/AccountdProcess.h"

namespace fs = std::filesystem;
using apptest::RunChild;

namespace {

// Drives one account server and seven separate runner processes over a fresh SQLite file, and
// judges them by exit code and by the text they print. The order of the runs matters, because each
// one relies on the account state the earlier ones left: registration creates dave, the rename
// decides which nickname later sign-ins print, and the password change comes after the runs that
// still sign in with the first password file.
TEST(ProfileProcess, TheRunnerChangesTheNicknameAndThePasswordInTheProfileWindow) {
    const fs::path root = fs::temp_directory_path() / ("vantor-profile-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string password = (root / "dave.pw").string();
    const std::string fresh = (root / "dave-new.pw").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // child process reads the file.
    std::ofstream(password) << "Secret1\n";
    std::ofstream(fresh) << "Fresh22\n";

    vantor_test::AccountdProcess server;
    // Port 0 lets the system pick a free port, so the URL can only be built from server.port once
    // Serve has succeeded.
    ASSERT_TRUE(server.Serve(VANTOR_ACCOUNTD_PATH, {"--bind", "127.0.0.1:0", "--db", (root / "accounts.sqlite").string(),
                                                    "--email-verification", "off"}));
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    int runs = 0;
    auto run = [&](std::vector<std::string> args) {
        // Every run gets its own profile directory (run1, run2 and so on), so nothing an earlier
        // run saved locally can supply the nickname; it has to come from the server.
        args.insert(args.end(), {"--account-server", url, "--profile", (root / ("run" + std::to_string(++runs))).string()});
        return RunChild(VANTOR_RUNNER_PATH, args);
    };
    auto has = [](const apptest::ChildResult& result, const std::string& line) {
        return result.out.find(line) != std::string::npos;
    };

    const apptest::ChildResult registered = run({"--register", "dave:" + password + ":dave@example.test"});
    ASSERT_EQ(registered.exitCode, 0) << registered.out << registered.err;

    const apptest::ChildResult renamed = run({"--sign-in", "dave:" + password, "--profile-rename", "Davy"});
    EXPECT_EQ(renamed.exitCode, 0) << renamed.out << renamed.err;
    EXPECT_TRUE(has(renamed, "profile: Changed nick name!")) << renamed.out;
    const apptest::ChildResult again = run({"--sign-in", "dave:" + password});
    EXPECT_TRUE(has(again, "sign-in: signed in as Davy")) << again.out;

    // Two characters, one below the minimum of three that the message names.
    const apptest::ChildResult refused = run({"--sign-in", "dave:" + password, "--profile-rename", "ab"});
    EXPECT_EQ(refused.exitCode, 5) << refused.out << refused.err;
    EXPECT_TRUE(has(refused, "profile: Nick name should have 3 or more characters")) << refused.out;

    const apptest::ChildResult changed = run({"--sign-in", "dave:" + password, "--profile-password", fresh});
    EXPECT_EQ(changed.exitCode, 0) << changed.out << changed.err;
    EXPECT_TRUE(has(changed, "profile: Change password!")) << changed.out;
    // Still Davy: neither the refused "ab" nor the password change may touch the nickname.
    EXPECT_TRUE(has(run({"--sign-in", "dave:" + fresh}), "sign-in: signed in as Davy"));
    EXPECT_EQ(run({"--sign-in", "dave:" + password}).exitCode, 5) << "the old password is gone";
    for (const auto* result : {&renamed, &refused, &changed}) {
        EXPECT_FALSE(has(*result, "Secret1")) << "no password in the log";
        EXPECT_FALSE(has(*result, "Fresh22")) << "no password in the log";
    }
    // The server stops before its database directory is deleted.
    EXPECT_EQ(server.Stop(), 0);
    fs::remove_all(root);
}

}  // namespace
