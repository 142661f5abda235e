/*
 * Send configures a curl easy handle for a request and adds it to the multi handle; curl then
 * fills the WebRequest through the WebTransferAccess callbacks while Poll drives it. A finished
 * transfer goes to CompleteTransfer, which maps the curl code and HTTP status to a WebResult and
 * runs the request's callbacks. Requests that never start wait in finishedWithoutTransfer_, so
 * their callbacks also come from Poll and not from inside Send. inFlight_ owns each running
 * request, which keeps the raw pointers given to curl valid.
 */
#include "platform/web/WebClient.h"

#include "platform/core/Log.h"
#include "platform/core/LoggableUrl.h"
#include "platform/web/detail/HttpStatusText.h"
#include "platform/web/detail/WebTransfer.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr long kConnectTimeoutMs = 30000;
constexpr const char* kUserAgent = "Vantor/0.1";

CURLM* AsMulti(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

// Curl callbacks need the request's private state.
struct WebTransferAccess {
    static size_t Body(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        const size_t bytes = size * count;
        // Returning fewer bytes than curl offered stops the transfer with CURLE_WRITE_ERROR.
        if (request->abortRequested_) return 0;
        // A body of exactly the limit is accepted: with a limit of 100 and 90 held, a chunk of 10
        // is appended and one of 11 is refused. The flag lets CompleteTransfer tell this from
        // other write errors.
        if (request->body_.size() + bytes > request->maxResponseBytes_) {
            request->transfer_->bodyTooLarge = true;
            return 0;
        }
        request->body_.append(data, bytes);
        return bytes;
    }

    static size_t Header(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        const size_t bytes = size * count;
        std::string line(data, bytes);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.rfind("HTTP/", 0) == 0) {
            request->responseHeaders_.clear();  // a new response (after a redirect or 100-continue)
            return bytes;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos || colon == 0) return bytes;
        std::string value = line.substr(colon + 1);
        const auto first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        request->responseHeaders_.emplace_back(line.substr(0, colon), std::move(value));
        return bytes;
    }

    static int Progress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
        auto* request = static_cast<WebRequest*>(user);
        if (request->abortRequested_) return 1;
        // The total is 0 while the length is unknown, so the last progress value stays and nothing
        // is divided by zero.
        if (dlTotal > 0) request->downloadProgress_ = static_cast<float>(static_cast<double>(dlNow) / dlTotal);
        if (ulTotal > 0) request->uploadProgress_ = static_cast<float>(static_cast<double>(ulNow) / ulTotal);
        return 0;
    }
};

WebClient::WebClient() : queue_(CallbackQueue::Create()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

WebClient::~WebClient() {
    // Each handle leaves the multi handle before its transfer_ is released, and curl_multi_cleanup
    // comes after them all. Unfinished requests end with an error, but RunCallbacks is not called
    // here.
    for (auto& [easy, request] : inFlight_) {
        curl_multi_remove_handle(AsMulti(multi_), static_cast<CURL*>(easy));
        request->transfer_.reset();
        if (!request->IsDone()) request->Finish(WebResult::ConnectionError, 0, "Request aborted");
    }
    inFlight_.clear();
    if (multi_) curl_multi_cleanup(AsMulti(multi_));
    curl_global_cleanup();
}

void WebClient::Attach(std::weak_ptr<Pollable> pollable) { pollables_.push_back(std::move(pollable)); }

WebRequest::Ptr WebClient::Send(WebRequest::Ptr request) {
    if (!request) return request;
    if (request->sent_) {
        Debug::LogWarning("Request to " + LoggableUrl(request->url_) + " was already sent");
        return request;
    }
    request->sent_ = true;
    if (request->IsDone()) {  // aborted before it was sent
        finishedWithoutTransfer_.push_back(request);
        return request;
    }
    StartTransfer(request);
    return request;
}

void WebClient::StartTransfer(const WebRequest::Ptr& request) {
    auto transfer = std::make_unique<WebTransfer>();
    CURL* easy = curl_easy_init();
    if (!easy || !multi_) {
        if (easy) curl_easy_cleanup(easy);
        request->Finish(WebResult::ConnectionError, 0, "Cannot create the HTTP transfer");
        finishedWithoutTransfer_.push_back(request);
        return;
    }
    transfer->easy = easy;
    WebRequest* raw = request.get();

    curl_easy_setopt(easy, CURLOPT_URL, raw->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same schemes, so a server cannot send the transfer to a file or
    // another protocol.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, raw->maxRedirects_ > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(raw->maxRedirects_));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // 5 seconds gives 5000 ms for connecting and for the whole transfer; 90 seconds gives 30000
    // and 90000. Zero keeps the 30000 ms connect limit and sets no overall one.
    const long timeoutMs = static_cast<long>(raw->timeoutSeconds_ * 1000.0);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     timeoutMs > 0 ? std::min(timeoutMs, kConnectTimeoutMs) : kConnectTimeoutMs);
    if (timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransferAccess::Body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebTransferAccess::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebTransferAccess::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, raw);

    bool userContentType = false;
    for (const auto& [name, value] : raw->requestHeaders_) {
        // Header names ignore case. A caller's own Content-Type takes the place of contentType_
        // below, so the two are not both sent.
        if (strcasecmp(name.c_str(), "Content-Type") == 0) userContentType = true;
    }
    const bool multipart = raw->form_ && raw->form_->IsMultipart();
    if (multipart) {
        transfer->mime = curl_mime_init(easy);
        for (const auto& field : raw->form_->fields()) {
            curl_mimepart* part = curl_mime_addpart(transfer->mime);
            curl_mime_name(part, field.name.c_str());
            curl_mime_data(part, field.value.data(), field.value.size());
            if (field.isFile) {
                curl_mime_filename(part, field.fileName.c_str());
                curl_mime_type(part, field.mimeType.c_str());
            }
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
    } else {
        switch (raw->method_) {
            case HttpMethod::Get: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
            case HttpMethod::Post: break;
            case HttpMethod::Put: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT"); break;
            case HttpMethod::Delete: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
        }
        // A Post sets the body options even when the body is empty, since they are what makes it a
        // POST; an empty Put or Delete skips them.
        if (raw->method_ != HttpMethod::Get && (raw->method_ == HttpMethod::Post || !raw->requestBody_.empty())) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(raw->requestBody_.size()));
            // Curl keeps this pointer without copying, so requestBody_ must not change until the
            // transfer ends.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, raw->requestBody_.data());
        }
        if (!raw->contentType_.empty() && !userContentType) {
            transfer->headers = curl_slist_append(transfer->headers, ("Content-Type: " + raw->contentType_).c_str());
        }
    }
    // A header with no value removes it: curl could otherwise send Expect: 100-continue for larger
    // bodies and wait for the reply.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const auto& [name, value] : raw->requestHeaders_) {
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    // The request takes the transfer before the handle is added, because the error buffer, header
    // list and MIME parts must live as long as the handle runs.
    raw->transfer_ = std::move(transfer);
    if (curl_multi_add_handle(AsMulti(multi_), easy) != CURLM_OK) {
        raw->transfer_.reset();
        raw->Finish(WebResult::ConnectionError, 0, "Cannot start the HTTP transfer");
        finishedWithoutTransfer_.push_back(request);
        return;
    }
    inFlight_.emplace(easy, request);
}

void WebClient::ReapAborted() {
    std::vector<WebRequest::Ptr> aborted;
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        if (it->second->abortRequested_) {
            curl_multi_remove_handle(AsMulti(multi_), static_cast<CURL*>(it->first));
            it->second->transfer_.reset();
            aborted.push_back(std::move(it->second));
            it = inFlight_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks run after the scan, since one may call Send and insert into inFlight_ while it is
    // being walked.
    for (auto& request : aborted) request->RunCallbacks();
}

void WebClient::CompleteTransfer(void* easyHandle, int curlCode) {
    auto it = inFlight_.find(easyHandle);
    if (it == inFlight_.end()) return;
    WebRequest::Ptr request = std::move(it->second);
    // Erased before the callbacks run, so activeCount() no longer counts it; the local pointer
    // keeps the request alive.
    inFlight_.erase(it);
    CURL* easy = static_cast<CURL*>(easyHandle);
    curl_multi_remove_handle(AsMulti(multi_), easy);

    if (!request->IsDone()) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        const auto result = static_cast<CURLcode>(curlCode);
        const char* detail = request->transfer_->errorBuffer;
        if (result == CURLE_OK) {
            // Curl reports success for a complete HTTP reply whatever its status, so the code
            // decides: 404 becomes ProtocolError, while a 302 with redirects turned off is a
            // Success.
            if (code >= 400) {
                request->Finish(WebResult::ProtocolError, code, HttpStatusText(code));
            } else if (request->decodeTexture_) {
                auto texture = Texture2D::Create(2, 2);
                if (texture->LoadImage(request->bytes())) {
                    request->texture_ = std::move(texture);
                    request->Finish(WebResult::Success, code, {});
                } else {
                    request->Finish(WebResult::DataProcessingError, code, "Texture could not be decoded");
                }
            } else {
                request->Finish(WebResult::Success, code, {});
            }
        } else if (result == CURLE_WRITE_ERROR && request->transfer_->bodyTooLarge) {
            // The size limit is tested first because it arrives as CURLE_WRITE_ERROR too, which
            // the next branch would report without naming the limit.
            request->Finish(WebResult::DataProcessingError, code,
                            "Response body exceeds " + std::to_string(request->maxResponseBytes_) + " bytes");
        } else if (result == CURLE_BAD_CONTENT_ENCODING || result == CURLE_WRITE_ERROR) {
            request->Finish(WebResult::DataProcessingError, code, std::string("Data processing error: ") + detail);
        } else {
            request->Finish(WebResult::ConnectionError, code, TransportErrorText(result, detail));
        }
    }
    // detail points into transfer_, so the release has to wait until Finish has used it.
    request->transfer_.reset();
    request->RunCallbacks();
}

// Posted work goes first, so a running request aborted by a posted callback is reaped in this same
// Poll.
void WebClient::Poll() {
    queue_->RunPending();
    ReapAborted();
    if (!inFlight_.empty()) {
        int running = 0;
        curl_multi_perform(AsMulti(multi_), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(AsMulti(multi_), &left)) {
            // Handle and result are passed by value because removing the handle inside
            // CompleteTransfer invalidates message.
            if (message->msg == CURLMSG_DONE) CompleteTransfer(message->easy_handle, message->data.result);
        }
    }
    if (!finishedWithoutTransfer_.empty()) {
        // Moved out so that a callback whose own Send fails adds to a new list, handled at the
        // next Poll.
        auto finished = std::move(finishedWithoutTransfer_);
        finishedWithoutTransfer_.clear();
        for (auto& request : finished) request->RunCallbacks();
    }
    if (!pollables_.empty()) {
        std::erase_if(pollables_, [](const std::weak_ptr<Pollable>& p) { return p.expired(); });
        // The copy lets a pollable call Attach from its Poll; the newcomer is first driven at the
        // next Poll. Locking each weak_ptr skips one destroyed earlier in the loop.
        auto current = pollables_;
        for (auto& weak : current) {
            if (auto pollable = weak.lock()) pollable->Poll();
        }
    }
}

void WebClient::WaitForActivity(int timeoutMs) {
    if (queue_->PendingCount() > 0 || !finishedWithoutTransfer_.empty()) return;
    if (inFlight_.empty()) {
        // Post does not wake curl_multi_poll, so an idle wait is cut to 2 ms to notice posted work
        // soon: a timeout of 16 becomes 2.
        if (timeoutMs > 0) curl_multi_poll(AsMulti(multi_), nullptr, 0, std::min(timeoutMs, 2), nullptr);
        return;
    }
    curl_multi_poll(AsMulti(multi_), nullptr, 0, timeoutMs, nullptr);
}

}  // namespace engine
