// The runner's command line: what each new option sets, and the IPv6 form of --server.

#include <gtest/gtest.h>

#include "RunnerOptions.h"

using vantor::ParseOptions;

TEST(RunnerOptions, ReadsTheDesktopLogAndServerOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // the start of the error, empty when understood
    };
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
        {{"--training", "--autoplay"}, ""},
        {{"--training", "--offline-match"}, "--training starts in the lobby"},
        {{"--training", "--scene", "Depot"}, "--training starts in the lobby"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseOptions(c.args);
        if (c.error.empty()) {
            EXPECT_EQ(parsed.error, "") << c.args.front();
        } else {
            EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
        }
    }
    EXPECT_TRUE(ParseOptions({"--desktop"}).options.desktop);
    EXPECT_FALSE(ParseOptions({}).options.desktop) << "the phone build is the default";
    EXPECT_EQ(ParseOptions({"--log-level", "warning", "--quiet"}).options.logLevel, "error") << "the last one holds";
    EXPECT_EQ(ParseOptions({}).options.logLevel, "info");
    EXPECT_EQ(ParseOptions({"--server", "[::1]:7350"}).options.server, "[::1]:7350");
    EXPECT_TRUE(ParseOptions({"--size", "800x600"}).options.sizeGiven);
    const auto pilot = ParseOptions({"--offline-match", "--autoplay"}).options;
    EXPECT_TRUE(pilot.autoplay && pilot.desktop) << "the pilot plays with the desktop controls";
    EXPECT_FALSE(ParseOptions({}).options.sizeGiven);
    const auto training = ParseOptions({"--training"}).options;
    EXPECT_TRUE(training.training);
    EXPECT_EQ(training.seconds.value_or(0), vantor::kTrainingSecondsCap) << "a training run ends at its cap at the latest";
    EXPECT_EQ(ParseOptions({"--training", "--seconds", "30"}).options.seconds.value_or(0), 30);
}
