#pragma once
// Enumerations and small records shared by the client API, the wire messages
// and the server core.

#include <cstdint>
#include <string>

#include "platform/net/Fields.h"
#include "platform/net/NetValue.h"

namespace engine::net {

// Who receives a raised event.
enum class ReceiverGroup : std::uint8_t { Others = 0, All = 1, MasterClient = 2 };

// What the room cache does with a raised event.
enum class EventCaching : std::uint8_t {
    DoNotCache = 0,
    AddToRoomCache = 1,        // kept for later joiners until the sender leaves
    AddToRoomCacheGlobal = 2,  // kept until removed, also after the sender left
    RemoveFromRoomCache = 3,   // removes the sender's cached events of that code (0: any)
};

// Targets of a remote call.
enum class RpcTarget : std::uint8_t {
    All = 0,
    Others = 1,
    MasterClient = 2,
    AllBuffered = 3,
    OthersBuffered = 4,
    AllViaServer = 5,
    AllBufferedViaServer = 6,
    Player = 7,  // one player, see the call with a target player
};

enum class LobbyType : std::uint8_t { Default = 0, SqlLobby = 2 };

// Who may take over a network view.
enum class OwnershipOption : std::uint8_t { Fixed = 0, Takeover = 1, Request = 2 };

enum class DisconnectCause : std::uint8_t {
    None = 0,
    DisconnectByClientLogic = 1,
    DisconnectByServerLogic = 2,   // closed by the server (e.g. a kick by the master client)
    CustomAuthenticationFailed = 3,
    InvalidAuthentication = 4,
    ServerUnavailable = 5,          // nothing to connect to
    ClientTimeout = 6,
    ServerTimeout = 7,
    InvalidRegion = 8,              // the region asked for is not served (unknown code, or another server's)
};
const char* DisconnectCauseName(DisconnectCause cause);

enum class ClientState : std::uint8_t {
    PeerCreated = 0,
    Authenticating,
    ConnectedToMasterServer,
    JoiningLobby,
    JoinedLobby,
    Joining,
    Joined,
    Leaving,
    Disconnecting,
    Disconnected,
};
const char* ClientStateName(ClientState state);

// Operation result codes.
namespace ErrorCode {
constexpr std::int32_t Ok = 0;
constexpr std::int32_t OperationNotAllowedInCurrentState = -3;
constexpr std::int32_t InvalidOperation = -2;
constexpr std::int32_t InternalServerError = -1;
constexpr std::int32_t InvalidAuthentication = 32767;
constexpr std::int32_t GameIdAlreadyExists = 32766;
constexpr std::int32_t GameFull = 32765;
constexpr std::int32_t GameClosed = 32764;
constexpr std::int32_t NoRandomMatchFound = 32760;
constexpr std::int32_t GameDoesNotExist = 32758;
constexpr std::int32_t CustomAuthenticationFailed = 32755;
constexpr std::int32_t InvalidSqlFilter = 32754;
constexpr std::int32_t JoinFailedWithRejoinerNotFound = 32748;
// The room cache (kept for late joiners) is at its budget: the write was refused.
constexpr std::int32_t RoomCacheFull = 32740;
// Lobby-listed properties over the server's bounds (too many keys or too long a value).
constexpr std::int32_t LobbyListingTooLarge = 32739;
// A protected room joined without its password digest, or with another one.
constexpr std::int32_t WrongPassword = 32738;
}  // namespace ErrorCode

struct LobbyRef {
    std::string name;  // empty: the default lobby
    LobbyType type = LobbyType::Default;
    bool IsDefault() const { return name.empty() && type == LobbyType::Default; }
    bool operator==(const LobbyRef&) const = default;
};

// The settings of a room, declared once: the client's options and room, the
// wire's room records and the server's room all embed this.
struct RoomSettings {
    std::uint8_t maxPlayers = 0;  // 0: no limit
    bool isVisible = true;
    bool isOpen = true;
    std::int32_t playerTtl = 0;       // ms an inactive player is kept; -1 forever
    std::int32_t emptyRoomTtl = 0;    // ms an empty room is kept
    bool cleanupCacheOnLeave = true;  // a leaving player's objects, calls and events go with him
    bool publishUserId = true;
    NET_FIELDS(maxPlayers, isVisible, isOpen, playerTtl, emptyRoomTtl, cleanupCacheOnLeave, publishUserId)

    bool operator==(const RoomSettings&) const = default;
    RoomSettings& settings() { return *this; }
    const RoomSettings& settings() const { return *this; }
};

// Options of a new room.
struct RoomOptions : RoomSettings {
    NetHashtable customRoomProperties;
    std::vector<std::string> customRoomPropertiesForLobby;  // keys listed in the lobby
    // RoomPasswordDigest(name, password) of a protected room; empty: open to all. Only the server keeps it:
    // it is never listed nor sent to the room's players.
    std::string passwordDigest;
};

// The digest a protected room is created and joined with: lower-case hex SHA-256 of name + "\n" + password.
std::string RoomPasswordDigest(const std::string& roomName, const std::string& password);

struct FriendInfo {
    std::string userId;
    bool isOnline = false;
    std::string room;  // empty when not in a room
    bool IsInRoom() const { return !room.empty(); }
};

struct LobbyStats {
    std::uint32_t rooms = 0;
    std::uint32_t players = 0;          // every connected player
    std::uint32_t playersInRooms = 0;
    std::uint32_t playersInLobby = 0;   // connected and not in a room
};

}  // namespace engine::net
