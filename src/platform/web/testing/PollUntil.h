#pragma once

#include "platform/web/WebClient.h"

#include <chrono>
#include <functional>

namespace engine::testing {

// Polls the client until the condition holds or the time-out passes; true
// when it holds. Waits on the network between polls, never spins hot.
inline bool PollUntil(WebClient& client, const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        client.Poll();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        client.WaitForActivity(5);
    }
}

}  // namespace engine::testing
