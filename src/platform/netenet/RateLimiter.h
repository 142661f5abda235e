#pragma once
// A token bucket: `rate` messages per second on average, bursts up to `burst`.

#include <algorithm>

namespace engine::net {

class RateLimiter {
public:
    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}
    // One message at time `now` (seconds); false when over the limit.
    bool Allow(double now) {
        if (rate_ <= 0) return true;
        if (now > last_) tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
        last_ = std::max(last_, now);
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

private:
    double rate_, burst_, tokens_;
    double last_ = 0;
};

}  // namespace engine::net
