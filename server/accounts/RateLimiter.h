#pragma once
// Counting events per key over a sliding window (requests per address, failed
// sign-ins per account or address).

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace vantor::accounts {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(int limit, std::chrono::seconds window) : limit_(limit), window_(window) {}

    // Records one event; false when the key already had `limit` events in the window (the event
    // is then not counted).
    bool Allow(const std::string& key, Clock::time_point now = Clock::now());
    // Records one event without refusing it.
    void Add(const std::string& key, Clock::time_point now = Clock::now());
    // The key has reached the limit in the window.
    bool Exceeded(const std::string& key, Clock::time_point now = Clock::now());
    void Clear(const std::string& key);

private:
    void Trim(std::deque<Clock::time_point>& events, Clock::time_point now) const;

    int limit_;
    std::chrono::seconds window_;
    std::mutex mutex_;
    std::map<std::string, std::deque<Clock::time_point>> events_;
};

}  // namespace vantor::accounts
