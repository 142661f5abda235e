// The sweep's turns over a host's peer slots: every slot in turn, evenly,
// never a longer run than allowed, whatever the window and the clock do.

#include "platform/netenet/PeerSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using engine::net::PeerSweep;

namespace {

struct Visits {
    std::vector<int> perSlot;
    std::size_t longestTurn = 0;
    bool outOfWindow = false;
};

// Turns every `step` seconds from `from` to `to` over a window of `window` slots.
void Sweep(PeerSweep& sweep, Visits& v, std::size_t window, double from, double to, double step) {
    if (v.perSlot.size() < window) v.perSlot.resize(window, 0);
    for (double t = from; t < to - 1e-9; t += step) {
        const PeerSweep::Turn turn = sweep.Next(t, window);
        v.longestTurn = std::max(v.longestTurn, turn.count);
        if (turn.from + turn.count > window) v.outOfWindow = true;
        for (std::size_t s = turn.from; s < std::min(window, turn.from + turn.count); ++s) ++v.perSlot[s];
    }
}

TEST(PeerSweep, VisitsEverySlotInTurnEvenlyAndInShortRuns) {
    struct Case {
        std::size_t window, longest;
        double round, step;
    };
    // Small and large windows, turns often (short runs) or seldom (runs
    // capped), a round shorter than a step.
    for (const Case& c : {Case{64, 128, 0.1, 0.001}, Case{4008, 128, 0.1, 0.0003}, Case{4008, 128, 0.1, 0.002},
                          Case{3, 128, 0.1, 0.01}, Case{1000, 16, 0.1, 0.001}, Case{500, 128, 0.001, 0.002}}) {
        PeerSweep sweep(c.round, c.longest);
        Visits v;
        Sweep(sweep, v, c.window, 0, 1.0, c.step);
        const auto [least, most] = std::minmax_element(v.perSlot.begin(), v.perSlot.end());
        EXPECT_LE(*most - *least, 1) << c.window << " slots, step " << c.step << ": every slot in turn";
        EXPECT_GE(*least, 1) << c.window << " slots, step " << c.step;
        EXPECT_LE(v.longestTurn, c.longest) << c.window << " slots, step " << c.step;
        EXPECT_FALSE(v.outOfWindow);
        // As many visits as the clock asked for, unless the runs are capped.
        const double asked = std::min(1.0 / c.round * c.window, c.longest / c.step);
        int total = 0;
        for (int n : v.perSlot) total += n;
        EXPECT_GE(total, asked * 0.9 - static_cast<double>(c.window)) << c.window << " slots, step " << c.step;
        EXPECT_LE(total, asked * 1.1 + 1) << c.window << " slots, step " << c.step;
    }
}

TEST(PeerSweep, FollowsAWindowThatGrowsOrShrinksAndOwesAtMostARoundAfterAPause) {
    // Shrinks below the cursor: the next turns stay inside the new window and
    // still reach all of it.
    {
        PeerSweep sweep(0.1, 128);
        Visits v;
        Sweep(sweep, v, 1000, 0, 0.07, 0.001);
        Visits after;
        Sweep(sweep, after, 100, 0.07, 0.27, 0.001);
        EXPECT_FALSE(after.outOfWindow);
        EXPECT_EQ(after.perSlot.size(), 100u);
        EXPECT_GE(*std::min_element(after.perSlot.begin(), after.perSlot.end()), 1);
    }
    // Grows: the new slots come in the next round.
    {
        PeerSweep sweep(0.1, 128);
        Visits v;
        Sweep(sweep, v, 64, 0, 0.05, 0.001);
        Visits after;
        Sweep(sweep, after, 2048, 0.05, 0.25, 0.001);
        EXPECT_GE(*std::min_element(after.perSlot.begin(), after.perSlot.end()), 1);
    }
    // Ten rounds without a turn: the turns at once then take one round's
    // slots at most, each run no longer than allowed.
    {
        PeerSweep sweep(0.1, 128);
        EXPECT_EQ(sweep.Next(0, 4008).count, 0u);
        std::size_t taken = 0;
        for (int i = 0; i < 100; ++i) {
            const PeerSweep::Turn turn = sweep.Next(1.0, 4008);
            EXPECT_LE(turn.count, 128u);
            taken += turn.count;
        }
        EXPECT_EQ(taken, 4008u);
    }
    // An empty window and a clock that goes back take nothing.
    {
        PeerSweep sweep(0.1, 128);
        sweep.Next(0, 64);
        EXPECT_EQ(sweep.Next(1.0, 0).count, 0u);
        sweep.Next(2.0, 64);
        EXPECT_EQ(sweep.Next(1.0, 64).count, 0u);
    }
}

}  // namespace
