// The runner's --register and --sign-in google|discord against vantor-accountd with its test
// identity provider, both as processes: a new account signs in into "MainMenu"; a first browser
// sign-in asks for the nickname, registers and signs in; the second one for the same identity
// goes straight in.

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

// Each runner is a blocking child process, so the steps happen strictly in sequence against one
// server and one database. That sequence matters: the second google sign-in depends on the account
// made by the first.
TEST(RegisterProcess, TheRunnerRegistersAndSignsInWithTheBrowserProviders) {
    const fs::path root = fs::temp_directory_path() / ("vantor-register-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // The runner gets the path of this file on its command line, not the password itself.
    const std::string password = (root / "carol.pw").string();
    std::ofstream(password) << "Secret1\n";

    vantor_test::AccountdProcess server;
    ASSERT_TRUE(server.Serve(VANTOR_ACCOUNTD_PATH, {"--bind", "127.0.0.1:0", "--db", (root / "accounts.sqlite").string(),
                                                    "--oauth-test-provider", "--email-verification", "off"}));
    // The port is known only once Serve has returned, because the server was asked to bind to port
    // 0.
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    // Adds the server and a profile folder to the arguments. Each call below names a different
    // profile, so nothing a former run saved can help a later one.
    auto run = [&](std::vector<std::string> args, const std::string& profile) {
        args.insert(args.end(), {"--account-server", url, "--profile", (root / profile).string()});
        return RunChild(VANTOR_RUNNER_PATH, args);
    };
    // Checks a successful run: exit code 0, each given text somewhere on stdout in whatever order,
    // and "MainMenu" reached.
    auto expectLines = [](const apptest::ChildResult& result, std::initializer_list<const char*> lines) {
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        for (const char* line : lines) EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
        EXPECT_NE(result.out.find("MainMenu"), std::string::npos) << result.out;
    };

    // The value has the form NAME:PASSWORD-FILE:EMAIL.
    const apptest::ChildResult registered = run({"--register", "carol:" + password + ":carol@example.com"}, "carol");
    expectLines(registered, {"sign-in: registering carol", "register: carol created", "sign-in: signed in as carol",
                             "sign-in: loading"});
    EXPECT_EQ(registered.out.find("Secret1"), std::string::npos) << "the password is never logged";

    const apptest::ChildResult first = run({"--sign-in", "google", "--nick", "Kestrel"}, "google-1");
    expectLines(first, {"sign-in: signing in with google", "sign-in: back in the game", "sign-in: nickname Kestrel",
                        "sign-in: signed in as Kestrel"});
    // No --nick and a fresh profile, so "Kestrel" can only come from the account the server keeps
    // for this identity.
    const apptest::ChildResult again = run({"--sign-in", "google"}, "google-2");
    expectLines(again, {"sign-in: signed in as Kestrel"});
    EXPECT_EQ(again.out.find("sign-in: nickname"), std::string::npos) << "no prompt for a known identity";

    // The nickname step appears again, which shows that the discord identity is not taken for the
    // google one registered before.
    const apptest::ChildResult discord = run({"--sign-in", "discord", "--nick", "Falcon"}, "discord");
    expectLines(discord, {"sign-in: nickname Falcon", "sign-in: signed in as Falcon"});
    for (const auto* result : {&first, &again, &discord}) {
        EXPECT_EQ(result->out.find("access_token\":\"") == std::string::npos, true) << "no token in the log";
        EXPECT_EQ(result->out.find("refresh_token"), std::string::npos);
    }
    // Stopped before the folder is removed, because the server's database lies in it.
    EXPECT_EQ(server.Stop(), 0);
    fs::remove_all(root);
}

}  // namespace
