#include "platform/netenet/Endpoint.h"

#include <cctype>
#include <charconv>

namespace engine::net {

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

std::string Endpoint::ToString() const { return host + ":" + std::to_string(port); }

std::optional<Endpoint> ParseEndpoint(std::string_view text, bool allowAnyPort) {
    Endpoint e;
    auto colon = text.rfind(':');
    std::string_view host = colon == std::string_view::npos ? text : text.substr(0, colon);
    if (host.empty() || host.size() > 253) return std::nullopt;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return std::nullopt;
    e.host = std::string(host);
    if (colon != std::string_view::npos) {
        std::string_view port = text.substr(colon + 1);
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value > 65535) return std::nullopt;
        if (value == 0 && !allowAnyPort) return std::nullopt;
        e.port = static_cast<std::uint16_t>(value);
    }
    return e;
}

}  // namespace engine::net
