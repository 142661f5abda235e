#pragma once
// The room server: lobbies and room lists, matchmaking, rooms with actors,
// master client, properties with compare-and-set, events and the room cache,
// remote calls, network objects, ownership, friends and the server clock.
//
// Single-threaded and driven by calls: a transport opens and closes
// connections, hands in each received message and advances the clock; the
// core answers through IServerOutput. The same core serves the in-process
// transport and a standalone server over the network.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/net/ChatChannelService.h"
#include "platform/net/ConnectionTable.h"
#include "platform/net/PacketPool.h"
#include "platform/net/ServerRoom.h"

namespace engine::net {

struct RelayEventOp;
struct RelayRpcOp;

class IServerOutput {
public:
    virtual ~IServerOutput() = default;
    virtual void Send(ConnectionId to, const Packet& packet, bool reliable) = 0;
    // The server ends this connection after what it sent before.
    virtual void Close(ConnectionId connection) = 0;
    // A room came up (created by this connection) or went away: for a
    // transport's log. Nothing to do by default.
    virtual void RoomOpened(const ServerRoom& /*room*/, ConnectionId /*creator*/) {}
    virtual void RoomClosed(const ServerRoom& /*room*/) {}
};

struct AuthRequest {
    std::string appVersion, region, nickname, userId;
    NetHashtable values;  // the client's custom-authentication values
};
struct AuthDecision {
    bool accept = true;
    std::string message;  // why it was refused
    std::string userId;   // replaces the client's user id when not empty
    NetHashtable data;    // handed back to the client
};

// What a room keeps for late joiners (cached events, buffered calls,
// instantiation records). A write past it is refused with an error to its
// sender; nothing kept is dropped to make room.
struct RoomCacheBudget {
    std::size_t roomBytes = 4u << 20;
    std::size_t roomEntries = 2000;
    int actorPercent = 50;  // the share of both that what one player sent may take
    // A joiner receives the kept messages at this pace (the first 64 KiB at
    // once), so one replay cannot crowd out the other rooms' traffic.
    std::size_t replayBytesPerSecond = 8u << 20;
    std::size_t ActorBytes() const { return roomBytes * static_cast<std::size_t>(actorPercent) / 100; }
    std::size_t ActorEntries() const { return roomEntries * static_cast<std::size_t>(actorPercent) / 100; }
};

// Bounds on lobby work: what rooms may list and what one search may cost.
struct LobbyBounds {
    std::size_t listedKeys = 32;
    std::size_t listedValueBytes = 256;  // one listed value, encoded
    std::size_t filterBytes = 1024;
    // Units of work one random join may spend matching: per room examined,
    // (filter bytes + 1) x (listed bytes + 16). Past it the search ends with
    // no match.
    std::uint64_t searchWork = 16'000'000;
};

struct ServerOptions {
    // Decides every connection; none accepts all.
    std::function<AuthDecision(const AuthRequest&)> authenticate;
    // Server log lines (refused or malformed input); none writes to stderr.
    std::function<void(std::string_view)> log;
    RoomCacheBudget cache = {};
    LobbyBounds lobby = {};
    // Chat sessions must name this application id; empty takes any.
    std::string chatAppId = {};
    ChatLimits chat = {};
    // The region this server serves; a client that asks for another one is refused (InvalidRegion).
    // Empty serves any.
    std::string region = {};
};

// The core's state of one connection.
struct ServerPeer {
    // What routing reads for every message, together at the front.
    ConnectionId id = 0;
    bool authenticated = false;
    bool inLobby = false;
    // The room cache is on its way to this joiner: what the room sends
    // meanwhile waits behind it in replay (delivered in order).
    bool replaying = false;
    std::int32_t actor = 0;
    ServerRoom* room = nullptr;

    AuthRequest auth;
    WireLobby lobby;
    std::deque<std::pair<Packet, bool>> replay;
    double replayCredit = 0;
};

struct ServerCounters {
    std::uint64_t messagesIn = 0, messagesOut = 0, bytesIn = 0, bytesOut = 0, dropped = 0;
};

class ServerCore {
public:
    explicit ServerCore(IServerOutput& output, ServerOptions options = {});
    ~ServerCore();
    ServerCore(const ServerCore&) = delete;
    ServerCore& operator=(const ServerCore&) = delete;

    // A transport connection came up; the client authenticates next.
    ConnectionId Open();
    // The connection went away: its player leaves its room (inactive when the
    // room keeps players).
    void Lost(ConnectionId connection);
    // One message from a connection. Malformed input is logged and dropped.
    // Its work is the message's own: expiry and lobby lists wait for Advance.
    void Receive(ConnectionId connection, std::span<const std::uint8_t> bytes, bool reliable = true);
    // Sets the clock (seconds, never goes back), expires the players and rooms
    // whose time to live ran out (by their deadlines, not a walk over every
    // room), paces replays to joiners and sends pending room-list updates.
    // A transport calls it once per service tick.
    void Advance(double now);
    double Now() const { return now_; }

    LobbyStats Stats() const;
    const ServerCounters& counters() const { return counters_; }
    // Read access for tests and tools.
    const ServerRoom* FindRoom(std::string_view appVersion, std::string_view name) const;
    std::size_t RoomCount() const { return rooms_.size(); }

    const ChatChannelService& chat() const { return chat_; }

    // Buffers made for sent messages (not reused ones): flat once traffic is steady.
    std::uint64_t PacketBuffersMade() const { return packets_.made(); }

private:
    using Peer = ServerPeer;

    template <class M>
    void SendTo(ConnectionId to, const M& message, bool reliable = true) {
        SendPacket(to, Pack(message), reliable);
    }
    template <class M>
    Packet Pack(const M& message) {
        return packets_.Encode(message);
    }
    void SendPacket(ConnectionId to, const Packet& packet, bool reliable);
    void SendPacket(Peer& to, const Packet& packet, bool reliable);
    void SendNow(ConnectionId to, const Packet& packet, bool reliable);
    void PaceReplays(double elapsed);
    void StopReplay(Peer& peer);
    // The peer's replay flag, and its copy in its room's receivers.
    void SetReplaying(Peer& peer, bool replaying);
    // False (with an error to the peer and a log line) when the write would
    // take the room cache or the peer's share past the budget.
    bool CacheAdmits(Peer& peer, ServerRoom& room, std::size_t bytes, const char* what);
    // Whether the listed keys and their values in props are within the lobby bounds.
    bool ListingFits(const NetHashtable& props, const std::vector<std::string>& keys, std::string& why) const;
    void MarkListed(ServerRoom& room);
    // Timers: each room has at most one, at its next deadline (an inactive
    // player's return limit, else the end of its empty-room time), always
    // later than now; Advance takes at most this many a call.
    static constexpr int kExpiriesPerAdvance = 256;
    // When an inactive player's place runs out; -1 when it never does.
    static double ReturnLimit(const ServerRoom& room, const ServerActor& actor);
    // The room's next deadline, -1 for none.
    double NextDeadline(const ServerRoom& room) const;
    void ScheduleExpiry(ServerRoom& room);
    void Expire(ServerRoom& room);
    void Log(std::string message);
    void Error(Peer& peer, std::int32_t code, std::string message);
    std::uint32_t TimeMs() const;

    void Dispatch(Peer& peer, std::span<const std::uint8_t> bytes, bool reliable);
    // One handler per client message, called with the decoded message.
    void On(Peer& peer, const AuthenticateOp& op, bool reliable);
    void On(Peer& peer, const JoinLobbyOp& op, bool reliable);
    void On(Peer& peer, const LeaveLobbyOp& op, bool reliable);
    void On(Peer& peer, const PingOp& op, bool reliable);
    void On(Peer& peer, const GetLobbyStatsOp& op, bool reliable);
    void On(Peer& peer, const CreateRoomOp& op, bool reliable);
    void On(Peer& peer, const JoinRoomOp& op, bool reliable);
    void On(Peer& peer, const JoinRandomOp& op, bool reliable);
    void On(Peer& peer, const LeaveRoomOp& op, bool reliable);
    void On(Peer& peer, const FindFriendsOp& op, bool reliable);

    // In-room operations (ServerRoomOps.cpp).
    void On(Peer& peer, const SetPropertiesOp& op, bool reliable);
    void On(Peer& peer, const RelayEventOp& op, bool reliable);
    void On(Peer& peer, const RelayRpcOp& op, bool reliable);
    void On(Peer& peer, const InstantiateOp& op, bool reliable);
    void On(Peer& peer, const DestroyOp& op, bool reliable);
    void On(Peer& peer, const SerializeOp& op, bool reliable);
    void On(Peer& peer, const OwnershipRequestOp& op, bool reliable);
    void On(Peer& peer, const OwnershipTransferOp& op, bool reliable);
    void On(Peer& peer, const ClearBufferedOp& op, bool reliable);
    void On(Peer& peer, const SetMasterOp& op, bool reliable);
    void On(Peer& peer, const CloseConnectionOp& op, bool reliable);

    ServerRoom* CreateRoom(Peer& peer, std::string name, const WireRoomOptions& options, const WireLobby& lobby);
    // Checks open / full and adds the peer (or takes back its inactive actor).
    bool TryEnter(Peer& peer, ServerRoom& room, JoinOperation op, bool created, bool rejoin,
                  const std::string& passwordDigest = {});
    void Enter(Peer& peer, ServerRoom& room, JoinOperation op, bool created, ServerActor* rejoining);
    // The peer's actor leaves; inactive keeps its slot for the room's player time to live.
    void LeaveRoom(Peer& peer, bool inactive);
    void RemoveActor(ServerRoom& room, std::int32_t actor);
    void ElectMaster(ServerRoom& room);
    void DestroyRoom(ServerRoom& room);
    // Where a peer's room changes (kept counts for the lobby statistics).
    void SetRoom(Peer& peer, ServerRoom* room, std::int32_t actor);
    void SetInLobby(Peer& peer, bool inLobby);
    // Drops a peer's record and every index naming it.
    void ForgetPeer(ConnectionId id);
    void FlushLobbies();
    void SendFullList(Peer& peer);
    ServerRoom* Find(const std::string& appVersion, const std::string& name);
    static std::string RoomKey(std::string_view appVersion, std::string_view name);
    Peer* PeerOf(ConnectionId id);

    // Delivery to the room's active actors.
    void ToActors(ServerRoom& room, const Packet& packet, bool reliable, std::int32_t except = -1);
    void ToActor(ServerRoom& room, std::int32_t actor, const Packet& packet, bool reliable);

    IServerOutput& out_;
    ServerOptions options_;
    double now_ = 0;
    ConnectionId nextConnection_ = 1;
    std::uint64_t roomCounter_ = 0;  // for made-up room names
    std::uint64_t serialCounter_ = 0;
    // Looked up once per message; rooms name their receivers directly.
    ConnectionTable<Peer> peers_;
    // By serial, so in creation order (random joins take the oldest); a
    // closed room stays until the next lobby flush has listed it as gone.
    std::map<std::uint64_t, std::unique_ptr<ServerRoom>> rooms_;
    std::unordered_map<std::string, ServerRoom*> byName_;  // RoomKey -> open room
    std::multimap<double, std::uint64_t> timers_;  // due time -> room serial
    std::unordered_set<ConnectionId> replaying_;
    // Lobby work of the next flush: rooms whose listing changed, peers in lobbies.
    std::vector<ServerRoom*> listChanged_;
    std::unordered_set<ConnectionId> inLobby_;
    std::unordered_multimap<std::string, ConnectionId> byUser_;  // authenticated peers by user id
    std::size_t openRooms_ = 0, authenticated_ = 0, inRooms_ = 0;
    PacketPool packets_;
    ServerCounters counters_;
    bool lobbiesDirty_ = false;
    ChatChannelService chat_;
};

}  // namespace engine::net
