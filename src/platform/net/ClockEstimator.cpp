/*
 * Estimates the server clock's offset from ping round trips; both queries read the sample Best()
 * picks and give 0 without one.
 */
#include "platform/net/ClockEstimator.h"

#include <cmath>

namespace engine::net {

void ClockEstimator::AddSample(double sent, double serverTime, double received) {
    double rtt = received - sent;
    // Written negated so that a NaN round trip is refused too.
    if (!(rtt >= 0) || !std::isfinite(serverTime)) return;
    // Sent 10.0, received 10.2, server time 50.0: 50.0 + 0.1 - 10.2 = 39.9.
    samples_.push_back(Sample{rtt, serverTime + rtt / 2 - received});
    while (samples_.size() > window_) samples_.pop_front();
}

const ClockEstimator::Sample* ClockEstimator::Best() const {
    const Sample* best = nullptr;
    for (auto& s : samples_)
        if (!best || s.rtt < best->rtt) best = &s;
    return best;
}

double ClockEstimator::Offset() const {
    auto* b = Best();
    return b ? b->offset : 0;
}

double ClockEstimator::BestRoundTrip() const {
    auto* b = Best();
    return b ? b->rtt : 0;
}

}  // namespace engine::net
