/*
 * Holds one room's bookkeeping: finding actors, building the wire forms sent to clients, and
 * keeping the replay cache in step with its byte and entry totals. Adding an entry raises the
 * totals in place, while the removals erase first and recount afterwards. View ownership draws on
 * two sources, the owners table and the cached instantiation records, so removing an instantiation
 * also erases the table rows of its views. The receivers array copies data out of the actors and
 * has to be rebuilt when they change.
 */
#include "platform/net/ServerRoom.h"

#include <algorithm>

#include "platform/net/ServerCore.h"

namespace engine::net {

// The pointer leads into the actors vector, so adding or erasing an actor can invalidate it.
ServerActor* ServerRoom::FindActor(std::int32_t number) {
    for (auto& a : actors)
        if (a.number == number) return &a;
    return nullptr;
}

ServerActor* ServerRoom::FindByUser(const std::string& userId) {
    // Several actors may have no user id; without this check an empty id would match the first of
    // them.
    if (userId.empty()) return nullptr;
    for (auto& a : actors)
        if (a.userId == userId) return &a;
    return nullptr;
}

// The replaying flag is copied here, so a later change of the peer's flag must also be written to
// its receiver.
void ServerRoom::RebuildReceivers() {
    receivers.clear();
    for (auto& a : actors)
        if (!a.inactive && a.peer) receivers.push_back(ServerReceiver{a.number, a.connection, a.peer, a.peer->replaying});
}

std::int32_t ServerRoom::LowestActive() const {
    std::int32_t best = 0;
    // Zero doubles as "none found yet", which works because numbering starts at 1: active actors
    // 4, 2, 7 give 4, then 2, and 2 stays.
    for (auto& a : actors)
        if (!a.inactive && (best == 0 || a.number < best)) best = a.number;
    return best;
}

NetHashtable ServerRoom::LobbyProperties() const {
    NetHashtable t;
    // A listed key with no current value is skipped rather than sent as null.
    for (auto& key : lobbyKeys)
        if (const NetValue* v = properties.Find(NetKey(key))) t.Set(NetKey(key), *v);
    return t;
}

WireRoom ServerRoom::ToWire() const {
    WireRoom w;
    w.name = name;
    w.lobby = lobby;
    w.settings() = settings();
    w.properties = properties;
    w.lobbyKeys = lobbyKeys;
    w.masterActor = master;
    w.players.reserve(actors.size());
    for (auto& a : actors) {
        WirePlayer p = a.ToWire();
        // Only the outgoing copy loses the id; the stored actor keeps it for FindByUser.
        if (!publishUserId) p.userId.clear();
        w.players.push_back(std::move(p));
    }
    return w;
}

WireRoomEntry ServerRoom::ToListEntry() const {
    WireRoomEntry e;
    e.name = name;
    e.playerCount = TotalCount();
    e.maxPlayers = maxPlayers;
    e.isOpen = isOpen;
    e.isVisible = isVisible;
    // A hidden room is listed as removed, and its properties are then left out.
    e.removed = removed || !isVisible;
    if (!e.removed) e.properties = LobbyProperties();
    return e;
}

std::int32_t ServerRoom::OwnerOf(std::int32_t viewId, std::int32_t fallback) const {
    // A transfer leaves the instantiation record naming its creator, so the table must be
    // consulted first.
    if (auto it = owners.find(viewId); it != owners.end()) return it->second;
    for (auto& e : cache) {
        if (e.kind != CacheEntry::Kind::Instantiation) continue;
        if (std::find(e.viewIds.begin(), e.viewIds.end(), viewId) != e.viewIds.end()) return e.actor;
    }
    return fallback;
}

std::int32_t ServerRoom::ControllerOf(std::int32_t viewId, std::int32_t fallback) {
    std::int32_t owner = OwnerOf(viewId, fallback);
    ServerActor* a = owner ? FindActor(owner) : nullptr;
    // Owner 0 or an owner no longer in the room also falls to the master: with master 1, a view
    // owned by inactive actor 3 is controlled by 1.
    return a && !a->inactive ? owner : master;
}

void ServerRoom::AddToCache(CacheEntry entry) {
    // Size and writer are read before the entry is moved into the cache. The budget is not checked
    // here.
    std::size_t bytes = entry.Bytes();
    cacheUse.bytes += bytes;
    ++cacheUse.entries;
    // The share is charged to the writer, since actor may be 0 for an entry that a player sent.
    CacheUse& mine = cacheUseBy[entry.writer];
    mine.bytes += bytes;
    ++mine.entries;
    cache.push_back(std::move(entry));
}

CacheUse ServerRoom::UseOf(std::int32_t writer) const {
    auto it = cacheUseBy.find(writer);
    return it == cacheUseBy.end() ? CacheUse{} : it->second;
}

void ServerRoom::RecountCache() {
    cacheUse = {};
    cacheUseBy.clear();
    for (auto& e : cache) {
        cacheUse.bytes += e.Bytes();
        ++cacheUse.entries;
        CacheUse& mine = cacheUseBy[e.writer];
        mine.bytes += e.Bytes();
        ++mine.entries;
    }
}

// One view stands for its whole object: if an instantiation holds views 11 and 12, removing 12
// also drops the calls on 11.
int ServerRoom::RemoveViewEntries(std::int32_t viewId) {
    std::vector<std::int32_t> views{viewId};
    for (auto& e : cache) {
        if (e.kind == CacheEntry::Kind::Instantiation &&
            std::find(e.viewIds.begin(), e.viewIds.end(), viewId) != e.viewIds.end()) {
            // Copied, because the erase below destroys the entry that holds the list.
            views = e.viewIds;
            break;
        }
    }
    auto holdsView = [&](const CacheEntry& e) {
        if (e.kind == CacheEntry::Kind::Event) return false;
        for (auto v : e.viewIds)
            if (std::find(views.begin(), views.end(), v) != views.end()) return true;
        return false;
    };
    auto before = cache.size();
    std::erase_if(cache, holdsView);
    // Runs even when no cache entry matched, so a transferred view without a record loses its
    // owner too.
    for (auto v : views) owners.erase(v);
    if (cache.size() != before) RecountCache();
    return static_cast<int>(before - cache.size());
}

int ServerRoom::RemoveActorEntries(std::int32_t actor, bool rpcs, bool events, bool instantiations) {
    std::vector<std::int32_t> goneViews;
    auto before = cache.size();
    std::erase_if(cache, [&](const CacheEntry& e) {
        // Matches the actor field, not the writer, so passing 0 selects room objects and global
        // events.
        if (e.actor != actor) return false;
        switch (e.kind) {
            case CacheEntry::Kind::Rpc: return rpcs;
            case CacheEntry::Kind::Event: return events;
            case CacheEntry::Kind::Instantiation:
                if (instantiations) goneViews.insert(goneViews.end(), e.viewIds.begin(), e.viewIds.end());
                return instantiations;
        }
        return false;
    });
    if (!goneViews.empty()) {
        // Calls on the removed objects go with them, whoever sent them.
        std::erase_if(cache, [&](const CacheEntry& e) {
            // A call entry must carry its one view, as front() needs a non-empty list.
            return e.kind == CacheEntry::Kind::Rpc &&
                   std::find(goneViews.begin(), goneViews.end(), e.viewIds.front()) != goneViews.end();
        });
        for (auto v : goneViews) owners.erase(v);
    }
    if (cache.size() != before) RecountCache();
    return static_cast<int>(before - cache.size());
}

int ServerRoom::RemoveCachedEvents(std::int32_t actor, std::uint8_t code, const NetValue& contentFilter) {
    // A filter that is not a table gives null here and, like an empty table, does not narrow the
    // removal.
    const NetHashtable* filter = contentFilter.Get<NetHashtable>();
    auto before = cache.size();
    std::erase_if(cache, [&](const CacheEntry& e) {
        if (e.kind != CacheEntry::Kind::Event || e.actor != actor) return false;
        // Code 0 matches every event code.
        if (code != 0 && e.code != code) return false;
        if (filter && !filter->empty()) {
            const NetHashtable* p = e.payload.Get<NetHashtable>();
            if (!p) return false;
            // The payload may hold more than the filter asks: {a:1} matches {a:1, b:2} but not
            // {a:2}.
            for (auto& [k, v] : *filter) {
                const NetValue* have = p->Find(k);
                if (!have || !(*have == v)) return false;
            }
        }
        return true;
    });
    if (cache.size() != before) RecountCache();
    return static_cast<int>(before - cache.size());
}

}  // namespace engine::net
