/*
 * Gives text names for the protocol enumerations, checks the three-byte header that opens a
 * message, and builds values that were left in wire form. ReadHeader has to run first: it leaves
 * the reader at the first field and yields the kind by which DecodeAndHandle or Decode picks the
 * message type. DecodeBody and Decode then put MessageKindName into their error text. Nothing here
 * keeps state between calls, and the names are string literals, so the returned pointers stay
 * valid for the whole run.
 */
#include "platform/net/MessageCodec.h"

namespace engine::net {

// The text is not in every case the enumerator's own name: LobbyStatsInfo gives "LobbyStats",
// EventMsg gives "Event" and RpcMsg gives "RpcCall". A search through logs has to use the text
// returned here.
const char* MessageKindName(MessageKind kind) {
    switch (kind) {
        case MessageKind::Authenticate: return "Authenticate";
        case MessageKind::JoinLobby: return "JoinLobby";
        case MessageKind::LeaveLobby: return "LeaveLobby";
        case MessageKind::CreateRoom: return "CreateRoom";
        case MessageKind::JoinRoom: return "JoinRoom";
        case MessageKind::JoinRandom: return "JoinRandom";
        case MessageKind::LeaveRoom: return "LeaveRoom";
        case MessageKind::SetProperties: return "SetProperties";
        case MessageKind::RaiseEvent: return "RaiseEvent";
        case MessageKind::Rpc: return "Rpc";
        case MessageKind::Instantiate: return "Instantiate";
        case MessageKind::Destroy: return "Destroy";
        case MessageKind::Serialize: return "Serialize";
        case MessageKind::OwnershipRequest: return "OwnershipRequest";
        case MessageKind::OwnershipTransfer: return "OwnershipTransfer";
        case MessageKind::ClearBuffered: return "ClearBuffered";
        case MessageKind::SetMaster: return "SetMaster";
        case MessageKind::CloseConnection: return "CloseConnection";
        case MessageKind::FindFriends: return "FindFriends";
        case MessageKind::Ping: return "Ping";
        case MessageKind::GetLobbyStats: return "GetLobbyStats";
        case MessageKind::ChatConnect: return "ChatConnect";
        case MessageKind::ChatDisconnect: return "ChatDisconnect";
        case MessageKind::ChatSubscribe: return "ChatSubscribe";
        case MessageKind::ChatUnsubscribe: return "ChatUnsubscribe";
        case MessageKind::ChatPublish: return "ChatPublish";
        case MessageKind::ChatPrivate: return "ChatPrivate";
        case MessageKind::ChatSetStatus: return "ChatSetStatus";
        case MessageKind::ChatAddFriends: return "ChatAddFriends";
        case MessageKind::AuthResult: return "AuthResult";
        case MessageKind::JoinedLobby: return "JoinedLobby";
        case MessageKind::LeftLobby: return "LeftLobby";
        case MessageKind::RoomList: return "RoomList";
        case MessageKind::LobbyStatsInfo: return "LobbyStats";
        case MessageKind::JoinFailed: return "JoinFailed";
        case MessageKind::JoinedRoom: return "JoinedRoom";
        case MessageKind::LeftRoom: return "LeftRoom";
        case MessageKind::PlayerJoined: return "PlayerJoined";
        case MessageKind::PlayerLeft: return "PlayerLeft";
        case MessageKind::MasterChanged: return "MasterChanged";
        case MessageKind::PropertiesChanged: return "PropertiesChanged";
        case MessageKind::EventMsg: return "Event";
        case MessageKind::RpcMsg: return "RpcCall";
        case MessageKind::Instantiated: return "Instantiated";
        case MessageKind::Destroyed: return "Destroyed";
        case MessageKind::Serialized: return "Serialized";
        case MessageKind::OwnershipRequested: return "OwnershipRequested";
        case MessageKind::OwnershipChanged: return "OwnershipChanged";
        case MessageKind::FriendList: return "FriendList";
        case MessageKind::Pong: return "Pong";
        case MessageKind::Disconnected: return "Disconnected";
        case MessageKind::ErrorInfo: return "ErrorInfo";
        case MessageKind::ChatConnected: return "ChatConnected";
        case MessageKind::ChatDisconnected: return "ChatDisconnected";
        case MessageKind::ChatSubscribed: return "ChatSubscribed";
        case MessageKind::ChatUnsubscribed: return "ChatUnsubscribed";
        case MessageKind::ChatMessages: return "ChatMessages";
        case MessageKind::ChatPrivateMessage: return "ChatPrivateMessage";
        case MessageKind::ChatStatus: return "ChatStatus";
        case MessageKind::ChatError: return "ChatError";
    }
    // Keeps the result non-null for a value that matches no case; DecodeBody and Decode build a
    // std::string straight from it, which must not be given a null pointer.
    return "unknown message";
}

// Writes kind only on success and error only on failure. Decode relies on this: its kind starts
// uninitialized and is read only after this returns true.
bool ReadHeader(WireReader& r, MessageKind& kind, std::string& error) {
    // Comes before the first read, so remaining() still counts the header bytes. A message of
    // exactly kMaxMessageBytes passes.
    if (r.remaining() > kMaxMessageBytes) {
        error = "message too large";
        return false;
    }
    // The order must match the one EncodeInto writes: magic, version, kind. One ok() test covers
    // all three reads and must precede the comparisons, since a byte that could not be read says
    // nothing about the sender.
    std::uint8_t magic = r.U8();
    std::uint8_t version = r.U8();
    std::uint8_t k = r.U8();
    if (!r.ok()) {
        error = "truncated header";
        return false;
    }
    if (magic != kProtocolMagic) {
        error = "not a room-service message";
        return false;
    }
    // Only an exact match passes, so raising the version on one side cuts off peers that still
    // send the former one. The magic is tested first because this byte is a version only in a
    // message of this protocol.
    if (version != kProtocolVersion) {
        error = "unsupported protocol version " + std::to_string(version);
        return false;
    }
    // Kinds form two ranges, Authenticate to kLastOperation and AuthResult to kLastEvent, and a
    // byte outside both is refused. A kind added past the end of a range needs that range's kLast
    // value moved, or it is rejected here. Either range passes on either side; the MessageList
    // given to DecodeAndHandle decides what a side accepts.
    bool known = (k >= static_cast<std::uint8_t>(MessageKind::Authenticate) &&
                  k <= static_cast<std::uint8_t>(MessageKind::kLastOperation)) ||
                 (k >= static_cast<std::uint8_t>(MessageKind::AuthResult) &&
                  k <= static_cast<std::uint8_t>(MessageKind::kLastEvent));
    if (!known) {
        error = "unknown message kind " + std::to_string(k);
        return false;
    }
    kind = static_cast<MessageKind>(k);
    return true;
}

const char* DisconnectCauseName(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None: return "None";
        case DisconnectCause::DisconnectByClientLogic: return "DisconnectByClientLogic";
        case DisconnectCause::DisconnectByServerLogic: return "DisconnectByServerLogic";
        case DisconnectCause::CustomAuthenticationFailed: return "CustomAuthenticationFailed";
        case DisconnectCause::InvalidAuthentication: return "InvalidAuthentication";
        case DisconnectCause::ServerUnavailable: return "ServerUnavailable";
        case DisconnectCause::ClientTimeout: return "ClientTimeout";
        case DisconnectCause::ServerTimeout: return "ServerTimeout";
        case DisconnectCause::InvalidRegion: return "InvalidRegion";
    }
    // An enum variable can hold a number that has no enumerator, so the function still needs a
    // result after the switch.
    return "Unknown";
}

const char* ClientStateName(ClientState state) {
    switch (state) {
        case ClientState::PeerCreated: return "PeerCreated";
        case ClientState::Authenticating: return "Authenticating";
        case ClientState::ConnectedToMasterServer: return "ConnectedToMasterServer";
        case ClientState::JoiningLobby: return "JoiningLobby";
        case ClientState::JoinedLobby: return "JoinedLobby";
        case ClientState::Joining: return "Joining";
        case ClientState::Joined: return "Joined";
        case ClientState::Leaving: return "Leaving";
        case ClientState::Disconnecting: return "Disconnecting";
        case ClientState::Disconnected: return "Disconnected";
    }
    return "Unknown";
}

}  // namespace engine::net

namespace engine::net {

// Starts a new reader over the span on each call, so it can be repeated and builds the value
// afresh each time. The message buffer behind bytes must still be alive.
NetValue EncodedValue::Decode() const {
    NetValue v;
    WireReader r(bytes);
    // A default-constructed EncodedValue has an empty span and gives null without a read. On
    // failure a new null value is returned instead of v, which may be partly filled. The caller
    // can't tell either case from a null that was really sent.
    if (bytes.empty() || !ReadValue(r, v)) return NetValue();
    return v;
}

}  // namespace engine::net
