#include "platform/web/CallbackQueue.h"

#include "platform/core/Log.h"

#include <exception>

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
        batch.swap(pending_);
    }
    for (auto& callback : batch) {
        try {
            callback();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Callback failed: ") + e.what());
        } catch (...) {
            Debug::LogError("Callback failed with an unknown exception");
        }
    }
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
