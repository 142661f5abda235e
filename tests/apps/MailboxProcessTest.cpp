// The runner's --register with --mailbox against vantor-accountd with e-mail verification on, both
// as processes: the sign-in of the new account opens the verification window, the mail is sent
// again, the runner reads the newest mail of the outbox, opens its link and signs in to "MainMenu".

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

// Follows one account through registration, a rename and a later sign-in, then tries a second
// registration whose mail cannot be found. The steps share one server and database, so their order
// matters.
TEST(MailboxProcess, ARegistrationVerifiesItsEmailThroughTheMailboxAndSignsIn) {
    const fs::path root = fs::temp_directory_path() / ("vantor-mailbox-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string password = (root / "dave.pw").string();
    std::ofstream(password) << "Secret1\n";
    const std::string outbox = (root / "outbox.jsonl").string();

    vantor_test::AccountdProcess server;
    // The server writes its mails to the same file the runner gets as --mailbox; that file is the
    // whole mail path of this test.
    ASSERT_TRUE(server.Serve(VANTOR_ACCOUNTD_PATH, {"--bind", "127.0.0.1:0", "--db", (root / "accounts.sqlite").string(),
                                                    "--mail-outbox", outbox}));
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    const apptest::ChildResult run =
        RunChild(VANTOR_RUNNER_PATH, {"--register", "dave:" + password + ":dave@example.test", "--mailbox", outbox,
                                      "--account-server", url, "--profile", (root / "profile").string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Checks that each text occurs, not in which order.
    for (const char* line : {"register: dave created", "sign-in: the e-mail dave@example.test is not verified yet",
                             "sign-in: verification: Verification email sent!",
                             "sign-in: verification: the link answered 200 Your e-mail is verified.",
                             "sign-in: signed in as dave", "MainMenu"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    EXPECT_EQ(run.out.find("Secret1"), std::string::npos) << "the password is never logged";

    // Uses a profile folder other than the registration's, so these sign-ins do not start from
    // what that run left in its profile.
    auto signIn = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--account-server", url, "--profile", (root / "profile-signin").string()});
        return RunChild(VANTOR_RUNNER_PATH, args);
    };
    const apptest::ChildResult renamed = signIn({"--sign-in", "dave:" + password, "--profile-rename", "Davy"});
    EXPECT_EQ(renamed.exitCode, 0) << renamed.out << renamed.err;
    // The new name is checked in a second process, which shows that the rename outlived the run
    // that made it.
    const apptest::ChildResult again = signIn({"--sign-in", "dave:" + password});
    EXPECT_NE(again.out.find("sign-in: signed in as Davy"), std::string::npos) << again.out;

    std::ifstream in(outbox);
    std::string line;
    int verifyMails = 0;
    // Counts by kind and address, so other mails in the outbox do not disturb the number.
    while (std::getline(in, line))
        if (line.find("\"kind\":\"verify\"") != std::string::npos && line.find("dave@example.test") != std::string::npos)
            ++verifyMails;
    EXPECT_EQ(verifyMails, 2) << "the registration's mail and the one sent again";

    // The server still writes to outbox, but this runner is pointed at a file nobody creates. It
    // has to stop with exit code 5 and name the address, not hang until RunChild's time limit,
    // which would give -1.
    const apptest::ChildResult missing =
        RunChild(VANTOR_RUNNER_PATH, {"--register", "erin:" + password + ":erin@example.test", "--mailbox",
                                      (root / "none.jsonl").string(), "--account-server", url, "--profile",
                                      (root / "profile-2").string()});
    EXPECT_EQ(missing.exitCode, 5) << missing.out;
    EXPECT_NE(missing.out.find("sign-in: stopped: no verification mail to erin@example.test"), std::string::npos)
        << missing.out;
    // Stopped before the folder goes, because the database and the outbox lie in it; the 0 also
    // asserts an orderly exit.
    EXPECT_EQ(server.Stop(), 0);
    fs::remove_all(root);
}

}  // namespace
