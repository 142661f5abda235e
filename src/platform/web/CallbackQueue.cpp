/*
 * Callbacks collect in pending_ under mutex_, and RunPending takes the whole batch and runs it
 * with the lock released.
 */
#include "platform/web/CallbackQueue.h"

#include "platform/core/CallGame.h"

namespace engine {

void CallbackQueue::Post(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(callback));
}

std::size_t CallbackQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Running the batch outside the lock lets a callback Post again without deadlocking; with
        // three posted and one adding a fourth, this call returns 3.
        batch.swap(pending_);
    }
    GamePass pass;
    for (auto& callback : batch) CallGame("a posted callback", "the callback queue", callback);
    return batch.size();
}

std::size_t CallbackQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

bool CallbackQueue::PostTo(const std::weak_ptr<CallbackQueue>& queue, std::function<void()> callback) {
    auto target = queue.lock();
    if (!target) return false;
    target->Post(std::move(callback));
    return true;
}

}  // namespace engine
