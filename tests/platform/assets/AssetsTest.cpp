/*
 * Writes small JSON files into a temp data folder and loads them as MatchTuning through Assets. A
 * load starts from the struct's defaults and overlays what the file holds, so missing, malformed
 * or refused input still gives a usable object plus a log entry. Loaded assets are kept by name
 * and shared, which is why a test that needs a fresh read uses a new name. The fixture's engine
 * must exist before SetUp names the data folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <type_traits>

#include "platform/assets/AssetService.h"

using namespace engine;

namespace {

// The member initialisers are the defaults, and VANTOR_FIELDS lists the fields a file can fill.
// The nested struct needs its own list.
struct MatchTuning {
    struct Limits {
        int maxPing = 300;
        VANTOR_FIELDS(Limits, maxPing)
    };
    std::string GameVersion = "1.0.0";
    int MaxPlayers = 10;
    float RespawnTime = 5.0f;
    bool FriendlyFire = false;
    std::vector<std::string> Maps = {"forest"};
    Limits limits;
    VANTOR_FIELDS(MatchTuning, GameVersion, MaxPlayers, RespawnTime, FriendlyFire, Maps, limits)
};

// Checked at compile time; decltype does not evaluate the call, so nothing is loaded.
static_assert(std::is_same_v<decltype(Assets::Load<MatchTuning>("x")), std::shared_ptr<const MatchTuning>>,
              "assets are read-only at run time");

// Compares with a freshly built object, so a changed default needs no edit here. A new field does
// need a line of its own to be covered.
void ExpectDefaults(const MatchTuning& t) {
    const MatchTuning d;
    EXPECT_EQ(t.GameVersion, d.GameVersion);
    EXPECT_EQ(t.MaxPlayers, d.MaxPlayers);
    EXPECT_EQ(t.RespawnTime, d.RespawnTime);
    EXPECT_EQ(t.FriendlyFire, d.FriendlyFire);
    EXPECT_EQ(t.Maps, d.Maps);
    EXPECT_EQ(t.limits.maxPing, d.limits.maxPing);
}

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vantor-assets-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        Assets::SetDataDirectory(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps bytes and line ends as written, which the line and column checks rely on.
    // A name with a subfolder works only if that folder exists.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / (name + ".json"), std::ios::binary) << text;
    }

    Engine client{EngineOptions{1, "", false}};
    std::filesystem::path dir;
};

TEST_F(AssetsTest, FileFieldsAreReadAndMissingFieldsKeepTheirDefaults) {
    // Mixes present fields, absent ones, an empty nested object and an unknown key; none of these
    // is worth a log entry.
    Write("Ad Data", R"({"GameVersion": "2.3.1", "MaxPlayers": 16, "limits": {}, "unknown": [1, 2]})");
    LogCapture log;
    auto tuning = Assets::Load<MatchTuning>("Ad Data");
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->GameVersion, "2.3.1");
    EXPECT_EQ(tuning->MaxPlayers, 16);
    EXPECT_EQ(tuning->RespawnTime, 5.0f);
    EXPECT_EQ(tuning->Maps, std::vector<std::string>{"forest"});
    EXPECT_EQ(tuning->limits.maxPing, 300);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(Assets::PathOf("Ad Data"), dir / "Ad Data.json");
}

TEST_F(AssetsTest, MissingFileGivesTheDefaultsAndAWarning) {
    LogCapture log;
    auto tuning = Assets::Load<MatchTuning>("GameData");
    ASSERT_TRUE(tuning);
    ExpectDefaults(*tuning);
    ASSERT_EQ(log.Warnings(), 1);
    EXPECT_EQ(log.Errors(), 0);
    // The warning has to name the full path, so a reader of the log knows where the file was
    // expected.
    EXPECT_TRUE(log.Contains((dir / "GameData.json").string()));
    EXPECT_FALSE(Assets::Exists("GameData"));
}

TEST_F(AssetsTest, MalformedFileGivesTheDefaultsAndAnErrorNamingFileAndPosition) {
    struct Case {
        const char* what;
        std::string text;
        const char* position;
    };
    const std::vector<Case> cases = {
        {"trailing comma", "{\n  \"MaxPlayers\": 12,\n}\n", "line 3, column 1"},
        {"cut short", "{\"GameVersion\": \"2.", "line 1, column 20"},
        {"not JSON", "MaxPlayers=12", "line 1, column 1"},
        {"an array", "[1, 2, 3]", "holds array, not an object"},
        {"bad bytes", std::string("{\"GameVersion\": \"\xff\xfe\"}"), "line 1, column 18"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name that was loaded once keeps its asset, so each case needs a new one to have its
        // file read.
        const std::string name = "Broken " + std::to_string(n++);
        Write(name, c.text);
        LogCapture log;
        auto tuning = Assets::Load<MatchTuning>(name);
        ASSERT_TRUE(tuning);
        ExpectDefaults(*tuning);
        // Stops the test here if there is no entry, because front() on an empty list is undefined.
        ASSERT_EQ(log.Errors(), 1);
        const std::string& line = log.entries().front().message;
        EXPECT_NE(line.find((dir / (name + ".json")).string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.position), std::string::npos) << line;
    }
}

TEST_F(AssetsTest, ValuesOfTheWrongKindKeepTheirDefaultsWithAWarningEach) {
    // Four odd values but three warnings: "2.5" converts to a float, while "many", the array and
    // 1e99, which is too large for an int, are each rejected.
    Write("GameData", R"({"MaxPlayers": "many", "RespawnTime": "2.5", "FriendlyFire": [], "limits": {"maxPing": 1e99}})");
    LogCapture log;
    auto tuning = Assets::Load<MatchTuning>("GameData");
    EXPECT_EQ(tuning->MaxPlayers, 10);
    EXPECT_EQ(tuning->RespawnTime, 2.5f) << "numbers written as text are read";
    EXPECT_FALSE(tuning->FriendlyFire);
    EXPECT_EQ(tuning->limits.maxPing, 300);
    EXPECT_EQ(log.Warnings(), 3);
    // A nested field is reported by its dotted path.
    EXPECT_TRUE(log.Contains("limits.maxPing"));
}

TEST_F(AssetsTest, LoadingAgainGivesTheSameSharedAsset) {
    Write("GameData", R"({"MaxPlayers": 4})");
    auto first = Assets::Load<MatchTuning>("GameData");
    // The file changes between the loads, but the second load must not read it: the value stays 4.
    Write("GameData", R"({"MaxPlayers": 5})");
    auto second = Assets::Load<MatchTuning>("GameData");
    // Compares the pointers, not the contents.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->MaxPlayers, 4);
}

TEST_F(AssetsTest, AsyncLoadIsDoneOnTheNextFrame) {
    Write("GameData", R"({"MaxPlayers": 6})");
    auto op = Assets::LoadAsync<MatchTuning>("GameData");
    // The file is already there, yet the result is held back until a frame has run.
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(op->asset());
    client.Tick(0.02f);
    ASSERT_TRUE(op->isDone());
    ASSERT_TRUE(op->asset());
    EXPECT_EQ(op->asset()->MaxPlayers, 6);
    // The asynchronous load shares its result with the plain one, so both give the same pointer.
    EXPECT_EQ(op->asset(), Assets::Load<MatchTuning>("GameData"));
}

TEST_F(AssetsTest, NamesThatLeaveTheDataFolderAreRefused) {
    // "a/../../b" enters a folder, leaves it and then climbs one level above the data folder, so
    // looking at the start of a name is not enough.
    for (const char* bad : {"../GameData", "/etc/passwd", "a/../../b", "back\\slash", ""}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        // A refused name still yields an object, so the result can be dereferenced without a
        // check.
        ExpectDefaults(*Assets::Load<MatchTuning>(bad));
        EXPECT_EQ(log.Errors(), 1);
        EXPECT_TRUE(Assets::PathOf(bad).empty());
    }
    // Subfolders with forward slashes are allowed; only leaving the data folder is not.
    std::filesystem::create_directories(dir / "maps");
    Write("maps/forest", R"({"MaxPlayers": 8})");
    EXPECT_EQ(Assets::Load<MatchTuning>("maps/forest")->MaxPlayers, 8);
}

TEST_F(AssetsTest, DataFolderComesFromTheSettingThenTheEnvironmentThenTheBuild) {
    const char* before = std::getenv(AssetService::kDataDirVariable);
    // Copied before setenv can invalidate the pointer.
    const std::string saved = before ? before : "";
    EXPECT_EQ(Assets::dataDirectory(), dir.string());

    ::setenv(AssetService::kDataDirVariable, "/somewhere/data", 1);
    Assets::SetDataDirectory("");
    EXPECT_EQ(Assets::dataDirectory(), "/somewhere/data");

    ::unsetenv(AssetService::kDataDirVariable);
    const std::filesystem::path fallback = Assets::dataDirectory();
    // Only the last part is compared, since the rest of the path depends on where the build lives.
    EXPECT_EQ(fallback.filename(), "data");
    EXPECT_TRUE(std::filesystem::is_directory(fallback)) << fallback;

    // If the variable was not set before, the unsetenv above has already restored that state.
    if (before) ::setenv(AssetService::kDataDirVariable, saved.c_str(), 1);
}

}  // namespace
