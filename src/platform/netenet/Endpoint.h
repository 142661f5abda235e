#pragma once
// Addresses and the fixed facts of the room service's network link.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// The port the room server listens on unless told otherwise.
constexpr std::uint16_t kDefaultRoomPort = 7350;

// ENet channels: room messages keep their order on the reliable one; the
// unreliable one is sequenced (late datagrams are dropped, never reordered).
constexpr std::uint8_t kReliableChannel = 0;
constexpr std::uint8_t kUnreliableChannel = 1;
constexpr std::size_t kChannelCount = 2;

// Why the server ended a connection (the ENet disconnect data); the
// room-service Disconnected message sent before carries the words.
enum class CloseReason : std::uint32_t {
    None = 0,
    ServerShutdown = 1,
    ByServerLogic = 2,  // refused authentication, kicked by the master
    MessageTooLarge = 3,
    RateLimited = 4,
    Malformed = 5,
    Idle = 6,
    ServerFull = 7,
};
const char* CloseReasonName(CloseReason reason);

struct Endpoint {
    std::string host = "127.0.0.1";
    std::uint16_t port = kDefaultRoomPort;
    std::string ToString() const;  // an IPv6 host in brackets
};

// "HOST:PORT", "HOST" (default port), "[v6]:PORT" or "[v6]" (the address
// without its brackets in `host`); port 0 is allowed when `allowAnyPort` (the
// server then takes a free one). None on a malformed text.
std::optional<Endpoint> ParseEndpoint(std::string_view text, bool allowAnyPort = false);

}  // namespace engine::net
