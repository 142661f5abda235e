#pragma once

#include "platform/render/Texture2D.h"
#include "platform/web/WebForm.h"
#include "platform/web/WebResult.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebClient;
struct WebTransfer;

enum class HttpMethod { Get, Post, Put, Delete };

// One HTTP exchange. Build it, hand it to WebClient::Send, then poll IsDone()
// (a routine can await it) or register OnComplete; completion runs on the
// client's thread during WebClient::Poll. Held by shared_ptr: the client
// keeps the request alive while it is in flight.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Ptr = std::shared_ptr<WebRequest>;
    using Callback = std::function<void(WebRequest&)>;

    static Ptr Get(std::string url);
    static Ptr Post(std::string url, WebForm form);
    // A raw body (JSON and the like) with its content type.
    static Ptr Post(std::string url, std::string body, std::string contentType);
    static Ptr Create(HttpMethod method, std::string url, std::string body = {}, std::string contentType = {});
    // A GET whose body is decoded as a PNG image on completion; an undecodable
    // body gives DataProcessingError.
    static Ptr GetTexture(std::string url);

    WebRequest(HttpMethod method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Set before sending. A header name or value holding a line break is refused (logged).
    WebRequest& SetRequestHeader(const std::string& name, const std::string& value);
    WebRequest& SetTimeout(double seconds);  // whole exchange; 0 means no limit
    WebRequest& SetMaxResponseBytes(std::size_t limit);
    // Redirects followed before the exchange fails (default 10; 0 follows none).
    WebRequest& SetMaxRedirects(int redirects);
    int maxRedirects() const { return maxRedirects_; }
    WebRequest& OnComplete(Callback callback);

    // Stops the exchange: the request is done at once with ConnectionError
    // "Request aborted"; callbacks run at the next Poll.
    void Abort();

    bool IsDone() const { return result_ != WebResult::InProgress; }
    bool isDone() const { return IsDone(); }
    WebResult result() const { return result_; }
    bool sent() const { return sent_; }
    long responseCode() const { return responseCode_; }
    const std::string& error() const { return error_; }
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    float downloadProgress() const { return downloadProgress_; }
    float uploadProgress() const { return uploadProgress_; }
    // Case-insensitive; the last value when the header repeats.
    std::optional<std::string> GetResponseHeader(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& responseHeaders() const { return responseHeaders_; }
    // The decoded image of a texture request that succeeded, else nullptr.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

    HttpMethod method() const { return method_; }
    const std::string& url() const { return url_; }
    const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return requestHeaders_; }
    double timeoutSeconds() const { return timeoutSeconds_; }

private:
    friend class WebClient;
    friend struct WebTransfer;
    friend struct WebTransferAccess;

    void Finish(WebResult result, long code, std::string error);
    void RunCallbacks();

    HttpMethod method_;
    std::string url_;
    std::string requestBody_;
    std::string contentType_;
    std::optional<WebForm> form_;
    bool decodeTexture_ = false;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    double timeoutSeconds_ = 0.0;
    std::size_t maxResponseBytes_ = 256u * 1024u * 1024u;
    int maxRedirects_ = 10;
    std::vector<Callback> callbacks_;

    bool sent_ = false;
    bool abortRequested_ = false;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::string body_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
    float downloadProgress_ = 0.0f;
    float uploadProgress_ = 0.0f;
    std::shared_ptr<Texture2D> texture_;
    std::unique_ptr<WebTransfer> transfer_;
};

}  // namespace engine
