// The runner's staff tools against vantor-accountd, both as processes: an admin bans a player
// through the admin panel, the player's next sign-in stops on the ban with its reason and the
// admin's name, a restore lets him in again; a moderator cannot raise anyone to admin, and an
// account without moderation rights never reaches the panel.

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

// The runs build on each other through the server's database: the ban has to exist before it can
// be restored, and the later figures count on the restore. Their order cannot be changed freely.
TEST(StaffProcess, AnAdminBansAndRestoresAPlayerThroughThePanel) {
    const fs::path root = fs::temp_directory_path() / ("vantor-staff-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string db = (root / "accounts.sqlite").string();
    struct Account {
        const char* name;
        const char* nick;
        const char* role;
    };
    // Each account's file takes its name, so "ada" gets ada.pw holding "ada-pw"; the run helper
    // below rebuilds that path from the name alone. The role is set by a second command, once the
    // account exists.
    for (const Account& a : {Account{"ada", "Ada", "admin"}, Account{"mia", "Mia", "moderator"}, Account{"bob", "Bob", "default"}}) {
        const std::string file = (root / (std::string(a.name) + ".pw")).string();
        std::ofstream(file) << a.name << "-pw\n";
        ASSERT_EQ(RunChild(VANTOR_ACCOUNTD_PATH, {"--db", db, "--add-account", a.name, "--password-file", file, "--nick", a.nick})
                      .exitCode,
                  0);
        ASSERT_EQ(RunChild(VANTOR_ACCOUNTD_PATH, {"--db", db, "--set-role", a.name, a.role}).exitCode, 0);
    }

    vantor_test::AccountdProcess server;
    ASSERT_TRUE(server.Serve(VANTOR_ACCOUNTD_PATH, {"--bind", "127.0.0.1:0", "--db", db, "--roles", "admin,moderator,banned,default"}));
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    int runs = 0;
    // Every call gets a new profile directory, so nothing kept on the client's side carries over.
    // Bob's three sign-ins use profile-2, profile-4 and profile-6, and what changes between them
    // comes from the server.
    auto run = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args{"--account-server", url, "--sign-in", name + ":" + (root / (name + ".pw")).string(),
                                      "--profile", (root / ("profile-" + std::to_string(++runs))).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunChild(VANTOR_RUNNER_PATH, args);
    };

    const apptest::ChildResult ban = run("ada", {"--admin-search", "bob", "--admin-ban", "cheating"});
    EXPECT_EQ(ban.exitCode, 0) << ban.out << ban.err;
    EXPECT_NE(ban.out.find("admin: information obtained."), std::string::npos) << ban.out;
    EXPECT_NE(ban.out.find("admin: Player banned"), std::string::npos) << ban.out;

    const apptest::ChildResult banned = run("bob", {});
    EXPECT_EQ(banned.exitCode, 5) << banned.out << banned.err;
    // The position is asserted, not just expected, because substr would throw if the text were
    // missing.
    const std::size_t stop = banned.out.find("sign-in: stopped: ");
    ASSERT_NE(stop, std::string::npos) << banned.out;
    // Only the rest of this line is kept, so the reason and the name must stand in the stop
    // message itself and not elsewhere in the log. Without a line end the count is huge and substr
    // takes everything up to the end.
    const std::string text = banned.out.substr(stop, banned.out.find('\n', stop) - stop);
    EXPECT_NE(text.find("cheating"), std::string::npos) << text;
    EXPECT_NE(text.find("Ada"), std::string::npos) << "the acting admin's name: " << text;

    const apptest::ChildResult restore = run("ada", {"--admin-search", "bob", "--admin-restore"});
    EXPECT_EQ(restore.exitCode, 0) << restore.out << restore.err;
    EXPECT_NE(restore.out.find("admin: Player account restored"), std::string::npos) << restore.out;
    const apptest::ChildResult back = run("bob", {});
    EXPECT_EQ(back.exitCode, 0) << back.out << back.err;

    // A refused role change does not fail the run: the exit code stays 0 and the options after it
    // still work, so the message is the evidence. The figure "banned 0" holds because bob was
    // restored earlier.
    const apptest::ChildResult raise = run("mia", {"--admin-search", "bob", "--admin-role", "admin", "--admin-stats"});
    EXPECT_EQ(raise.exitCode, 0) << raise.out << raise.err;
    EXPECT_NE(raise.out.find("admin: Only Admins can rise other Admins or Moderators."), std::string::npos) << raise.out;
    EXPECT_NE(raise.out.find("admin: players 3, last 3, banned 0, play time 00h:00m"), std::string::npos) << raise.out;

    // This also shows that mia's attempt changed nothing, since bob would count as staff had he
    // become an admin.
    const apptest::ChildResult player = run("bob", {"--admin-diagnose"});
    EXPECT_EQ(player.exitCode, 5) << player.out << player.err;
    EXPECT_NE(player.out.find("sign-in: stopped: not staff"), std::string::npos) << player.out;
    EXPECT_EQ(player.out.find("admin: "), std::string::npos) << player.out;

    // The server is stopped first because its database lies in the directory removed next.
    EXPECT_EQ(server.Stop(), 0);
    fs::remove_all(root);
}

}  // namespace
