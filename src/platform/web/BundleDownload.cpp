/*
 * Start asks the cache first: a hit fills the bytes and posts its completion to the client's
 * queue, while a miss sends a WebRequest whose callback validates, stores and completes. Both
 * paths end in Complete, which sets the result and runs the registered callbacks during a later
 * Poll. Both reach the download through a weak_ptr, so the caller must keep the returned Ptr or
 * the outcome is dropped.
 */
#include "platform/web/BundleDownload.h"

#include "platform/web/WebClient.h"
#include "platform/core/Log.h"
#include "platform/core/LoggableUrl.h"

namespace engine {

BundleDownload::BundleDownload(std::string url, std::uint32_t version) : url_(std::move(url)), version_(version) {}

BundleDownload::Ptr BundleDownload::Start(WebClient& client, const BundleCache& cache, std::string url,
                                          std::uint32_t version, BundleCache::Validator validator,
                                          double timeoutSeconds) {
    auto download = std::make_shared<BundleDownload>(std::move(url), version);
    if (auto cached = cache.Load(download->url_, version, validator)) {
        download->bytes_ = std::move(*cached);
        download->fromCache_ = true;
        std::weak_ptr<BundleDownload> weak = download;
        // Posting gives the caller time to add callbacks with OnComplete before completion. After
        // an Abort in between, IsDone() is true and the posted work does nothing.
        client.queue()->Post([weak] {
            if (auto self = weak.lock(); self && !self->IsDone()) self->Complete(WebResult::Success, {});
        });
        return download;
    }
    auto request = WebRequest::Get(download->url_);
    request->SetTimeout(timeoutSeconds);
    std::weak_ptr<BundleDownload> weak = download;
    request->OnComplete([weak, cache, validator](WebRequest& done) {
        auto self = weak.lock();
        if (!self || self->IsDone()) return;
        if (done.result() != WebResult::Success) {
            self->Complete(done.result(), done.error());
            return;
        }
        // Validation comes before Store, so bytes that the validator refuses never reach the
        // cache.
        if (validator && !validator(done.text())) {
            self->Complete(WebResult::DataProcessingError, "Downloaded bundle failed validation");
            return;
        }
        self->bytes_ = done.text();
        if (cache.enabled() && !cache.Store(self->url_, self->version_, self->bytes_)) {
            Debug::LogWarning("Bundle " + LoggableUrl(self->url_) + " is loaded but could not be cached");
        }
        self->Complete(WebResult::Success, {});
    });
    download->request_ = client.Send(request);
    return download;
}

BundleDownload& BundleDownload::OnComplete(Callback callback) {
    if (callback) callbacks_.push_back(std::move(callback));
    return *this;
}

void BundleDownload::Abort() {
    if (IsDone()) return;
    if (request_) request_->Abort();
    result_ = WebResult::ConnectionError;
    error_ = "Request aborted";
    callbacks_.clear();
}

float BundleDownload::downloadProgress() const {
    if (IsDone()) return result_ == WebResult::Success ? 1.0f : 0.0f;
    return request_ ? request_->downloadProgress() : 0.0f;
}

void BundleDownload::Complete(WebResult result, std::string error) {
    result_ = result;
    error_ = std::move(error);
    if (result != WebResult::Success) bytes_.clear();
    request_.reset();
    // The list is moved out so that a callback calling OnComplete cannot invalidate the loop, and
    // keepAlive holds the object if a callback drops the last outside reference.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    auto keepAlive = shared_from_this();
    for (auto& callback : callbacks) callback(*this);
}

}  // namespace engine
