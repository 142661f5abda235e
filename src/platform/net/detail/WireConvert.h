/*
 * Copies room entries, room options and lobby references between the client's types and their wire
 * forms, with no state and no validation of its own.
 */
#pragma once
// Conversions between the client's records and the wire's (room-service sources only).

#include "platform/net/Protocol.h"
#include "platform/net/Room.h"

namespace engine::net::detail {

// The values are positional, so their order here must follow RoomInfo's member order.
inline RoomInfo ToInfo(const WireRoomEntry& e) {
    return RoomInfo{e.name, e.playerCount, e.maxPlayers, e.isOpen, e.isVisible, e.removed, e.properties};
}

inline WireRoomOptions ToWire(const RoomOptions& o) {
    WireRoomOptions w;
    w.settings() = o.settings();
    w.customProperties = o.customRoomProperties;
    w.lobbyKeys = o.customRoomPropertiesForLobby;
    w.passwordDigest = o.passwordDigest;
    return w;
}

// The lobby type travels as one byte; FromWire casts it back.
inline WireLobby ToWire(const LobbyRef& l) { return WireLobby{l.name, static_cast<std::uint8_t>(l.type)}; }

inline LobbyRef FromWire(const WireLobby& l) { return LobbyRef{l.name, static_cast<LobbyType>(l.type)}; }

}  // namespace engine::net::detail
