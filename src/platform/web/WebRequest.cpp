/*
 * Builds one HTTP exchange and holds its settings, its outcome and its completion callbacks. The
 * factories fill in body and content type, and the setters adjust limits and headers and can be
 * chained. Finish records the outcome, which is what turns IsDone() true, and RunCallbacks later
 * hands the request to the registered callbacks. The two are separate steps, so a request can be
 * done before its callbacks have run.
 */
#include "platform/web/WebRequest.h"

#include "platform/core/CallGame.h"
#include "platform/core/Log.h"
#include "platform/core/LoggableUrl.h"
#include "platform/web/detail/WebTransfer.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace engine {
namespace {
bool HasLineBreak(const std::string& text) {
    // NUL needs its own search, because the "\r\n" literal is read as a C string and could not
    // carry one.
    return text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

WebRequest::WebRequest(HttpMethod method, std::string url) : method_(method), url_(std::move(url)) {}

// Defined here, where WebTransfer is a complete type, because the unique_ptr member must be able
// to delete it.
WebRequest::~WebRequest() = default;

WebRequest::Ptr WebRequest::Create(HttpMethod method, std::string url, std::string body, std::string contentType) {
    auto request = std::make_shared<WebRequest>(method, std::move(url));
    request->requestBody_ = std::move(body);
    request->contentType_ = std::move(contentType);
    return request;
}

WebRequest::Ptr WebRequest::Get(std::string url) { return Create(HttpMethod::Get, std::move(url)); }

WebRequest::Ptr WebRequest::Post(std::string url, WebForm form) {
    auto request = Create(HttpMethod::Post, std::move(url));
    // The text form is encoded before form is moved away below. A multipart form leaves body and
    // content type empty and travels in form_ alone.
    if (!form.IsMultipart()) {
        request->requestBody_ = form.UrlEncoded();
        request->contentType_ = "application/x-www-form-urlencoded";
    }
    request->form_ = std::move(form);
    return request;
}

WebRequest::Ptr WebRequest::Post(std::string url, std::string body, std::string contentType) {
    return Create(HttpMethod::Post, std::move(url), std::move(body), std::move(contentType));
}

WebRequest::Ptr WebRequest::GetTexture(std::string url) {
    auto request = Get(std::move(url));
    request->decodeTexture_ = true;
    return request;
}

WebRequest& WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (sent_) {
        Debug::LogWarning("Header " + name + " set after the request was sent; ignored");
        return *this;
    }
    // A line break would end the header line early and turn the rest into another header; a colon
    // would end the name early. Accepted headers are appended, so setting a name twice keeps both
    // entries.
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
        Debug::LogWarning("Refused a malformed request header for " + LoggableUrl(url_));
        return *this;
    }
    requestHeaders_.emplace_back(name, value);
    return *this;
}

WebRequest& WebRequest::SetTimeout(double seconds) {
    timeoutSeconds_ = seconds > 0.0 ? seconds : 0.0;
    return *this;
}

WebRequest& WebRequest::SetMaxResponseBytes(std::size_t limit) {
    maxResponseBytes_ = limit;
    return *this;
}

WebRequest& WebRequest::SetMaxRedirects(int redirects) {
    maxRedirects_ = redirects < 0 ? 0 : redirects;
    return *this;
}

WebRequest& WebRequest::OnComplete(Callback callback) {
    if (callback) callbacks_.push_back(std::move(callback));
    return *this;
}

void WebRequest::Abort() {
    // A finished request keeps its result, so aborting it late or twice changes nothing.
    if (IsDone()) return;
    abortRequested_ = true;
    Finish(WebResult::ConnectionError, 0, "Request aborted");
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
    std::optional<std::string> found;
    for (const auto& [key, value] : responseHeaders_) {
        if (EqualsIgnoreCase(key, name)) found = value;
    }
    return found;
}

void WebRequest::Finish(WebResult result, long code, std::string error) {
    result_ = result;
    responseCode_ = code;
    error_ = std::move(error);
    // After a failure the progress values stay where the transfer left them.
    if (result == WebResult::Success) {
        downloadProgress_ = 1.0f;
        uploadProgress_ = 1.0f;
    }
}

void WebRequest::RunCallbacks() {
    // The list is taken out first, so a callback that registers another one adds to the emptied
    // member and does not disturb this loop. The new one waits for another RunCallbacks.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    // Keeps the request alive if a callback drops the last outside reference. It needs a
    // shared_ptr owner already and throws std::bad_weak_ptr without one.
    auto self = shared_from_this();
    GamePass pass;
    // Game code: a failing callback is logged and must not end the frame nor skip the others.
    for (auto& callback : callbacks) CallGame("a web request callback", url_, [&] { callback(*this); });
}

}  // namespace engine
