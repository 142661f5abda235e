#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to a client's thread. Any thread may Post; only the owning
// client's thread runs the callbacks, in posting order, from RunPending().
// Holders keep a std::weak_ptr: posting to a queue that is gone drops the work.
class CallbackQueue {
public:
    static std::shared_ptr<CallbackQueue> Create() { return std::make_shared<CallbackQueue>(); }

    void Post(std::function<void()> callback);

    // Runs the callbacks posted before this call; callbacks posted while
    // running wait for the next call, so a callback never runs re-entrantly.
    // Returns the number run. An exception escaping a callback is logged and dropped.
    std::size_t RunPending();

    std::size_t PendingCount() const;

    // Posts through a weak handle; returns false when the queue is gone.
    static bool PostTo(const std::weak_ptr<CallbackQueue>& queue, std::function<void()> callback);

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
