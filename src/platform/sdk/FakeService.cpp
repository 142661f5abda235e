/*
 * Logs calls and hands callbacks on, to the client's queue or to a thread of their own.
 */
#include "platform/sdk/FakeService.h"

#include "platform/core/Log.h"
#include "platform/web/WebService.h"

#include <algorithm>

namespace engine {

FakeService::FakeService() : queue_(WebService::Client().queue()) {}

FakeService::~FakeService() {
    // Destroying a std::thread that is still joinable ends the program, so each worker is joined
    // first.
    for (std::thread& worker : workers_)
        if (worker.joinable()) worker.join();
}

std::size_t FakeService::CallCount(std::string_view call) const {
    // Whole entries are compared: "Show" does not count "Show:unit".
    return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), call));
}

void FakeService::Deliver(std::function<void()> callback) const {
    // A callback still queued when this object is gone finds alive_ expired and does nothing.
    std::weak_ptr<const bool> alive = alive_;
    auto guarded = [alive, callback = std::move(callback)] {
        if (alive.lock()) callback();
    };
    if (deliverOnWorkerThread) {
        workers_.emplace_back(std::move(guarded));
        return;
    }
    if (!CallbackQueue::PostTo(queue_, std::move(guarded))) {
        Debug::LogWarning("Outside-service callback dropped: its client is gone");
    }
}

}  // namespace engine
