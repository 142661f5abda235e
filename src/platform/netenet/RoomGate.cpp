/*
 * Inspects an encoded client operation and decides whether it passes as it is, is replaced by a
 * re-encoded copy, or is answered with a refusal. Check reads the message kind from the header and
 * decodes just the four kinds that can create a room or set its player limit. AtRoomLimit and
 * Clamp apply the two limits, and a result with neither field filled means the original bytes go
 * on. The gate keeps no count of its own: it asks the core for the current rooms on each check.
 */
#include "platform/netenet/RoomGate.h"

#include <algorithm>

#include "platform/net/MessageCodec.h"

namespace engine::net {

namespace {

template <class M>
bool DecodeAs(std::span<const std::uint8_t> bytes, M& op) {
    std::string error;
    return Decode(bytes, op, error);
}

}  // namespace

bool RoomGate::AtRoomLimit(const ServerCore& core) const {
    return limits_.maxRooms > 0 && core.Stats().rooms >= static_cast<std::uint32_t>(limits_.maxRooms);
}

// A maxPlayers of 0 counts as unlimited and is lowered too. With a limit of 8, 0 and 20 become 8
// while 5 stays; a configured 300 is capped at 255 first to fit the byte.
bool RoomGate::Clamp(std::uint8_t& maxPlayers) const {
    if (limits_.maxPlayersPerRoom <= 0) return false;
    auto limit = static_cast<std::uint8_t>(std::min(limits_.maxPlayersPerRoom, 255));
    if (maxPlayers != 0 && maxPlayers <= limit) return false;
    maxPlayers = limit;
    return true;
}

Packet RoomGate::Refuse(JoinOperation op) const {
    return Encode(JoinFailedMsg{static_cast<std::uint8_t>(op), kServerFullCode,
                                "the server holds its limit of " + std::to_string(limits_.maxRooms) + " rooms"});
}

GateResult RoomGate::Check(const ServerCore& core, const std::string& appVersion,
                           std::span<const std::uint8_t> bytes) const {
    GateResult result;
    // The size test comes first because the kind is read from the third byte.
    if (bytes.size() < 3 || bytes[0] != kProtocolMagic || bytes[1] != kProtocolVersion) return result;
    switch (static_cast<MessageKind>(bytes[2])) {
        case MessageKind::CreateRoom: {
            CreateRoomOp op;
            if (!DecodeAs(bytes, op)) return result;
            if (AtRoomLimit(core)) {
                result.refusal = Refuse(JoinOperation::Create);
            } else if (Clamp(op.options.maxPlayers)) {
                result.rewritten = EncodeBytes(op);
            }
            return result;
        }
        case MessageKind::JoinRoom: {
            JoinRoomOp op;
            if (!DecodeAs(bytes, op) || !op.createIfMissing) return result;
            // Joining a room that exists creates nothing, so it passes even when the server is
            // full.
            if (core.FindRoom(appVersion, op.name)) return result;
            if (AtRoomLimit(core)) {
                result.refusal = Refuse(JoinOperation::Join);
            } else if (Clamp(op.options.maxPlayers)) {
                result.rewritten = EncodeBytes(op);
            }
            return result;
        }
        case MessageKind::JoinRandom: {
            JoinRandomOp op;
            if (!DecodeAs(bytes, op) || !op.createIfNone) return result;
            // The options are clamped even if creation is switched off next; either change alone
            // requires encoding the operation again.
            bool changed = Clamp(op.createOptions.maxPlayers);
            if (AtRoomLimit(core)) {
                op.createIfNone = false;  // join an existing room or fail
                changed = true;
            }
            if (changed) result.rewritten = EncodeBytes(op);
            return result;
        }
        case MessageKind::SetProperties: {
            SetPropertiesOp op;
            if (!DecodeAs(bytes, op) || !(op.flags & SetPropertiesOp::kMaxPlayers)) return result;
            if (Clamp(op.maxPlayers)) result.rewritten = EncodeBytes(op);
            return result;
        }
        default: return result;
    }
}

}  // namespace engine::net
