#pragma once

#include "platform/web/CallbackQueue.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// Common part of the outside-service stand-ins: a log of the calls made and
// the delivery of callbacks. A callback never runs inside the call that
// caused it: it is queued and runs on the client's thread when the client's
// web layer polls (the inbound phase of a frame).
class FakeService {
public:
    // Delivers through the current client's web service.
    FakeService();
    explicit FakeService(std::weak_ptr<CallbackQueue> queue) : queue_(std::move(queue)) {}
    virtual ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // Every call, in order, as "Name" or "Name:argument".
    const std::vector<std::string>& calls() const { return calls_; }
    std::size_t CallCount(std::string_view call) const;
    bool WasCalled(std::string_view call) const { return CallCount(call) > 0; }
    void ClearCalls() { calls_.clear(); }

    // Completions run on a thread of their own, as some SDKs do, instead of the client's queue:
    // whoever receives them must hand them to the client's thread itself.
    bool deliverOnWorkerThread = false;

protected:
    void Record(std::string call) { calls_.push_back(std::move(call)); }
    void Deliver(std::function<void()> callback) const;

private:
    std::weak_ptr<CallbackQueue> queue_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::vector<std::string> calls_;
    mutable std::vector<std::thread> workers_;
};

}  // namespace engine
