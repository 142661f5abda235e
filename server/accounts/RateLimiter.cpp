/*
 * Counts recent events per key by keeping a queue of their times. Counting first drops times that
 * have left the window, and the public methods take the mutex, so one limiter can serve several
 * threads.
 */
#include "server/accounts/RateLimiter.h"

namespace vantor::accounts {

// Callers hold mutex_. An event exactly window_ old is out: with 60 s, one from t=0 goes at t=60.
void RateLimiter::Trim(std::deque<Clock::time_point>& events, Clock::time_point now) const {
    while (!events.empty() && now - events.front() >= window_) events.pop_front();
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto& events = events_[key];
    Trim(events, now);
    // A limit of 0 or less never refuses.
    if (limit_ > 0 && static_cast<int>(events.size()) >= limit_) return false;
    events.push_back(now);
    return true;
}

void RateLimiter::Add(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto& events = events_[key];
    Trim(events, now);
    events.push_back(now);
}

bool RateLimiter::Exceeded(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = events_.find(key);
    if (it == events_.end()) return false;
    Trim(it->second, now);
    return limit_ > 0 && static_cast<int>(it->second.size()) >= limit_;
}

void RateLimiter::Clear(const std::string& key) {
    std::lock_guard lock(mutex_);
    events_.erase(key);
}

}  // namespace vantor::accounts
