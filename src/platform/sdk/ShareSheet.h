/*
 * Defines how text and files are offered for sharing, with the outcome and the chosen target
 * reported by callback, and a fake that keeps each request and answers with preset values.
 */
#pragma once
// The platform's native share sheet.

#include "platform/sdk/FakeService.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class ShareResult { Unknown = 0, Shared = 1, NotShared = 2 };

struct ShareRequest {
    std::vector<std::string> files;  // paths of attached files
    std::string subject;
    std::string text;
};

class IShareSheet {
public:
    using Callback = std::function<void(ShareResult result, const std::string& target)>;
    virtual ~IShareSheet() = default;
    virtual void Share(const ShareRequest& request, Callback callback) = 0;
};

// Answers every share with `result` and `target` at the next poll.
class FakeShareSheet : public IShareSheet, public FakeService {
public:
    using FakeService::FakeService;

    void Share(const ShareRequest& request, Callback callback) override {
        Record("Share:" + request.subject);
        requests_.push_back(request);
        // The answer is copied now, so changing result or target later affects only later shares.
        // Without a callback the request is still recorded.
        if (callback) Deliver([callback = std::move(callback), r = result, t = target] { callback(r, t); });
    }

    // Requests in call order; the reference is valid only while the fake lives.
    const std::vector<ShareRequest>& requests() const { return requests_; }

    ShareResult result = ShareResult::Shared;
    std::string target = "fake.share.target";

private:
    std::vector<ShareRequest> requests_;
};

}  // namespace engine
