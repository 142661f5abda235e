// The runner as a user scripts it: every way a run cannot start or play ends
// with a non-zero exit code and one line on stderr saying why, never with a
// run that "plays" an empty scene and exits 0.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"

namespace fs = std::filesystem;
using apptest::ChildOptions;
using apptest::RunChild;

namespace {

// Gives each test an empty folder of its own for profiles and altered data. The name holds the
// process id and the test name, so tests that run in parallel do not meet in one folder.
class RunnerExitCodes : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vantor-exit-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A former process with the same id may have left a folder behind.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // gtest calls this after a failed ASSERT in the body as well, so the data copies do not pile
    // up.
    void TearDown() override { fs::remove_all(root); }

    // A copy of the shipped data, changed by `edit`.
    std::string DataCopy(const std::string& name, const std::function<void(const fs::path&)>& edit) {
        const fs::path dir = root / name;
        // Creates the folder as it copies. Without an overwrite option an existing file makes the
        // copy throw, so each name can be used once per test.
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "data", dir, fs::copy_options::recursive);
        edit(dir);
        return dir.string();
    }
    // Replaces the whole file. The parent folder must exist, since a stream that cannot open its
    // file drops the text without an error.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    fs::path root;
};

// One failing start: a label for messages, the arguments, and what the runner has to answer.
struct Case {
    const char* what;
    std::vector<std::string> args;
    // In the table below 1 stands for data or a mode that cannot be played, 2 for a command-line
    // mistake, 3 for no display and 4 for a screenshot path that cannot be written.
    int exitCode;
    const char* line;  // the text the last line on stderr holds
};

TEST_F(RunnerExitCodes, EachFailureHasItsCodeAndOneLineSayingWhy) {
    const std::string brokenJson =
        DataCopy("broken", [](const fs::path& d) { Write(d / "maps" / "Depot.json", "{\"version\": 1, \"static\": ["); });
    // Valid JSON of the wrong shape, an array, so it gets past the parser and has to be refused by
    // a later check.
    const std::string emptyList = DataCopy("list", [](const fs::path& d) { Write(d / "maps" / "Depot.json", "[]"); });
    // The data stays complete and readable; only EnableMap is turned off for every scene, so the
    // choice of a map is what fails.
    const std::string noMap = DataCopy("nomap", [](const fs::path& d) {
        nlohmann::json game;
        std::ifstream(d / "GameData.json") >> game;
        for (auto& scene : game["AllScenes"]) scene["EnableMap"] = false;
        Write(d / "GameData.json", game.dump(2));
    });
    fs::create_directories(root / "empty");
    // A regular file, used below where a path needs a folder.
    Write(root / "file", "not a folder");
    const std::string profile = (root / "profile").string();
    // The texts are fragments, chosen to pin the cause. The closing quote in "/no' does not
    // exist", for example, makes sure the message names the parent folder and not shot.png.
    const std::vector<Case> cases = {
        {"a map file that is not JSON", {"--data", brokenJson, "--offline-match"}, 1, "vantor: cannot play: Map file"},
        {"a map file of []", {"--data", emptyList, "--offline-match"}, 1, "vantor: cannot play: Map file"},
        {"a data folder that is not there", {"--data", (root / "nowhere").string()}, 1, "does not exist"},
        {"a data folder without the game data", {"--data", (root / "empty").string()}, 1, "holds no GameData.json"},
        {"no map for the offline match", {"--data", noMap, "--offline-match"}, 1,
         "vantor: no offline match: no enabled map allows the mode TDM"},
        {"a mode offline play does not offer", {"--offline-match", "--mode", "SND"}, 1,
         "the mode SND is not offered offline; offline play offers TDM, FFA, CTF, GR"},
        {"an unknown mode", {"--offline-match", "--mode", "Capture"}, 2,
         "unknown mode 'Capture'; the modes are TDM, FFA, CTF, SND, CP, GR"},
        {"a screenshot into a missing folder", {"--screenshot", (root / "no" / "shot.png").string()}, 4,
         "/no' does not exist"},
        {"a screenshot into a file's folder", {"--screenshot", (root / "file" / "shot.png").string()}, 4,
         "/file' is not a folder"},
        {"a screenshot that is a folder", {"--screenshot", root.string()}, 4, "it is a folder"},
        {"a window without a display", {"--window"}, 3, "vantor: cannot draw: no display to open a window on"},
        {"an unknown log level", {"--log-level", "loud"}, 2, "--log-level needs error, warning, info or debug"},
        {"an unknown option", {"--fly"}, 2, "unknown option '--fly' (see"},
        {"an IPv6 server without its bracket", {"--server", "[::1:7350"}, 2, "--server needs HOST:PORT"},
    };
    ChildOptions options;
    // Without these variables the --window case finds no display on a developer's desktop either.
    // SDL_VIDEODRIVER goes too, as it could select a driver that needs none.
    options.env = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The time cap ends a run that starts against expectation, so the test fails instead of
        // hanging.
        args.insert(args.end(), {"--seconds", "30", "--profile", profile});
        const apptest::ChildResult run = RunChild(VANTOR_RUNNER_PATH, args, options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.err;
        const auto lines = run.errLines();
        // Has to be an ASSERT, because back() on an empty vector is undefined behaviour.
        ASSERT_FALSE(lines.empty()) << c.what;
        // Only the last line is compared, since warnings may be printed before the reason.
        EXPECT_NE(lines.back().find(c.line), std::string::npos) << c.what << ": " << lines.back();
        EXPECT_EQ(run.out.find("Round Finish"), std::string::npos) << c.what << ": no match was played";
    }
}

// Command-line mistakes are the only line on stderr; nothing starts.
TEST_F(RunnerExitCodes, ACommandLineMistakeIsTheOnlyLine) {
    // In turn: a mode without --offline-match, a mode in lower case, a size out of range, and an
    // option without its value. The last one also shows that --quiet does not swallow the error.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--mode", "TDM"}, {"--offline-match", "--mode", "tdm"}, {"--size", "99999x10"}, {"--quiet", "--log-level"}}) {
        // No time cap or profile is passed, as the run is expected to end while reading its
        // arguments.
        const apptest::ChildResult run = RunChild(VANTOR_RUNNER_PATH, args);
        EXPECT_EQ(run.exitCode, 2) << args.front();
        EXPECT_EQ(run.errLines().size(), 1u) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// Help and version answer on stdout and exit 0; --help names every mode and the exit codes.
TEST_F(RunnerExitCodes, HelpAndVersionExitZero) {
    const apptest::ChildResult help = RunChild(VANTOR_RUNNER_PATH, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The mode list has to appear whole and in this order; the unknown-mode case above looks for
    // its first six names only.
    for (const char* text : {"--desktop", "--log-level L", "--quiet", "--version",
                             "TDM, FFA, CTF, SND, CP, GR, BR, ELIM, DM, KC, TG, Tutorial, ZM", "Exit codes: 0 played"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    const apptest::ChildResult version = RunChild(VANTOR_RUNNER_PATH, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so nothing else may reach stdout. VANTOR_VERSION has to be a string literal
    // to be joined with its neighbours.
    EXPECT_EQ(version.out, "vantor " VANTOR_VERSION "\n");
    const apptest::ChildResult bundleHelp = RunChild(VANTOR_BUNDLE_PATH, {"--help"});
    EXPECT_EQ(bundleHelp.exitCode, 0) << bundleHelp.err;
    EXPECT_NE(bundleHelp.out.find("Usage: vantor-bundle"), std::string::npos);
    const apptest::ChildResult bundleVersion = RunChild(VANTOR_BUNDLE_PATH, {"--version"});
    EXPECT_EQ(bundleVersion.out, "vantor-bundle " VANTOR_VERSION "\n");
}

// Warnings and errors go to stderr, the rest to stdout; --quiet keeps only errors,
// --log-level debug adds the runner's scene lines. A plain start warns that the
// attribution key is not configured.
TEST_F(RunnerExitCodes, TheLogLevelChoosesTheLinesAndWarningsGoToStderr) {
    const std::string profile = (root / "profile").string();
    // The extra arguments come last, after a fixed run of 3 seconds.
    const auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--seconds", "3", "--profile", profile};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunChild(VANTOR_RUNNER_PATH, args);
    };
    const char* warning = "Warning: The attribution SDK key is not configured.";
    const apptest::ChildResult info = run({});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // 3 seconds at 60 frames each make 180.
    EXPECT_NE(info.out.find("vantor: 180 frames"), std::string::npos) << info.out;
    EXPECT_NE(info.err.find(warning), std::string::npos) << info.err;
    EXPECT_EQ(info.out.find("Warning:"), std::string::npos) << "warnings are not on stdout";
    // The scene lines belong to the debug level, so the default level must not show them.
    EXPECT_EQ(info.out.find("vantor: scene '"), std::string::npos);

    const apptest::ChildResult debug = run({"--log-level", "debug"});
    EXPECT_NE(debug.out.find("vantor: scene 'Login' active at frame"), std::string::npos) << debug.out;

    const apptest::ChildResult errors = run({"--log-level", "warning"});
    // At this level nothing that goes to stdout is left, while the warning still reaches stderr.
    EXPECT_TRUE(errors.out.empty()) << errors.out;
    EXPECT_NE(errors.err.find(warning), std::string::npos);

    const apptest::ChildResult quiet = run({"--quiet"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_TRUE(quiet.out.empty()) << quiet.out;
    // The key warning is below the error level, so a successful quiet run prints nothing at all.
    EXPECT_TRUE(quiet.err.empty()) << quiet.err;
}

}  // namespace
