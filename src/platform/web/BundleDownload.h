#pragma once

#include "platform/web/BundleCache.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class WebClient;

// Fetches a bundle by (URL, version): a valid cached copy completes without a
// request (at the next poll, never inside Start); otherwise the bundle is
// downloaded, checked by the validator and stored in the cache. A cached copy
// that fails its checks is discarded and fetched again.
class BundleDownload : public std::enable_shared_from_this<BundleDownload> {
public:
    using Ptr = std::shared_ptr<BundleDownload>;
    using Callback = std::function<void(BundleDownload&)>;

    static Ptr Start(WebClient& client, const BundleCache& cache, std::string url, std::uint32_t version,
                     BundleCache::Validator validator = {}, double timeoutSeconds = 0.0);

    BundleDownload(std::string url, std::uint32_t version);

    BundleDownload& OnComplete(Callback callback);
    void Abort();

    bool IsDone() const { return result_ != WebResult::InProgress; }
    bool isDone() const { return IsDone(); }
    WebResult result() const { return result_; }
    const std::string& error() const { return error_; }
    // Bytes of the bundle once it succeeded.
    const std::string& bytes() const { return bytes_; }
    bool fromCache() const { return fromCache_; }
    float downloadProgress() const;
    const std::string& url() const { return url_; }
    std::uint32_t version() const { return version_; }

private:
    void Complete(WebResult result, std::string error);

    std::string url_;
    std::uint32_t version_;
    WebRequest::Ptr request_;
    WebResult result_ = WebResult::InProgress;
    std::string error_;
    std::string bytes_;
    bool fromCache_ = false;
    std::vector<Callback> callbacks_;
};

}  // namespace engine
