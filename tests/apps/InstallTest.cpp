// The installed tree: `cmake --install` into a fresh prefix gives the programs,
// the data and the font, and the installed runner plays an offline match from
// the data beside it, with nothing in its environment pointing at the build.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ChildProcess.h"

namespace fs = std::filesystem;

TEST(InstalledTree, TheInstalledRunnerPlaysFromTheInstalledData) {
    const fs::path prefix = fs::temp_directory_path() / ("vantor-install-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    const apptest::ChildResult install =
        apptest::RunChild(VANTOR_CMAKE_COMMAND, {"--install", VANTOR_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    for (const char* file : {"bin/vantor", "bin/vantor-roomd", "bin/vantor-bundle", "share/vantor/data/GameData.json",
                             "share/vantor/data/maps/Depot.json", "share/vantor/data/MiniMapData.json"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    if (fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/vantor/fonts/DejaVuSans.ttf"));
    }

    apptest::ChildOptions options;
    options.env = {{"VANTOR_DATA_DIR", std::nullopt}, {"VANTOR_FONT", std::nullopt}, {"VANTOR_FONT_BOLD", std::nullopt}};
    const apptest::ChildResult run = apptest::RunChild(
        (prefix / "bin/vantor").string(),
        {"--offline-match", "--match-time", "20", "--seconds", "300", "--profile", (prefix / "profile").string()}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("data '" + (prefix / "share/vantor/data").string() + "'"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Map Depot: "), std::string::npos);
    EXPECT_NE(run.out.find("Match over: "), std::string::npos);
    EXPECT_EQ(run.err.find("could not be read"), std::string::npos) << "the installed font is found: " << run.err;
    fs::remove_all(prefix);
}
