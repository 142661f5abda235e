// vantor-accountd as a process on an ephemeral port: an account added by its
// command signs in, the --db file keeps it over a restart, SIGTERM stops it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/AccountdProcess.h"

namespace {

using vantor_test::AccountdProcess;

// Runs the program with these arguments to its end and returns the exit code; 0 is success.
int RunTool(std::vector<std::string> args) { return AccountdProcess::Run(VANTOR_ACCOUNTD, std::move(args)); }

// A new empty folder under the temporary folder.
std::filesystem::path FreshDirectory(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run may exist; its old database would
    // make --add-account fail on a taken name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

int SignInStatus(int port, const std::string& password) {
    httplib::Client client("127.0.0.1", port);
    // The password goes into the form unescaped, so it must not contain characters such as &, + or
    // %.
    auto reply = client.Post("/kx_Login.php", "name=dana&password=" + password + "&appAuth=signwell",
                             "application/x-www-form-urlencoded");
    return reply ? reply->status : -1;
}

}  // namespace

TEST(Accountd, TheDatabaseFileKeepsAccountsOverARestartAndSigtermStopsIt) {
    const auto dir = FreshDirectory("vantor-accountd");
    const std::string db = (dir / "accounts.sqlite").string();
    const std::string password = (dir / "password").string();
    // The temporary stream is flushed and closed at the end of this statement, before the tool
    // reads the file. The sign-ins below use dana-pw without the newline, so the line end is not
    // part of the password.
    std::ofstream(password) << "dana-pw\n";

    ASSERT_EQ(RunTool({"--db", db, "--add-account", "dana", "--password-file", password, "--nick", "Dana"}), 0);
    EXPECT_NE(RunTool({"--db", db, "--add-account", "dana", "--password-file", password}), 0) << "a taken name";
    ASSERT_EQ(RunTool({"--db", db, "--set-role", "dana", "moderator"}), 0);

    // Two processes, one after the other, on the same file: the second round is the restart, and
    // it can know dana only from the file.
    for (int round = 0; round < 2; ++round) {
        AccountdProcess server;
        ASSERT_TRUE(server.Serve(VANTOR_ACCOUNTD, {"--bind", "127.0.0.1:0", "--db", db}));
        EXPECT_EQ(SignInStatus(server.port, "dana-pw"), 200) << "round " << round;
        EXPECT_EQ(SignInStatus(server.port, "wrong"), 401);
        EXPECT_EQ(server.Stop(), 0) << "a clean stop on SIGTERM";
    }
    std::filesystem::remove_all(dir);
}

namespace {

// The BanList script's reply to a form.
httplib::Result BanCheck(int port, const std::string& form) {
    httplib::Client client("127.0.0.1", port);
    return client.Post("/kx_BanList.php", form, "application/x-www-form-urlencoded");
}

}  // namespace

TEST(Accountd, BanCommandsRefuseTheNameAndTheAddressWithTheirReasonAndAuthor) {
    const auto dir = FreshDirectory("vantor-accountd-ban");
    const std::string db = (dir / "accounts.sqlite").string();
    const std::string password = (dir / "password").string();
    std::ofstream(password) << "alice-pw\n";
    ASSERT_EQ(RunTool({"--db", db, "--add-account", "alice", "--password-file", password}), 0);
    EXPECT_NE(RunTool({"--db", db, "--ban", "alice"}), 0) << "a ban needs its reason and author";
    ASSERT_EQ(RunTool({"--db", db, "--ban", "alice", "--reason", "aimbot", "--by", "Mod1"}), 0);

    struct Check {
        const char* form;
        int status;
        const char* reason;  // in the ban record of a 202
    };
    // Starts a server of its own for the checks and stops it afterwards, so bans added between two
    // calls are met by a fresh process. A failed ASSERT leaves just the lambda; the test goes on.
    const auto serve = [&](const std::vector<Check>& checks) {
        AccountdProcess server;
        ASSERT_TRUE(server.Serve(VANTOR_ACCOUNTD, {"--bind", "127.0.0.1:0", "--db", db}));
        const int port = server.port;
        for (const Check& c : checks) {
            httplib::Result reply = BanCheck(port, c.form);
            ASSERT_TRUE(reply) << c.form;
            EXPECT_EQ(reply->status, c.status) << c.form;
            // A 202 carries the ban record as JSON, while a 200 must have an empty body. The
            // open-ended "Mod matches both authors, Mod1 and Mod2.
            if (c.status == 202) {
                EXPECT_NE(reply->body.find(std::string("\"reason\":\"") + c.reason + "\""), std::string::npos) << reply->body;
                EXPECT_NE(reply->body.find("\"by\":\"Mod"), std::string::npos) << reply->body;
            } else {
                EXPECT_EQ(reply->body, "") << c.form;
            }
        }
        EXPECT_EQ(server.Stop(), 0);
    };
    // The account check, the periodic check and the address check of the sign-in scene.
    serve({{"typ=4&name=alice&ip=10.0.0.1&deviceId=none", 202, "aimbot"},
           {"typ=3&name=alice&ip=10.0.0.1", 202, "aimbot"},
           {"typ=4&name=bob&ip=10.0.0.1&deviceId=none", 200, ""},
           {"typ=2&ip=10.0.0.1&deviceId=none", 200, ""}});
    // Banning the address the checks come from refuses everyone there.
    ASSERT_EQ(RunTool({"--db", db, "--ban-ip", "127.0.0.1", "--reason", "spam", "--by", "Mod2"}), 0);
    serve({{"typ=2&ip=10.0.0.1&deviceId=none", 202, "spam"}, {"typ=4&name=bob&ip=10.0.0.1&deviceId=none", 202, "spam"}});
    std::filesystem::remove_all(dir);
}
