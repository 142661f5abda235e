#pragma once
// Turns over a window of peer slots: each turn takes the run of slots after
// the last one, so that every slot of the window is visited once a round,
// spread over the turns of that round instead of all at once. A turn is due
// by the time passed since the last one (a share of the round's slots), never
// longer than a set run, and a long pause owes at most one round.

#include <cstddef>

namespace engine::net {

class PeerSweep {
public:
    struct Turn {
        std::size_t from = 0, count = 0;  // slots [from, from + count); none when count is 0
    };

    PeerSweep(double roundSeconds, std::size_t longestTurn) : round_(roundSeconds), longest_(longestTurn) {}

    // The slots due at `now` in a window of `window` slots. The window may
    // have grown or shrunk since the last turn; a cursor past its end starts
    // the round again.
    Turn Next(double now, std::size_t window);

private:
    double round_;
    std::size_t longest_;
    std::size_t cursor_ = 0;
    double last_ = 0;
    double owed_ = 0;
    bool started_ = false;
};

}  // namespace engine::net
