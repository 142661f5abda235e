/*
 * Turns a client's authentication request into one HTTP POST and the answer into an AuthDecision.
 * The constructor splits the URL once into scheme, host, port and path and records any problem in
 * error_, which Valid reports and the call operator checks before it touches the network. Each
 * call then builds the body with RequestBody, posts it through a new client, and passes status and
 * body to ReadReply. Failures on that path, exceptions included, become a refusal with a message,
 * so a caller needs to look only at the decision.
 */
#include "platform/netenet/HttpAuthenticator.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace engine::net {

namespace {

// Tries one held type after another, so booleans and numbers keep their JSON type; a value that
// matches none of them and is not null goes out as its text.
nlohmann::json ToJson(const NetValue& v) {
    if (auto* s = v.Get<std::string>()) return *s;
    if (auto* b = v.Get<bool>()) return *b;
    if (auto* i = v.Get<std::int32_t>()) return *i;
    if (auto* i = v.Get<std::int64_t>()) return *i;
    if (auto* i = v.Get<std::int16_t>()) return *i;
    if (auto* i = v.Get<std::uint8_t>()) return *i;
    if (auto* f = v.Get<float>()) return *f;
    if (auto* d = v.Get<double>()) return *d;
    if (v.IsNull()) return nullptr;
    return v.ToString();
}

NetValue FromJson(const nlohmann::json& j) {
    if (j.is_string()) return NetValue(j.get<std::string>());
    if (j.is_boolean()) return NetValue(j.get<bool>());
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        // Integers that fit 32 bits come back as int32 whatever width was sent: 7 becomes an
        // int32, 3000000000 stays an int64.
        if (i >= INT32_MIN && i <= INT32_MAX) return NetValue(static_cast<std::int32_t>(i));
        return NetValue(i);
    }
    if (j.is_number()) return NetValue(j.get<double>());
    if (j.is_null()) return NetValue();
    // Arrays and objects are handed on as their JSON text, not as nested values.
    return NetValue(j.dump());
}

AuthDecision Refused(std::string message) { return AuthDecision{false, std::move(message), {}, {}}; }

}  // namespace

HttpAuthenticator::HttpAuthenticator(HttpAuthOptions options) : options_(std::move(options)) {
    const std::string& url = options_.url;
    auto sep = url.find("://");
    if (sep == std::string::npos) {
        error_ = "the authentication URL needs http:// or https://";
        return;
    }
    scheme_ = url.substr(0, sep);
    if (scheme_ != "http" && scheme_ != "https") {
        error_ = "the authentication URL needs http:// or https://";
        return;
    }
    std::string rest = url.substr(sep + 3);
    auto slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    path_ = slash == std::string::npos ? "/" : rest.substr(slash);
    auto colon = authority.rfind(':');
    host_ = authority.substr(0, colon);
    port_ = scheme_ == "https" ? 443 : 80;
    if (colon != std::string::npos) {
        try {
            port_ = std::stoi(authority.substr(colon + 1));
        } catch (const std::exception&) {
            // Zero lies outside the range accepted below, so an unreadable port ends in the same
            // error as one out of range.
            port_ = 0;
        }
    }
    if (host_.empty() || port_ <= 0 || port_ > 65535) error_ = "the authentication URL has no usable host and port";
}

bool HttpAuthenticator::Valid(std::string* why) const {
    if (why) *why = error_;
    return error_.empty();
}

std::string HttpAuthenticator::RequestBody(const AuthRequest& request) {
    nlohmann::json body = nlohmann::json::object();
    // Entries whose key is not a string are skipped, since a JSON object can only have string
    // names.
    for (auto& [key, value] : request.values)
        if (auto* name = key.AsString()) body[*name] = ToJson(value);
    auto add = [&](const char* name, const std::string& value) {
        if (!body.contains(name)) body[name] = value;
    };
    add("userId", request.userId);
    add("nickname", request.nickname);
    add("appVersion", request.appVersion);
    add("region", request.region);
    // The user id the service gives the connection, whatever the values call "userId".
    body["serviceUserId"] = request.userId;
    return body.dump();
}

AuthDecision HttpAuthenticator::ReadReply(int status, const std::string& body) {
    if (status != 200) return Refused("the authentication service answered HTTP " + std::to_string(status));
    // With exceptions turned off, malformed text yields a discarded value. The tests below run in
    // order: the reply must be an object before ResultCode is looked up in it.
    nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object() || !reply.contains("ResultCode") ||
        !reply["ResultCode"].is_number_integer())
        return Refused("the authentication service gave no usable answer");
    std::string message = reply.contains("Message") && reply["Message"].is_string()
                              ? reply["Message"].get<std::string>()
                              : std::string();
    if (reply["ResultCode"].get<std::int64_t>() != 1)
        return Refused(message.empty() ? "authentication refused" : message);
    // The accepting flag is not set here, so acceptance relies on the defaults of AuthDecision.
    AuthDecision d;
    if (reply.contains("UserId") && reply["UserId"].is_string()) d.userId = reply["UserId"].get<std::string>();
    if (reply.contains("Data") && reply["Data"].is_object())
        for (auto& [key, value] : reply["Data"].items()) d.data.Set(NetKey(key), FromJson(value));
    return d;
}

AuthDecision HttpAuthenticator::operator()(const AuthRequest& request) const {
    if (!error_.empty()) return Refused("authentication is misconfigured on the server");
    try {
        // The scheme-and-host form picks TLS for https; certificates are verified.
        auto client = std::make_unique<httplib::Client>(scheme_ + "://" + host_ + ":" + std::to_string(port_));
        client->enable_server_certificate_verification(true);
        auto seconds = options_.timeoutMs / 1000;
        // The client takes whole seconds and leftover microseconds: 2500 ms becomes 2 and 500000.
        auto micros = (options_.timeoutMs % 1000) * 1000;
        client->set_connection_timeout(seconds, micros);
        client->set_read_timeout(seconds, micros);
        client->set_write_timeout(seconds, micros);
        auto result = client->Post(path_, RequestBody(request), "application/json");
        if (!result) return Refused("the authentication service is unreachable");
        return ReadReply(result->status, result->body);
    } catch (const std::exception&) {
        return Refused("the authentication service failed");
    }
}

}  // namespace engine::net
