#pragma once
// The standalone server's limits on what clients may create, checked on the
// encoded operations before the server core sees them: a bounded number of
// rooms and of players per room. An operation over a limit is answered with
// a join failure and never reaches the core; room options above the player
// limit are lowered to it. Undecodable input passes unchanged (the core logs
// and drops it).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/Protocol.h"
#include "platform/net/ServerCore.h"

namespace engine::net {

// Join failure code when the server holds as many rooms as it may.
constexpr std::int32_t kServerFullCode = 32762;

struct RoomLimits {
    int maxRooms = 0;            // 0: no limit
    int maxPlayersPerRoom = 0;   // 0: no limit (at most 255)
};

struct GateResult {
    // Set when the operation was changed: the core gets these bytes instead.
    std::optional<std::vector<std::uint8_t>> rewritten;
    // Set when the operation is refused: the reply to its sender.
    Packet refusal;
};

class RoomGate {
public:
    explicit RoomGate(RoomLimits limits) : limits_(limits) {}
    // appVersion: the sender's (rooms are looked up per version).
    GateResult Check(const ServerCore& core, const std::string& appVersion, std::span<const std::uint8_t> bytes) const;
    const RoomLimits& limits() const { return limits_; }

private:
    bool AtRoomLimit(const ServerCore& core) const;
    // Lowers maxPlayers to the limit; true when it changed.
    bool Clamp(std::uint8_t& maxPlayers) const;
    Packet Refuse(JoinOperation op) const;

    RoomLimits limits_;
};

}  // namespace engine::net
