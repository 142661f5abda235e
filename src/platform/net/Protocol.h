/*
 * Defines the wire format shared by client and room server as plain structs, one per message,
 * built from a few nested records. Each message struct carries its MessageKind in kKind and names
 * its fields in NET_FIELDS, whose one list serves both encoding and decoding. Operations flow to
 * the server and messages flow back, often as a pair: an InstantiateOp's record has the same type
 * as the one in InstantiatedMsg, which adds sender and time. Reordering a field list or
 * renumbering a kind changes the bytes, so both ends have to change together.
 */
#pragma once
// The messages between a client and the room server. Every message is
//   magic (0xA7) | protocol version | kind | fields...
// and each struct lists its fields once (NET_FIELDS) for both directions.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Fields.h"
#include "platform/net/Packet.h"
#include "platform/net/StreamValues.h"
#include "platform/net/Types.h"

namespace engine::net {

constexpr std::uint8_t kProtocolMagic = 0xA7;
// 2: the room settings travel as one record, ahead of the properties.
constexpr std::uint8_t kProtocolVersion = 2;

// The values are the kind byte on the wire. Operations run from 1 to 29 and server messages from
// 64 to 94, which leaves a gap for new operations. Inserting an enumerator in the middle shifts
// every later one in its group.
enum class MessageKind : std::uint8_t {
    // client -> server
    Authenticate = 1,
    JoinLobby,
    LeaveLobby,
    CreateRoom,
    JoinRoom,
    JoinRandom,
    LeaveRoom,
    SetProperties,
    RaiseEvent,
    Rpc,
    Instantiate,
    Destroy,
    Serialize,
    OwnershipRequest,
    OwnershipTransfer,
    ClearBuffered,
    SetMaster,
    CloseConnection,
    FindFriends,
    Ping,
    GetLobbyStats,
    // the chat channel service (ChatProtocol.h)
    ChatConnect,
    ChatDisconnect,
    ChatSubscribe,
    ChatUnsubscribe,
    ChatPublish,
    ChatPrivate,
    ChatSetStatus,
    ChatAddFriends,
    // An alias of the last operation, not a kind of its own; it has to move when an operation is
    // appended. kLastEvent does the same for the server's group.
    kLastOperation = ChatAddFriends,
    // server -> client
    AuthResult = 64,
    JoinedLobby,
    LeftLobby,
    RoomList,
    LobbyStatsInfo,
    JoinFailed,
    JoinedRoom,
    LeftRoom,
    PlayerJoined,
    PlayerLeft,
    MasterChanged,
    PropertiesChanged,
    EventMsg,
    RpcMsg,
    Instantiated,
    Destroyed,
    Serialized,
    OwnershipRequested,
    OwnershipChanged,
    FriendList,
    Pong,
    Disconnected,
    ErrorInfo,
    ChatConnected,
    ChatDisconnected,
    ChatSubscribed,
    ChatUnsubscribed,
    ChatMessages,
    ChatPrivateMessage,
    ChatStatus,
    ChatError,
    kLastEvent = ChatError,
};
const char* MessageKindName(MessageKind kind);
// The chat channel service's messages, both ways.
constexpr bool IsChatKind(MessageKind kind) {
    // Relies on the chat kinds being contiguous in both groups: 22 to 29 for operations and 87 to
    // 94 for server messages. A room kind placed between them would be taken for a chat kind.
    return (kind >= MessageKind::ChatConnect && kind <= MessageKind::ChatAddFriends) ||
           (kind >= MessageKind::ChatConnected && kind <= MessageKind::ChatError);
}

// ---- records used inside messages ---------------------------------------------

struct WireLobby {
    std::string name;
    std::uint8_t type = 0;
    NET_FIELDS(name, type)
};

// The base class's settings travel first, as one record through settings(), and the fields added
// here follow.
struct WireRoomOptions : RoomSettings {
    NetHashtable customProperties;
    std::vector<std::string> lobbyKeys;
    // WireRoom, which describes a joined room to clients, has no such field, so the digest does
    // not travel back with it.
    std::string passwordDigest = {};  // kept by the server only
    NET_FIELDS(settings(), customProperties, lobbyKeys, passwordDigest)
};

struct WirePlayer {
    std::int32_t actor = 0;
    std::string nickname, userId;
    NetHashtable properties;
    bool inactive = false;
    NET_FIELDS(actor, nickname, userId, properties, inactive)
};

// One line of a lobby's room list. An entry with removed set tells of a room that is to leave the
// list.
struct WireRoomEntry {
    std::string name;
    std::int32_t playerCount = 0;
    std::uint8_t maxPlayers = 0;
    bool isOpen = true, isVisible = true, removed = false;
    NetHashtable properties;  // the lobby-listed ones
    NET_FIELDS(name, playerCount, maxPlayers, isOpen, isVisible, removed, properties)
};

// The full state of a room as JoinedRoomMsg delivers it: settings, properties and every listed
// player at once, so later messages need to carry only changes.
struct WireRoom : RoomSettings {
    std::string name;
    WireLobby lobby;
    NetHashtable properties;
    std::vector<std::string> lobbyKeys;
    std::int32_t masterActor = 0;
    std::vector<WirePlayer> players;
    NET_FIELDS(name, lobby, settings(), properties, lobbyKeys, masterActor, players)
};

// Used in both directions: the client sends it in InstantiateOp and the server's InstantiatedMsg
// holds the same record, so a field added here reaches both messages.
struct WireInstantiation {
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
    std::uint8_t group = 0;
    NetArray data;
    std::vector<std::int32_t> viewIds;  // first: the root object's view
    std::int32_t creator = 0;           // actor; 0 for room objects
    bool roomObject = false;
    NET_FIELDS(templateName, position, rotation, group, data, viewIds, creator, roomObject)
};

struct WireViewUpdate {
    std::int32_t viewId = 0;
    StreamValues values;
    NET_FIELDS(viewId, values)
};

// The updates of one stream message (a list on the wire). The first two live
// inside the record: most messages carry one view's update, and decoding
// them needs no heap block.
class ViewUpdates {
public:
    // A third update moves the whole list to the heap, as emplace_back shows.
    static constexpr std::size_t kInline = 2;
    ViewUpdates() = default;
    ViewUpdates(std::initializer_list<WireViewUpdate> updates) {
        for (const auto& u : updates) push_back(u);
    }

    // The updates live in one place at a time: while heap_ has elements inlineCount_ is 0, and
    // while heap_ is empty the inline array holds them all. size(), begin() and operator[] depend
    // on this.
    std::size_t size() const { return heap_.empty() ? inlineCount_ : heap_.size(); }
    bool empty() const { return size() == 0; }
    // Either storage is contiguous, so a plain pointer serves as the iterator. It goes stale when
    // emplace_back moves the list to the heap or the heap block grows.
    const WireViewUpdate* begin() const { return heap_.empty() ? inline_.data() : heap_.data(); }
    const WireViewUpdate* end() const { return begin() + size(); }
    // There is no range check; i has to be below size().
    const WireViewUpdate& operator[](std::size_t i) const { return begin()[i]; }
    void clear() {
        // The inline records keep their old contents until they are handed out again, and heap_
        // keeps its capacity. The next updates go inline again, since heap_ is empty.
        inlineCount_ = 0;
        heap_.clear();
    }
    // Returns a fresh record to fill in place. The reference holds only until the next call that
    // relocates the list: the third update moves the first two out of the inline array.
    WireViewUpdate& emplace_back() {
        if (heap_.empty() && inlineCount_ < kInline) {
            // The slot may still hold an update from before clear(), so it is reset to defaults
            // first.
            inline_[inlineCount_] = WireViewUpdate{};
            return inline_[inlineCount_++];
        }
        // Reached with both inline slots full or with the heap already in use. On the third update
        // room for 4 is reserved, the two inline records are moved over, inlineCount_ drops to 0
        // and the new record is appended, giving a size of 3.
        if (heap_.empty()) {
            heap_.reserve(kInline * 2);
            for (std::size_t i = 0; i < inlineCount_; ++i) heap_.push_back(std::move(inline_[i]));
            inlineCount_ = 0;
        }
        return heap_.emplace_back();
    }
    // Taken by value, so an element of this same list can be passed: the copy exists before
    // emplace_back moves the storage.
    void push_back(WireViewUpdate u) { emplace_back() = std::move(u); }

private:
    std::array<WireViewUpdate, kInline> inline_{};
    std::size_t inlineCount_ = 0;
    std::vector<WireViewUpdate> heap_;  // every update once there are more than kInline
};

struct WireFriend {
    std::string userId;
    bool online = false;
    std::string room;
    NET_FIELDS(userId, online, room)
};

// ---- client -> server -------------------------------------------------------

struct AuthenticateOp {
    // Static, so the kind is known from the type alone and takes no space in the object; it is not
    // in NET_FIELDS because it belongs to the message header.
    static constexpr MessageKind kKind = MessageKind::Authenticate;
    std::string appVersion, region, nickname, userId;
    NetHashtable authValues;
    NET_FIELDS(appVersion, region, nickname, userId, authValues)
};
struct JoinLobbyOp {
    static constexpr MessageKind kKind = MessageKind::JoinLobby;
    WireLobby lobby;
    NET_FIELDS(lobby)
};
struct LeaveLobbyOp {
    static constexpr MessageKind kKind = MessageKind::LeaveLobby;
    // Carries no information, yet it is listed in NET_FIELDS and so is part of the message's
    // bytes. LeftLobbyMsg, LeftRoomMsg and GetLobbyStatsOp have the same placeholder.
    std::uint8_t unused = 0;
    NET_FIELDS(unused)
};
struct CreateRoomOp {
    static constexpr MessageKind kKind = MessageKind::CreateRoom;
    std::string name;  // empty: the server makes one up
    WireRoomOptions options;
    WireLobby lobby;
    NET_FIELDS(name, options, lobby)
};
struct JoinRoomOp {
    static constexpr MessageKind kKind = MessageKind::JoinRoom;
    std::string name;
    bool createIfMissing = false;  // join or create
    bool rejoin = false;           // take back an inactive actor of the same user id
    WireRoomOptions options;       // when created
    WireLobby lobby;               // when created
    std::string passwordDigest = {};  // of a protected room
    NET_FIELDS(name, createIfMissing, rejoin, options, lobby, passwordDigest)
};
struct JoinRandomOp {
    static constexpr MessageKind kKind = MessageKind::JoinRandom;
    // The wanted room is described three ways: by property values, by player limit and by a filter
    // string within a lobby. The create fields matter only when createIfNone is set.
    NetHashtable expectedProperties;
    std::uint8_t expectedMaxPlayers = 0;
    WireLobby lobby;
    std::string sqlFilter;
    bool createIfNone = false;
    std::string createName;
    WireRoomOptions createOptions;
    NET_FIELDS(expectedProperties, expectedMaxPlayers, lobby, sqlFilter, createIfNone, createName, createOptions)
};
struct LeaveRoomOp {
    static constexpr MessageKind kKind = MessageKind::LeaveRoom;
    bool becomeInactive = false;
    NET_FIELDS(becomeInactive)
};

// Room (actor 0) or player properties, compare-and-set with expected values.
// The flags say which of the service's own fields are set too.
struct SetPropertiesOp {
    static constexpr MessageKind kKind = MessageKind::SetProperties;
    // Single bits, to be combined: flags 5 (kOpen and kMaxPlayers) sets isOpen and maxPlayers and
    // leaves the other three alone. The fields travel whether flagged or not, so a receiver has to
    // test the bit before using one; isOpen reads true by default even when nobody set it.
    enum : std::uint8_t { kOpen = 1, kVisible = 2, kMaxPlayers = 4, kNickname = 8, kLobbyKeys = 16 };
    std::int32_t actor = 0;
    NetHashtable properties;
    // The compare half of compare-and-set: the values the sender believes are current.
    // Player::SetCustomProperties leaves it empty by default.
    NetHashtable expected;
    std::uint8_t flags = 0;
    bool isOpen = true, isVisible = true;
    std::uint8_t maxPlayers = 0;
    std::string nickname;
    std::vector<std::string> lobbyKeys;
    NET_FIELDS(actor, properties, expected, flags, isOpen, isVisible, maxPlayers, nickname, lobbyKeys)
};
struct RaiseEventOp {
    static constexpr MessageKind kKind = MessageKind::RaiseEvent;
    std::uint8_t code = 0;
    NetValue payload;
    std::uint8_t receivers = 0;  // ReceiverGroup
    // Explicit actor numbers, next to the broader choice made by receivers.
    std::vector<std::int32_t> targetActors;
    std::uint8_t caching = 0;  // EventCaching
    NET_FIELDS(code, payload, receivers, targetActors, caching)
};
struct RpcOp {
    static constexpr MessageKind kKind = MessageKind::Rpc;
    std::int32_t viewId = 0;
    std::string method;
    NetArray args;
    std::uint8_t target = 0;  // RpcTarget
    // NetworkView::RPC fills this with an actor number only for RpcTarget::Player; for the group
    // targets it passes 0.
    std::int32_t targetActor = 0;
    NET_FIELDS(viewId, method, args, target, targetActor)
};
struct InstantiateOp {
    static constexpr MessageKind kKind = MessageKind::Instantiate;
    WireInstantiation record;
    NET_FIELDS(record)
};
struct DestroyOp {
    static constexpr MessageKind kKind = MessageKind::Destroy;
    std::int32_t viewId = 0;
    NET_FIELDS(viewId)
};
struct SerializeOp {
    static constexpr MessageKind kKind = MessageKind::Serialize;
    // A batch, so several views can be updated with one message; up to two updates are held
    // without the list's own heap block.
    ViewUpdates updates;
    NET_FIELDS(updates)
};
struct OwnershipRequestOp {
    static constexpr MessageKind kKind = MessageKind::OwnershipRequest;
    std::int32_t viewId = 0;
    std::int32_t currentOwner = 0;
    NET_FIELDS(viewId, currentOwner)
};
struct OwnershipTransferOp {
    static constexpr MessageKind kKind = MessageKind::OwnershipTransfer;
    std::int32_t viewId = 0;
    std::int32_t newOwner = 0;
    NET_FIELDS(viewId, newOwner)
};
// Removes buffered calls and/or cached events of an actor, or the buffered
// calls of one view (actor 0).
struct ClearBufferedOp {
    static constexpr MessageKind kKind = MessageKind::ClearBuffered;
    std::int32_t actor = 0;
    std::int32_t viewId = 0;
    // By default only calls are removed; clearing cached events has to be asked for.
    bool rpcs = true, events = false;
    NET_FIELDS(actor, viewId, rpcs, events)
};
struct SetMasterOp {
    static constexpr MessageKind kKind = MessageKind::SetMaster;
    std::int32_t actor = 0;
    NET_FIELDS(actor)
};
struct CloseConnectionOp {
    static constexpr MessageKind kKind = MessageKind::CloseConnection;
    std::int32_t actor = 0;
    NET_FIELDS(actor)
};
struct FindFriendsOp {
    static constexpr MessageKind kKind = MessageKind::FindFriends;
    std::vector<std::string> userIds;
    NET_FIELDS(userIds)
};
struct PingOp {
    static constexpr MessageKind kKind = MessageKind::Ping;
    double clientTime = 0;
    NET_FIELDS(clientTime)
};
struct GetLobbyStatsOp {
    static constexpr MessageKind kKind = MessageKind::GetLobbyStats;
    std::uint8_t unused = 0;
    NET_FIELDS(unused)
};

// ---- server -> client -------------------------------------------------------

struct AuthResultMsg {
    static constexpr MessageKind kKind = MessageKind::AuthResult;
    // Tells success from refusal; code and message are there to explain the result.
    bool ok = false;
    std::int32_t code = 0;
    std::string message;
    std::string userId;  // the one in use (made up when the client sent none)
    NetHashtable data;   // returned by the authentication hook
    double serverTime = 0;
    NET_FIELDS(ok, code, message, userId, data, serverTime)
};
struct JoinedLobbyMsg {
    static constexpr MessageKind kKind = MessageKind::JoinedLobby;
    WireLobby lobby;
    NET_FIELDS(lobby)
};
struct LeftLobbyMsg {
    static constexpr MessageKind kKind = MessageKind::LeftLobby;
    std::uint8_t unused = 0;
    NET_FIELDS(unused)
};
struct RoomListMsg {
    static constexpr MessageKind kKind = MessageKind::RoomList;
    std::vector<WireRoomEntry> rooms;
    NET_FIELDS(rooms)
};
struct LobbyStatsMsg {
    static constexpr MessageKind kKind = MessageKind::LobbyStatsInfo;
    std::uint32_t rooms = 0, players = 0, playersInRooms = 0, playersInLobby = 0;
    NET_FIELDS(rooms, players, playersInRooms, playersInLobby)
};
// Which operation a join result answers.
enum class JoinOperation : std::uint8_t { Create = 0, Join = 1, JoinRandom = 2 };
struct JoinFailedMsg {
    static constexpr MessageKind kKind = MessageKind::JoinFailed;
    // Travels as a raw byte, so a reader has to convert it to JoinOperation itself; values above 2
    // name no enumerator. JoinedRoomMsg uses the same numbering.
    std::uint8_t operation = 0;  // JoinOperation
    std::int32_t code = 0;
    std::string message;
    NET_FIELDS(operation, code, message)
};
struct JoinedRoomMsg {
    static constexpr MessageKind kKind = MessageKind::JoinedRoom;
    std::uint8_t operation = 0;  // JoinOperation
    // Tells a room made by this operation from one that already existed, which matters for
    // join-or-create, where either can happen.
    bool created = false;
    WireRoom room;
    // The receiver's own actor number, by which it can find itself among room.players.
    std::int32_t localActor = 0;
    double serverTime = 0;
    NET_FIELDS(operation, created, room, localActor, serverTime)
};
struct LeftRoomMsg {
    static constexpr MessageKind kKind = MessageKind::LeftRoom;
    std::uint8_t unused = 0;
    NET_FIELDS(unused)
};
struct PlayerJoinedMsg {
    static constexpr MessageKind kKind = MessageKind::PlayerJoined;
    WirePlayer player;
    bool rejoined = false;
    NET_FIELDS(player, rejoined)
};
struct PlayerLeftMsg {
    static constexpr MessageKind kKind = MessageKind::PlayerLeft;
    std::int32_t actor = 0;
    // Tells a player who may come back, as JoinRoomOp's rejoin allows, from one who is gone for
    // good.
    bool inactive = false;
    NET_FIELDS(actor, inactive)
};
struct MasterChangedMsg {
    static constexpr MessageKind kKind = MessageKind::MasterChanged;
    std::int32_t actor = 0;
    NET_FIELDS(actor)
};
// The reported counterpart of SetPropertiesOp: the same fields without expected, plus the sender.
// As there, the flags decide which of the service's own fields hold a new value; an unflagged one
// has to be ignored.
struct PropertiesChangedMsg {
    static constexpr MessageKind kKind = MessageKind::PropertiesChanged;
    std::int32_t actor = 0;  // 0: the room
    std::int32_t sender = 0;
    NetHashtable properties;  // only the written keys; null = deleted
    std::uint8_t flags = 0;   // SetPropertiesOp flags
    bool isOpen = true, isVisible = true;
    std::uint8_t maxPlayers = 0;
    std::string nickname;
    std::vector<std::string> lobbyKeys;
    NET_FIELDS(actor, sender, properties, flags, isOpen, isVisible, maxPlayers, nickname, lobbyKeys)
};
struct EventMsg {
    static constexpr MessageKind kKind = MessageKind::EventMsg;
    std::uint8_t code = 0;
    NetValue payload;
    std::int32_t sender = 0;
    // A 32-bit count of milliseconds wraps after about 49.7 days, so differences between two
    // stamps are best taken in unsigned arithmetic: from 4294967290 to 4 is 10 ms.
    std::uint32_t timeMs = 0;
    NET_FIELDS(code, payload, sender, timeMs)
};
// What a receiver needs of an RpcOp: view, method and arguments stay, while target and targetActor
// give way to sender and time. These are the parts NetworkView::InvokeRpc works from.
struct RpcMsg {
    static constexpr MessageKind kKind = MessageKind::RpcMsg;
    std::int32_t viewId = 0;
    std::string method;
    NetArray args;
    std::int32_t sender = 0;
    std::uint32_t timeMs = 0;
    NET_FIELDS(viewId, method, args, sender, timeMs)
};
struct InstantiatedMsg {
    static constexpr MessageKind kKind = MessageKind::Instantiated;
    WireInstantiation record;
    std::int32_t sender = 0;
    std::uint32_t timeMs = 0;
    NET_FIELDS(record, sender, timeMs)
};
struct DestroyedMsg {
    static constexpr MessageKind kKind = MessageKind::Destroyed;
    std::int32_t viewId = 0;
    std::int32_t sender = 0;
    NET_FIELDS(viewId, sender)
};
struct SerializedMsg {
    static constexpr MessageKind kKind = MessageKind::Serialized;
    // One sender and one time stand for the whole batch, so they are not repeated in each update.
    std::int32_t sender = 0;
    std::uint32_t timeMs = 0;
    ViewUpdates updates;
    NET_FIELDS(sender, timeMs, updates)
};
struct OwnershipRequestedMsg {
    static constexpr MessageKind kKind = MessageKind::OwnershipRequested;
    std::int32_t viewId = 0;
    std::int32_t requester = 0;
    NET_FIELDS(viewId, requester)
};
struct OwnershipChangedMsg {
    static constexpr MessageKind kKind = MessageKind::OwnershipChanged;
    std::int32_t viewId = 0;
    std::int32_t newOwner = 0;
    // Carried along so that a receiver can report both sides of the change without having kept the
    // old owner.
    std::int32_t previousOwner = 0;
    NET_FIELDS(viewId, newOwner, previousOwner)
};
struct FriendListMsg {
    static constexpr MessageKind kKind = MessageKind::FriendList;
    std::vector<WireFriend> friends;
    NET_FIELDS(friends)
};
struct PongMsg {
    static constexpr MessageKind kKind = MessageKind::Pong;
    double clientTime = 0;
    double serverTime = 0;
    NET_FIELDS(clientTime, serverTime)
};
struct DisconnectedMsg {
    static constexpr MessageKind kKind = MessageKind::Disconnected;
    // A raw byte like the other enumerations in these messages; the receiver converts it.
    std::uint8_t cause = 0;  // DisconnectCause
    std::string message;
    NET_FIELDS(cause, message)
};
struct ErrorInfoMsg {
    static constexpr MessageKind kKind = MessageKind::ErrorInfo;
    std::int32_t code = 0;
    std::string message;
    NET_FIELDS(code, message)
};

}  // namespace engine::net
