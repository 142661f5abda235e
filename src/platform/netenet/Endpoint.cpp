/*
 * Turns server addresses between text and the host and port pair the transports use, and gives
 * close codes readable words. ParseEndpoint splits the text, checks the host's characters and the
 * port, and fills an Endpoint only once the host has passed. ToString is its counterpart and puts
 * back the brackets that parsing removed.
 */
#include "platform/netenet/Endpoint.h"

#include <cctype>
#include <charconv>

namespace engine::net {

// A code received from the network may match no enumerator, so the return after the switch still
// yields a usable string.
const char* CloseReasonName(CloseReason reason) {
    switch (reason) {
        case CloseReason::None: return "none";
        case CloseReason::ServerShutdown: return "server shutting down";
        case CloseReason::ByServerLogic: return "closed by the server";
        case CloseReason::MessageTooLarge: return "message too large";
        case CloseReason::RateLimited: return "rate limit exceeded";
        case CloseReason::Malformed: return "malformed message";
        case CloseReason::Idle: return "idle too long";
        case CloseReason::ServerFull: return "server full";
    }
    return "unknown";
}

// Any colon in the host marks it as IPv6: host "::1" with port 7350 gives "[::1]:7350", which
// ParseEndpoint reads back to the same pair.
std::string Endpoint::ToString() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<Endpoint> ParseEndpoint(std::string_view text, bool allowAnyPort) {
    Endpoint e;
    std::string_view host, port;
    bool hasPort = false;
    if (!text.empty() && text.front() == '[') {
        // "[v6]" or "[v6]:PORT": an IPv6 address keeps its colons inside the brackets.
        const auto close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
            hasPort = true;
        }
        if (host.empty() || host.size() > 45 || host.find(':') == std::string_view::npos) return std::nullopt;
        for (char c : host)
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return std::nullopt;
    } else {
        // Splitting at the last colon leaves any earlier one in the host, where the character
        // check refuses it: an unbracketed "::1" gives host ":" and fails.
        const auto colon = text.rfind(':');
        host = colon == std::string_view::npos ? text : text.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = text.substr(colon + 1);
            hasPort = true;
        }
        if (host.empty() || host.size() > 253) return std::nullopt;
        for (char c : host)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return std::nullopt;
    }
    e.host = std::string(host);
    if (hasPort) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole text must be digits within range: "host:", "host:80x" and "host:70000" all
        // fail here. Without a port this block is skipped and Endpoint's default stays.
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value > 65535) return std::nullopt;
        if (value == 0 && !allowAnyPort) return std::nullopt;
        e.port = static_cast<std::uint16_t>(value);
    }
    return e;
}

}  // namespace engine::net
