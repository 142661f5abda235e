#pragma once

#include "platform/web/WebRequest.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebClient;

// The reply of an outside JSON service, whatever its status.
struct JsonResponse {
    bool transportOk = false;  // a reply arrived (any HTTP status)
    long status = 0;           // HTTP status; 0 when no reply arrived
    std::string body;          // the reply text (JSON when the service keeps its word)
    std::string error;         // transport error text when !transportOk

    bool isSuccessStatus() const { return transportOk && status >= 200 && status < 300; }
};

// Asynchronous JSON calls to outside services (attribution, marketplace,
// RPC): the body goes out as UTF-8 "application/json", the callback receives
// the status and body on the client's thread whatever the status.
class JsonHttpClient {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(const JsonResponse&)>;
    static constexpr double kDefaultTimeoutSeconds = 30.0;

    static WebRequest::Ptr Post(WebClient& client, const std::string& url, std::string jsonBody,
                                const Headers& headers, Callback callback,
                                double timeoutSeconds = kDefaultTimeoutSeconds);
    static WebRequest::Ptr Get(WebClient& client, const std::string& url, const Headers& headers, Callback callback,
                               double timeoutSeconds = kDefaultTimeoutSeconds);

    static JsonResponse ToResponse(const WebRequest& request);

private:
    static WebRequest::Ptr Send(WebClient& client, WebRequest::Ptr request, const Headers& headers,
                                Callback callback, double timeoutSeconds);
};

}  // namespace engine
