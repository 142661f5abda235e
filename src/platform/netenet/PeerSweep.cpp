/*
 * Turns elapsed time into a fractional debt of slots and pays it off in contiguous runs that
 * resume at the cursor.
 */
#include "platform/netenet/PeerSweep.h"

#include <algorithm>

namespace engine::net {

PeerSweep::Turn PeerSweep::Next(double now, std::size_t window) {
    if (!started_) {
        started_ = true;
        last_ = now;
    }
    if (window == 0 || longest_ == 0) {
        last_ = now;
        owed_ = 0;
        return {};
    }
    const double passed = std::max(0.0, now - last_);
    last_ = now;
    const double perRound = static_cast<double>(window);
    // With round_ 2, window 100 and 0.25 s passed, 12.5 slots fall due: at most 12 go out now and
    // the rest stays owed.
    owed_ = std::min(perRound, owed_ + (round_ > 0 ? passed / round_ * perRound : perRound));
    if (cursor_ >= window) cursor_ = 0;
    const auto whole = static_cast<std::size_t>(owed_);
    const std::size_t count = std::min({whole, longest_, window - cursor_});
    Turn turn{cursor_, count};
    owed_ -= static_cast<double>(count);
    cursor_ += count;
    if (cursor_ >= window) cursor_ = 0;
    return turn;
}

}  // namespace engine::net
