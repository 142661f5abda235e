// The option look-ups of a mode's settings.

#include <gtest/gtest.h>

#include "foundation/config/GameModeSettings.h"

using Vantor::GameModeSettings;
using Vantor::RoundStyle;
using Allowed = GameModeSettings::RoundModeAllowedOptions;

// Checks that option look-ups stay within their lists, with out-of-range goals reading the last
// entry and an emptied goal list giving 0, and that round restrictions yield the right forced
// mode.
TEST(GameModeSettingsTest, DefaultListsAndEmptyGoals) {
    GameModeSettings mode;
    EXPECT_EQ(mode.GetAverageTime(), 1200);
    EXPECT_EQ(mode.GetAverageGoal(), 150);
    EXPECT_EQ(mode.GetGoalValue(9), 200);
    EXPECT_EQ(mode.GetGoalValue(1), 100);
    EXPECT_EQ(mode.GetGoalValue(-1), 200) << "a negative option reads the last, never before the list";
    mode.timeLimits = {300, 600, 900};
    EXPECT_EQ(mode.GetAverageTime(), 600);
    mode.GameGoalsOptions.clear();
    EXPECT_EQ(mode.GetAverageGoal(), 0);
    EXPECT_EQ(mode.GetGoalValue(0), 0);
}

TEST(GameModeSettingsTest, ForcedRoundModes) {
    const struct {
        Allowed allowed;
        bool forced;
        RoundStyle style;
    } cases[] = {
        {Allowed::AllowBoth, false, RoundStyle::OneMacht},
        {Allowed::RoundModeOnly, true, RoundStyle::Rounds},
        {Allowed::SingleRoundOnly, true, RoundStyle::OneMacht},
        {Allowed::OneRoundOfMultipleRoundsOnly, true, RoundStyle::OneMacht},
    };
    // A fresh settings object per row keeps one restriction from affecting the next. AllowBoth is
    // the one row that forces nothing, and it still reports OneMacht as its style, so callers must
    // ask HasForcedRoundMode to tell it from a forced single round.
    for (const auto& c : cases) {
        GameModeSettings mode;
        mode.RoundModeAllowed = c.allowed;
        EXPECT_EQ(mode.HasForcedRoundMode(), c.forced) << static_cast<int>(c.allowed);
        EXPECT_EQ(mode.GetAllowedRoundMode(), c.style) << static_cast<int>(c.allowed);
    }
}
