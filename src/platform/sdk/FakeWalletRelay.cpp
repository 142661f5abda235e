/*
 * Stands in for a wallet connection: Connect queues its answer with a key or an empty string, or
 * parks the callback until AdvanceTime has added up the time limit.
 */
#include "platform/sdk/WalletRelay.h"

namespace engine {

void FakeWalletRelay::Connect(std::function<void(const std::string&)> callback) {
    Record("Connect");
    if (neverAnswers) {
        waiting_.push_back({0.0, std::move(callback)});
        return;
    }
    const std::string key = refuses ? std::string() : publicKey;
    if (callback) Deliver([callback = std::move(callback), key] { callback(key); });
}

void FakeWalletRelay::AdvanceTime(double seconds) {
    // erase returns the entry after the removed one, so the iterator is stepped by hand only when
    // the entry stays.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        it->elapsed += seconds;
        if (it->elapsed >= kTimeLimitSeconds) {
            if (it->callback) Deliver([callback = std::move(it->callback)] { callback(std::string()); });
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
