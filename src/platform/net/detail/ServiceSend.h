#pragma once
// The client's encoding send helpers; only the room-service sources include
// this (it brings in the wire messages and their codec).

#include "platform/net/MessageCodec.h"
#include "platform/net/NetworkService.h"

namespace engine::net {

template <class M>
inline void NetworkService::Send(const M& message, bool reliable) {
    SendRaw(Encode(message), reliable);
}

template <class M>
inline void NetworkService::Loopback(const M& message) {
    offlineInbox_.push_back(Encode(message));
}

}  // namespace engine::net
