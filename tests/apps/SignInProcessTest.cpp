// The runner's scripted sign-in against vantor-accountd, both as processes: an account added
// by the stand-in's command signs in and reaches "MainMenu"; a wrong password and a missing
// server stop the run with exit code 5 and the screen's text.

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

// Each test prepares an account database by running the account program once with --add-account,
// then serves the same file from a second process and points the runner at the port it reports.
// The adding command has to finish before the server starts, and the temporary directory has to
// outlive both the server and the runs. Results are read only from exit codes and captured output,
// so the checked log lines are part of what the runner must keep stable.
TEST(SignInProcess, TheRunnerSignsInOverRealHttpOrStopsWithTheScreensText) {
    const fs::path root = fs::temp_directory_path() / ("vantor-signin-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string db = (root / "accounts.sqlite").string();
    const std::string password = (root / "alice.pw").string();
    const std::string wrong = (root / "wrong.pw").string();
    std::ofstream(password) << "alice-pw\n";
    std::ofstream(wrong) << "not-hers\n";
    // An ASSERT, because without the account every later sign-in would fail for the wrong reason.
    // The nickname "Al" differs from the login name "alice", so a log line with "Al" shows that
    // the server's answer was used and not the typed name.
    ASSERT_EQ(RunChild(VANTOR_ACCOUNTD_PATH, {"--db", db, "--add-account", "alice", "--password-file", password,
                                              "--nick", "Al"})
                  .exitCode,
              0);

    vantor_test::AccountdProcess server;
    ASSERT_TRUE(server.Serve(VANTOR_ACCOUNTD_PATH, {"--bind", "127.0.0.1:0", "--db", db}));
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    // The password file and the profile directory are the only things that vary between runs; a
    // separate profile keeps state saved by a successful sign-in from helping the next one.
    auto run = [&](const std::string& file, const std::string& profile) {
        return RunChild(VANTOR_RUNNER_PATH, {"--account-server", url, "--sign-in", "alice:" + file,
                                             "--profile", (root / profile).string()});
    };

    const apptest::ChildResult ok = run(password, "profile-ok");
    EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;
    // Each line is searched for on its own, so their order is not checked. "(id 1)" holds because
    // the database is new and alice is its first account.
    for (const char* line : {"sign-in: connection ok", "sign-in: init 127.0.0.1|", "sign-in: address not banned",
                             "sign-in: signing in as alice", "sign-in: signed in as Al (id 1)",
                             "sign-in: account not banned", "sign-in: loading Download"})
        EXPECT_NE(ok.out.find(line), std::string::npos) << line << "\n" << ok.out;
    EXPECT_NE(ok.out.find("MainMenu"), std::string::npos);
    EXPECT_EQ(ok.out.find("alice-pw"), std::string::npos) << "the password is never logged";

    // This run and the one without a server both end with 5, so only the printed text tells a
    // wrong password from a missing server.
    const apptest::ChildResult refused = run(wrong, "profile-wrong");
    EXPECT_EQ(refused.exitCode, 5) << refused.out << refused.err;
    EXPECT_NE(refused.out.find("sign-in: stopped: username/email or password is incorrect!"), std::string::npos)
        << refused.out;

    // Stopping the server here is the setup for the next run: the URL stays the same, but nothing
    // listens on its port any more. The right password is used, so the connection is the only
    // thing that can fail.
    EXPECT_EQ(server.Stop(), 0);
    const apptest::ChildResult none = run(password, "profile-none");
    EXPECT_EQ(none.exitCode, 5) << none.out << none.err;
    EXPECT_NE(none.out.find("sign-in: stopped: NO CONNECTION Could not reach the server."), std::string::npos)
        << none.out;
    fs::remove_all(root);
}

}  // namespace

namespace {

// A signed-in run that plays an offline match returns to the offline match screen, which removes the
// account client once idle; the run's fresh sign-in after the match still gets its answer.
TEST(SignInProcess, AnOfflineMatchAfterTheSignInEndsWithTheAccountsTotals) {
    // The prefix differs from the first test's, because both tests may run in one process and
    // would then share the process id.
    const fs::path root = fs::temp_directory_path() / ("vantor-signin-offline-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string db = (root / "accounts.sqlite").string();
    const std::string password = (root / "bob.pw").string();
    std::ofstream(password) << "bob-pw\n";
    ASSERT_EQ(RunChild(VANTOR_ACCOUNTD_PATH, {"--db", db, "--add-account", "bob", "--password-file", password}).exitCode,
              0);
    vantor_test::AccountdProcess server;
    ASSERT_TRUE(server.Serve(VANTOR_ACCOUNTD_PATH, {"--bind", "127.0.0.1:0", "--db", db}));
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    // The limit of 150 seconds leaves the run room for loading, the short match and the second
    // sign-in.
    const apptest::ChildResult run =
        RunChild(VANTOR_RUNNER_PATH, {"--account-server", url, "--sign-in", "bob:" + password, "--offline-match",
                                      "--match-time", "20", "--seconds", "150", "--profile", (root / "profile").string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Match over:"), std::string::npos) << run.out;
    // This line needs an answer from the server after the match, so finding it proves the second
    // sign-in worked. The totals are all zero: bob's account is new, and the offline match must
    // not have added to it.
    EXPECT_NE(run.out.find("account bob: kills 0, deaths 0, score 0"), std::string::npos) << run.out;
    EXPECT_EQ(server.Stop(), 0);
    fs::remove_all(root);
}

}  // namespace
