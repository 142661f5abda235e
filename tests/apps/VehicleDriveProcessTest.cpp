// The runner's scripted drives as a user starts them: `--drive car` ends with
// the drive's top speed, gear and the car's health, and `--drive car --crash`
// ends by itself in the outer wall, logging the impact's damage once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "ChildProcess.h"

namespace fs = std::filesystem;

namespace {

fs::path Profile(const char* name) {
    const fs::path dir = fs::temp_directory_path() / ("vantor-drive-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(VehicleDriveProcess, ACrashEndsTheRunInTheOuterWallWithOneImpactAndTheDrivesFigures) {
    const fs::path profile = Profile("crash");
    const apptest::ChildResult run =
        apptest::RunChild(VANTOR_RUNNER_PATH, {"--drive", "car", "--crash", "--profile", profile.string()});
    fs::remove_all(profile);
    const std::string all = run.out + run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(Count(all, "Vehicle: entered"), 1) << all;
    EXPECT_EQ(Count(all, " hit Wall "), 1) << "one impact with an outer wall\n" << all;
    std::smatch crash;
    ASSERT_TRUE(std::regex_search(all, crash, std::regex(R"(Vehicle: crashed at ([0-9.]+) km/h, impact damage ([0-9]+) \(health ([0-9.]+)\))")))
        << all;
    EXPECT_GT(std::stof(crash[1].str()), 40.0f) << "at full throttle";
    const int damage = std::stoi(crash[2].str());
    EXPECT_GT(damage, 0);
    // One report of `damage`: at most 5 health per 100 damage, at least 1.
    EXPECT_NEAR(std::stof(crash[3].str()), 100.0f - std::max(damage / 100.0f * 5.0f, 1.0f), 0.05f);
    EXPECT_TRUE(std::regex_search(all, std::regex(R"(Vehicle: top speed [0-9.]+ km/h, gear [1-4], health [0-9.]+)"))) << all;
    EXPECT_EQ(all.find("Exception in"), std::string::npos) << all;
}

TEST(VehicleDriveProcess, OptionMistakesOfTheCrashAreRefused) {
    const apptest::ChildResult run = apptest::RunChild(VANTOR_RUNNER_PATH, {"--crash"});
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_FALSE(run.errLines().empty());
    EXPECT_NE(run.errLines().back().find("--crash needs --drive car"), std::string::npos) << run.err;
}
