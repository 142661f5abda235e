#pragma once
// The server's state of one room: its actors, properties, master client and
// the ordered room cache (instantiations, buffered calls, cached events) that
// later joiners receive. Only the server core touches it, on its one thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/Protocol.h"

namespace engine::net {

using ConnectionId = std::uint32_t;
struct ServerPeer;  // the core's state of one connection

struct ServerActor {
    std::int32_t number = 0;
    ConnectionId connection = 0;  // 0 while inactive
    ServerPeer* peer = nullptr;   // the connection playing it; null while inactive
    std::string nickname, userId;
    NetHashtable properties;
    bool inactive = false;
    double inactiveSince = 0;

    WirePlayer ToWire() const { return WirePlayer{number, nickname, userId, properties, inactive}; }
};

struct CacheEntry {
    enum class Kind : std::uint8_t { Instantiation, Rpc, Event };
    Kind kind = Kind::Event;
    std::int32_t actor = 0;            // sender; 0 for room objects and global events
    std::int32_t writer = 0;           // who sent it: the actor whose cache share it takes
    std::vector<std::int32_t> viewIds;  // Instantiation: all its views; Rpc: the one view
    std::uint8_t code = 0;             // Event
    NetValue payload;                  // Event (for removal by content)
    Packet packet;                     // as delivered, replayed unchanged
    std::size_t Bytes() const { return packet ? packet->size() : 0; }
};

// What the room cache holds, in all or of one writer.
struct CacheUse {
    std::size_t bytes = 0;
    std::size_t entries = 0;
};

// One active actor as routing sees it: the room's receivers lie together,
// so a message to the room reads one small array instead of every actor's
// record, and reaches each connection without a lookup.
struct ServerReceiver {
    std::int32_t actor = 0;
    ConnectionId connection = 0;
    ServerPeer* peer = nullptr;
    bool replaying = false;  // the peer's flag: what it is sent waits behind its replay
};

struct ServerRoom : RoomSettings {
    std::string name;
    std::string appVersion;
    WireLobby lobby;
    NetHashtable properties;
    std::vector<std::string> lobbyKeys;
    std::string passwordDigest;  // empty: open to all; never listed nor sent

    std::vector<ServerActor> actors;  // join order
    // The active actors in join order; RebuildReceivers after any change of
    // who is in the room or active.
    std::vector<ServerReceiver> receivers;
    std::int32_t master = 0;
    std::int32_t nextActor = 1;
    std::vector<CacheEntry> cache;  // change through AddToCache and the removals below
    CacheUse cacheUse;
    std::unordered_map<std::int32_t, CacheUse> cacheUseBy;  // by writer
    std::uint64_t serial = 0;  // the server's id of this room (its timers name it)
    std::map<std::int32_t, std::int32_t> owners;  // view id -> owner actor, after transfers
    // Since when nobody may play in it: its last active player left with no
    // inactive one waiting, or the last inactive one's time ran out.
    std::optional<double> emptySince;
    double expiryDue = -1;  // its one timer in the core, -1 for none
    bool listDirty = false;  // waits in the core's list of changed listings
    std::size_t listedBytes = 0;  // encoded size of the lobby-listed values (search cost)
    bool removed = false;

    void RebuildReceivers();
    ServerActor* FindActor(std::int32_t number);
    ServerActor* FindByUser(const std::string& userId);
    int ActiveCount() const { return static_cast<int>(receivers.size()); }
    int TotalCount() const { return static_cast<int>(actors.size()); }
    bool IsFull() const { return maxPlayers != 0 && TotalCount() >= maxPlayers; }
    // The lowest active actor number, 0 when nobody is active.
    std::int32_t LowestActive() const;
    NetHashtable LobbyProperties() const;
    WireRoom ToWire() const;
    WireRoomEntry ToListEntry() const;
    // The owner the server knows for a view: transferred owner, else the
    // creator of its instantiation, else the fallback (scene view: the room).
    std::int32_t OwnerOf(std::int32_t viewId, std::int32_t fallback) const;
    // Owner when active, else the master client.
    std::int32_t ControllerOf(std::int32_t viewId, std::int32_t fallback);

    void AddToCache(CacheEntry entry);
    CacheUse UseOf(std::int32_t writer) const;
    // Brings the totals back in line after entries went.
    void RecountCache();

    // Room cache removals; each returns how many entries went.
    int RemoveViewEntries(std::int32_t viewId);  // the instantiation holding it (if any) and its calls
    int RemoveActorEntries(std::int32_t actor, bool rpcs, bool events, bool instantiations);
    int RemoveCachedEvents(std::int32_t actor, std::uint8_t code, const NetValue& contentFilter);
};

}  // namespace engine::net
