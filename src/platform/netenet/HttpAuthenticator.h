#pragma once
// Custom authentication answered by an HTTP endpoint. The client's
// authentication values are posted as a JSON object (with "userId",
// "nickname", "appVersion" and "region" added when the values lack them, and
// "serviceUserId", the user id the service will use, always); the
// endpoint replies with JSON:
//   {"ResultCode": 1, "UserId": "...", "Message": "...", "Data": {...}}
// ResultCode 1 accepts (UserId, when given, replaces the client's; Data is
// handed back to the client); any other code refuses with Message. No answer,
// an HTTP error or a reply that is not such JSON refuses too. The call blocks
// the server loop for at most the timeout.

#include <string>

#include "platform/net/ServerCore.h"

namespace engine::net {

struct HttpAuthOptions {
    std::string url;  // http://host[:port]/path (https:// with verification)
    int timeoutMs = 3000;
};

class HttpAuthenticator {
public:
    explicit HttpAuthenticator(HttpAuthOptions options);
    // False with a reason when the URL cannot be used.
    bool Valid(std::string* why = nullptr) const;
    AuthDecision operator()(const AuthRequest& request) const;

    // The JSON body posted for a request, and the reading of a reply (tests).
    static std::string RequestBody(const AuthRequest& request);
    static AuthDecision ReadReply(int status, const std::string& body);

private:
    HttpAuthOptions options_;
    std::string scheme_, host_, path_;
    int port_ = 0;
    std::string error_;
};

}  // namespace engine::net
