// The runner's command line: what each new option sets, and the IPv6 form of --server.

#include <gtest/gtest.h>

#include "RunnerOptions.h"

using vantor::ParseOptions;

// Passes argument lists straight to ParseOptions, without starting a process, and looks at the two
// halves of its result: the error text and the filled-in options. In both tests a table first
// settles which combinations are accepted or refused, and single expectations after it check the
// values that accepted ones store, including defaults nobody typed. A new option usually needs a
// row for each side of its rule and, if it stores something, an expectation below the table.
TEST(RunnerOptions, ReadsTheDesktopLogAndServerOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // the start of the error, empty when understood
    };
    // Rows mostly come in pairs, a valid form beside its nearest refused one. For example, an IPv6
    // host needs brackets: "[::1]" passes even without a port, while "::1:7350" is refused because
    // its last colon could belong to the address as well as to the port.
    const Case cases[] = {
        {{"--desktop", "--window"}, ""},
        {{"--log-level", "debug"}, ""},
        {{"--log-level", "warning", "--quiet"}, ""},
        {{"--server", "[::1]:7350"}, ""},
        {{"--server", "[::1]"}, ""},
        {{"--server", "::1:7350"}, "--server needs HOST:PORT"},
        {{"--offline-match", "--mode", "FFA"}, ""},
        {{"--offline-match", "--mode", "Deathmatch"}, "unknown mode 'Deathmatch'; the modes are TDM, FFA,"},
        {{"--log-level", "verbose"}, "--log-level needs error, warning, info or debug"},
        {{"--offline-match", "--mode", "ZM", "--autoplay"}, ""},
        {{"--autoplay"}, "--autoplay goes with --offline-match"},
        {{"--register", "carol:pw.txt:carol@example.com"}, ""},
        {{"--register", "carol"}, "--register needs NAME:PASSWORD-FILE[:EMAIL]"},
        {{"--register", "carol:pw.txt", "--sign-in", "guest"}, "--register signs in by itself"},
        {{"--sign-in", "discord", "--nick", "Falcon"}, ""},
        {{"--sign-in", "twitter"}, "--sign-in needs guest, google, discord or NAME:PASSWORD-FILE"},
        {{"--nick", "Falcon"}, "--nick goes with --sign-in google|discord"},
        {{"--sign-in", "dave:pw", "--profile-rename", "Davy"}, ""},
        {{"--sign-in", "dave:pw", "--profile-password", "new.pw"}, ""},
        {{"--profile-rename", "Davy"}, "--profile-rename and --profile-password go with --sign-in NAME:PASSWORD-FILE"},
        {{"--sign-in", "guest", "--profile-rename", "Davy"}, "--profile-rename and --profile-password go with"},
        {{"--sign-in", "dave:pw", "--profile-rename", "Davy", "--profile-password", "new.pw"}, "--profile-rename and --profile-password change one thing"},
        {{"--sign-in", "dave:pw", "--profile-rename", ""}, "--profile-rename needs a nickname"},
        {{"--register", "dave:pw:dave@example.test", "--mailbox", "outbox.jsonl"}, ""},
        {{"--register", "dave:pw", "--mailbox", "outbox.jsonl"}, "--mailbox goes with --register NAME:PASSWORD-FILE:EMAIL"},
        {{"--sign-in", "dave:pw", "--mailbox", "outbox.jsonl"}, "--mailbox goes with --register"},
        {{"--training", "--autoplay"}, ""},
        {{"--training", "--offline-match"}, "--training starts in the lobby"},
        {{"--training", "--scene", "Depot"}, "--training starts in the lobby"},
        {{"--sign-in", "guest", "--matchmaking", "TDM", "--autoplay"}, ""},
        {{"--sign-in", "guest", "--matchmaking", "random"}, ""},
        {{"--sign-in", "guest", "--matchmaking", "Deathmatch"}, "--matchmaking needs a mode's member name"},
        {{"--matchmaking", "TDM"}, "--create-room, --join-room, --quick-match and --matchmaking go with --sign-in"},
        {{"--sign-in", "guest", "--matchmaking", "FFA", "--offline-match"}, "an online match"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseOptions(c.args);
        if (c.error.empty()) {
            // Naming the first argument is possible because each row has at least one; an empty
            // list here would make front() undefined.
            EXPECT_EQ(parsed.error, "") << c.args.front();
        } else {
            // rfind with position 0 can match only at the very start, so this is a prefix test: 0
            // means the error begins with the expected text, npos means it does not. A row can
            // therefore stop early, as "an online match" does, and stay valid when the rest of the
            // message changes.
            EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
        }
    }
    EXPECT_TRUE(ParseOptions({"--desktop"}).options.desktop);
    EXPECT_FALSE(ParseOptions({}).options.desktop) << "the phone build is the default";
    // --quiet writes the same field as --log-level, so coming second it replaces "warning" with
    // "error".
    EXPECT_EQ(ParseOptions({"--log-level", "warning", "--quiet"}).options.logLevel, "error") << "the last one holds";
    EXPECT_EQ(ParseOptions({}).options.logLevel, "info");
    EXPECT_EQ(ParseOptions({"--server", "[::1]:7350"}).options.server, "[::1]:7350");
    // sizeGiven records that a size was asked for, which the width and height alone could not tell
    // from the default; the check without arguments below covers the other side.
    EXPECT_TRUE(ParseOptions({"--size", "800x600"}).options.sizeGiven);
    const auto pilot = ParseOptions({"--offline-match", "--autoplay"}).options;
    // --desktop is not among the arguments: --autoplay has to switch it on by itself.
    EXPECT_TRUE(pilot.autoplay && pilot.desktop) << "the pilot plays with the desktop controls";
    EXPECT_FALSE(ParseOptions({}).options.sizeGiven);
    EXPECT_EQ(ParseOptions({"--sign-in", "google", "--nick", "Kestrel"}).options.nick, "Kestrel");
    // seconds is an optional, so this asks only whether a limit was set, not how long it is.
    EXPECT_TRUE(ParseOptions({"--register", "carol:pw.txt"}).options.seconds) << "a registration has its time cap";
    const auto training = ParseOptions({"--training"}).options;
    EXPECT_TRUE(training.training);
    // value_or(0) turns a missing limit into 0, so the comparison fails with a readable number
    // instead of reading an empty optional.
    EXPECT_EQ(training.seconds.value_or(0), vantor::kTrainingSecondsCap) << "a training run ends at its cap at the latest";
    // An explicit --seconds wins over the cap that --training would otherwise fill in.
    EXPECT_EQ(ParseOptions({"--training", "--seconds", "30"}).options.seconds.value_or(0), 30);
    const auto matchmaking = ParseOptions({"--sign-in", "guest", "--matchmaking", "random"}).options;
    EXPECT_EQ(matchmaking.matchmaking, "random");
    EXPECT_EQ(matchmaking.seconds.value_or(0), vantor::kDriveSecondsCap) << "an online match plays to its end";
}

TEST(RunnerOptions, StaffOptionsFollowAnAccountSignIn) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // the start of the error, empty when understood
    };
    // Two rules meet here. All staff options need a sign-in with a name and password file, so
    // guest is refused; and --admin-ban also needs --admin-search to say whom it concerns, while
    // --admin-stats and --purchase-record stand alone. Values are checked too: a blank reason
    // counts as none, and a coin change of 0 is refused though -5 is fine.
    const Case cases[] = {
        {{"--sign-in", "ada:pw", "--admin-search", "bob", "--admin-ban", "cheating", "--admin-coins", "-5"}, ""},
        {{"--sign-in", "ada:pw", "--admin-stats", "--admin-diagnose"}, ""},
        {{"--sign-in", "ada:pw", "--purchase-record", "tx-1:4.99:500"}, ""},
        {{"--admin-stats"}, "--admin-* and --purchase-record go with --sign-in NAME:PASSWORD-FILE"},
        {{"--sign-in", "guest", "--admin-stats"}, "--admin-* and --purchase-record go with --sign-in NAME"},
        {{"--sign-in", "ada:pw", "--admin-ban", "cheating"}, "--admin-ban, --admin-restore"},
        {{"--sign-in", "ada:pw", "--admin-search", "bob", "--admin-ban", " "}, "--admin-ban needs a reason"},
        {{"--sign-in", "ada:pw", "--admin-search", "bob", "--admin-coins", "0"}, "--admin-coins needs a whole number"},
        {{"--sign-in", "ada:pw", "--admin-search", "bob", "--admin-coins", "x"}, "--admin-coins needs a whole number"},
        {{"--sign-in", "ada:pw", "--purchase-record", "tx-1:abc:5"}, "--purchase-record needs TX:USD:COINS"},
        {{"--sign-in", "ada:pw", "--purchase-record", "tx-1:5"}, "--purchase-record needs TX:USD:COINS"},
        {{"--sign-in", "ada:pw", "--admin-search"}, "--admin-search needs a value"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseOptions(c.args);
        if (c.error.empty()) {
            // The last argument is printed here, since the rows share --sign-in as their usual
            // first one and it would not tell them apart.
            EXPECT_EQ(parsed.error, "") << c.args.back();
        } else {
            EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
        }
    }
    // The copy matters: the parse result is a temporary that is gone after this statement, so a
    // reference obtained through a function call would dangle.
    const auto staff = ParseOptions({"--sign-in", "ada:pw", "--admin-search", "bob", "--admin-coins", "-5"}).options.staff;
    EXPECT_EQ(staff.search, "bob");
    // "-5" starts with a dash like an option, yet must be taken as the value of --admin-coins with
    // its sign kept.
    EXPECT_EQ(staff.coins, -5);
    const auto record = ParseOptions({"--sign-in", "ada:pw", "--purchase-record", "tx-1:4.99:500"}).options.staff;
    // The argument splits at its colons: "tx-1:4.99:500" gives the transaction "tx-1", 4.99
    // dollars and 500 coins.
    EXPECT_EQ(record.purchaseTransaction, "tx-1");
    // 4.99 has no exact binary form, so the comparison allows the last few bits to differ.
    EXPECT_DOUBLE_EQ(record.purchaseUsd, 4.99);
    EXPECT_EQ(record.purchaseCoins, 500);
}
