#pragma once

#include "platform/web/CallbackQueue.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
    virtual ~FakeService() = default;
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // Every call, in order, as "Name" or "Name:argument".
    const std::vector<std::string>& calls() const { return calls_; }
    std::size_t CallCount(std::string_view call) const;
    bool WasCalled(std::string_view call) const { return CallCount(call) > 0; }
    void ClearCalls() { calls_.clear(); }

protected:
    void Record(std::string call) { calls_.push_back(std::move(call)); }
    void Deliver(std::function<void()> callback) const;

private:
    std::weak_ptr<CallbackQueue> queue_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::vector<std::string> calls_;
};

}  // namespace engine
