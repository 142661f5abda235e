#pragma once
// The server's own reading of the messages it relays: the same wire format
// as RaiseEventOp / EventMsg and RpcOp / RpcMsg, with the payload left in its
// wire form, so that passing an event or a remote call on builds no values
// and allocates nothing per element.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/net/MessageCodec.h"

namespace engine::net {

struct RelayEventOp {
    static constexpr MessageKind kKind = MessageKind::RaiseEvent;
    std::uint8_t code = 0;
    EncodedValue payload;
    std::uint8_t receivers = 0;  // ReceiverGroup
    std::vector<std::int32_t> targetActors;
    std::uint8_t caching = 0;  // EventCaching
    NET_FIELDS(code, payload, receivers, targetActors, caching)
};
struct RelayEventMsg {
    static constexpr MessageKind kKind = MessageKind::EventMsg;
    std::uint8_t code = 0;
    EncodedValue payload;
    std::int32_t sender = 0;
    std::uint32_t timeMs = 0;
    NET_FIELDS(code, payload, sender, timeMs)
};
struct RelayRpcOp {
    static constexpr MessageKind kKind = MessageKind::Rpc;
    std::int32_t viewId = 0;
    std::string_view method;
    EncodedArray args;
    std::uint8_t target = 0;  // RpcTarget
    std::int32_t targetActor = 0;
    NET_FIELDS(viewId, method, args, target, targetActor)
};
struct RelayRpcMsg {
    static constexpr MessageKind kKind = MessageKind::RpcMsg;
    std::int32_t viewId = 0;
    std::string_view method;
    EncodedArray args;
    std::int32_t sender = 0;
    std::uint32_t timeMs = 0;
    NET_FIELDS(viewId, method, args, sender, timeMs)
};

}  // namespace engine::net
