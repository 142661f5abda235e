#pragma once
// The server clock seen from a client: from ping round trips, the offset of
// the sample with the shortest round trip among the last N (the one least
// disturbed by queueing), assuming the reply took half of it.

#include <cstddef>
#include <deque>

namespace engine::net {

class ClockEstimator {
public:
    explicit ClockEstimator(std::size_t window = 8) : window_(window ? window : 1) {}

    // A ping sent at local time `sent`, answered with `serverTime`, and back
    // at local time `received`. Samples with negative round trips are ignored.
    void AddSample(double sent, double serverTime, double received);

    bool HasEstimate() const { return !samples_.empty(); }
    // Server time minus local time (0 before any sample).
    double Offset() const;
    // Round trip of the sample in use, seconds.
    double BestRoundTrip() const;
    double ServerTime(double localNow) const { return localNow + Offset(); }
    void Reset() { samples_.clear(); }

private:
    struct Sample {
        double rtt, offset;
    };
    const Sample* Best() const;
    std::size_t window_;
    std::deque<Sample> samples_;
};

}  // namespace engine::net
