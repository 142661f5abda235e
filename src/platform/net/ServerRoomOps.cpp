// The in-room operations of the server core.

#include <algorithm>
#include <unordered_map>

#include "platform/net/MessageCodec.h"
#include "platform/net/RelayMessages.h"
#include "platform/net/ServerCore.h"

namespace engine::net {

// Runs every check that can refuse before the first change, so a refused request leaves the room
// as it was. Actor 0 means the room itself, any other number a player. peer.room is dereferenced
// without a test, as in the other handlers here, so the peer must already be in a room.
void ServerCore::On(Peer& peer, const SetPropertiesOp& op, bool /*reliable*/) {
    ServerRoom& room = *peer.room;
    NetHashtable* target = nullptr;
    ServerActor* actor = nullptr;
    if (op.actor == 0) {
        target = &room.properties;
    } else {
        actor = room.FindActor(op.actor);
        if (!actor) {
            Error(peer, ErrorCode::InvalidOperation, "no player " + std::to_string(op.actor) + " in the room");
            return;
        }
        target = &actor->properties;
    }
    const std::uint8_t roomFlags =
        SetPropertiesOp::kOpen | SetPropertiesOp::kVisible | SetPropertiesOp::kMaxPlayers | SetPropertiesOp::kLobbyKeys;
    // Room flags count only with actor 0; on a player's request they are neither checked here nor
    // applied below.
    if (op.actor == 0 && (op.flags & roomFlags) && peer.actor != room.master) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "only the master client changes the room options");
        return;
    }
    // Lookups in the target: through an index when a peer sends many keys
    // (a linear search per key made a large message cost milliseconds).
    std::unordered_map<NetKey, const NetValue*, NetKeyHash> index;
    // With 10 expected and 10 new keys against 40 entries the index is built; against 12 entries
    // the linear search stays. The index holds pointers into the target, so find must not be
    // called after Merge.
    if (op.expected.size() + op.properties.size() > 16 && target->size() > 16) {
        index.reserve(target->size());
        for (auto& [k, v] : *target) index.emplace(k, &v);
    }
    auto find = [&](const NetKey& k) -> const NetValue* {
        // Empty means not built, since the index is only made from a table with more than 16
        // entries.
        if (index.empty()) return target->Find(k);
        auto it = index.find(k);
        return it == index.end() ? nullptr : it->second;
    };
    // Compare-and-set: every expected key must hold its value (null: be absent).
    for (auto& [k, v] : op.expected) {
        const NetValue* have = find(k);
        bool ok = v.IsNull() ? have == nullptr : (have && *have == v);
        if (!ok) return;  // a lost race changes nothing and tells nobody
    }
    // A table larger than one message may carry would make the room unjoinable.
    if (target->size() + op.properties.size() > kMaxHashtableEntries) {
        // The cheap sum counts each incoming key as new, so the true growth is worked out only
        // when that sum is over the limit. A full table that gets one new key and a null for a
        // present one has added 1 and removed 1, stays at the limit and passes.
        std::size_t added = 0, removed = 0;
        for (auto& [k, v] : op.properties) {
            bool present = find(k) != nullptr;
            added += !v.IsNull() && !present;
            removed += v.IsNull() && present;
        }
        if (target->size() + added - removed > kMaxHashtableEntries) {
            Error(peer, ErrorCode::InvalidOperation,
                  "more than " + std::to_string(kMaxHashtableEntries) + " properties");
            return;
        }
    }
    if (op.actor == 0) {
        // The check uses the key list that will be in force after this request. A new list can
        // also bring already stored properties into the listing, so room.properties is then
        // checked too.
        const auto& keys = (op.flags & SetPropertiesOp::kLobbyKeys) ? op.lobbyKeys : room.lobbyKeys;
        std::string why;
        if (!ListingFits(op.properties, keys, why) ||
            ((op.flags & SetPropertiesOp::kLobbyKeys) && !ListingFits(room.properties, keys, why))) {
            Log("room '" + room.name + "': refused properties of connection " + std::to_string(peer.id) + ": " + why);
            Error(peer, ErrorCode::LobbyListingTooLarge, "Room properties not set: " + why);
            return;
        }
    }
    target->Merge(op.properties);

    PropertiesChangedMsg news;
    news.actor = op.actor;
    news.sender = peer.actor;
    news.properties = op.properties;
    news.flags = op.flags;
    if (op.actor == 0) {
        if (op.flags & SetPropertiesOp::kOpen) room.isOpen = op.isOpen;
        if (op.flags & SetPropertiesOp::kVisible) room.isVisible = op.isVisible;
        if (op.flags & SetPropertiesOp::kMaxPlayers) room.maxPlayers = op.maxPlayers;
        if (op.flags & SetPropertiesOp::kLobbyKeys) room.lobbyKeys = op.lobbyKeys;
        // The message carries the room's resulting options, also the ones this request left alone;
        // flags tells which were set.
        news.isOpen = room.isOpen;
        news.isVisible = room.isVisible;
        news.maxPlayers = room.maxPlayers;
        news.lobbyKeys = room.lobbyKeys;
        // The listing is touched by a changed option or by a property whose text key is in
        // lobbyKeys. With lobbyKeys holding "map", setting "map" marks the room and setting
        // "score" does not.
        bool listed = (op.flags & roomFlags) != 0;
        for (auto& [k, v] : op.properties) {
            const std::string* key = k.AsString();
            if (key && std::find(room.lobbyKeys.begin(), room.lobbyKeys.end(), *key) != room.lobbyKeys.end())
                listed = true;
        }
        if (listed) MarkListed(room);
    } else if (op.flags & SetPropertiesOp::kNickname) {
        actor->nickname = op.nickname;
        news.nickname = op.nickname;
    }
    // Drops the bits that were not acted on for this kind of target: a player request with kOpen
    // and kNickname goes out with kNickname alone.
    news.flags &= op.actor == 0 ? roomFlags : std::uint8_t{SetPropertiesOp::kNickname};
    ToActors(room, Pack(news), true);
}

void ServerCore::On(Peer& peer, const RelayEventOp& op, bool reliable) {
    ServerRoom& room = *peer.room;
    auto caching = static_cast<EventCaching>(op.caching);
    // A removal request only edits the cache and returns before anything is packed, so no player
    // is sent a message.
    if (caching == EventCaching::RemoveFromRoomCache) {
        const NetValue filter = op.payload.Decode();
        // Without targets the sender's own cached events are meant, not everybody's.
        if (op.targetActors.empty()) {
            room.RemoveCachedEvents(peer.actor, op.code, filter);
        } else {
            for (auto a : op.targetActors) room.RemoveCachedEvents(a, op.code, filter);
        }
        return;
    }
    // Packed once: the live recipients and the cache share this packet, so a cached copy keeps the
    // original sender and time stamp.
    Packet packet = Pack(RelayEventMsg{op.code, op.payload, peer.actor, TimeMs()});
    bool cached = caching == EventCaching::AddToRoomCache || caching == EventCaching::AddToRoomCacheGlobal;
    // Asked before anything is sent, so that an event the cache refuses does not reach the present
    // players either.
    if (cached && !CacheAdmits(peer, room, packet->size(), "a cached event")) return;
    // A list of targets wins; receivers is looked at only when the list is empty.
    if (!op.targetActors.empty()) {
        for (auto a : op.targetActors) ToActor(room, a, packet, reliable);
    } else {
        switch (static_cast<ReceiverGroup>(op.receivers)) {
            case ReceiverGroup::All: ToActors(room, packet, reliable); break;
            case ReceiverGroup::MasterClient: ToActor(room, room.master, packet, reliable); break;
            // Any value other than All and MasterClient ends here and goes to everyone but the
            // sender.
            default: ToActors(room, packet, reliable, peer.actor); break;
        }
    }
    if (cached) {
        CacheEntry e;
        e.writer = peer.actor;
        e.kind = CacheEntry::Kind::Event;
        // A global entry has actor 0 and so is tied to no player, while writer still names the
        // sender.
        e.actor = caching == EventCaching::AddToRoomCacheGlobal ? 0 : peer.actor;
        e.code = op.code;
        e.payload = op.payload.Decode();  // for removal by content
        e.packet = packet;
        room.AddToCache(std::move(e));
    }
}

void ServerCore::On(Peer& peer, const RelayRpcOp& op, bool reliable) {
    ServerRoom& room = *peer.room;
    Packet packet = Pack(RelayRpcMsg{op.viewId, op.method, op.args, peer.actor, TimeMs()});
    auto target = static_cast<RpcTarget>(op.target);
    const bool buffered = target == RpcTarget::AllBuffered || target == RpcTarget::OthersBuffered ||
                          target == RpcTarget::AllBufferedViaServer;
    if (buffered && !CacheAdmits(peer, room, packet->size(), "a buffered call")) return;
    switch (target) {
        // All and Others are sent alike, without the sender; the ViaServer forms include it. With
        // actors 1, 2 and 3 and sender 2, All reaches 1 and 3, while AllViaServer reaches 1, 2 and
        // 3.
        case RpcTarget::All:
        case RpcTarget::AllBuffered:
        case RpcTarget::Others:
        case RpcTarget::OthersBuffered: ToActors(room, packet, reliable, peer.actor); break;
        case RpcTarget::AllViaServer:
        case RpcTarget::AllBufferedViaServer: ToActors(room, packet, reliable); break;
        case RpcTarget::MasterClient: ToActor(room, room.master, packet, reliable); break;
        case RpcTarget::Player: ToActor(room, op.targetActor, packet, reliable); break;
        // No buffered target ends here, so leaving now skips no cache entry.
        default: Error(peer, ErrorCode::InvalidOperation, "unknown remote call target"); return;
    }
    if (buffered) {
        CacheEntry e;
        e.kind = CacheEntry::Kind::Rpc;
        e.actor = peer.actor;
        e.writer = peer.actor;
        // Exactly one id per buffered call; the ClearBufferedOp handler relies on it when it reads
        // viewIds.front().
        e.viewIds = {op.viewId};
        e.packet = packet;
        room.AddToCache(std::move(e));
    }
}

void ServerCore::On(Peer& peer, const InstantiateOp& op, bool /*reliable*/) {
    ServerRoom& room = *peer.room;
    if (op.record.viewIds.empty()) {
        Error(peer, ErrorCode::InvalidOperation, "an instantiation needs a view id");
        return;
    }
    if (op.record.roomObject && peer.actor != room.master) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "only the master client creates room objects");
        return;
    }
    // Works on a copy because the creator in the request is not used: it becomes 0 for a room
    // object and the sender's actor otherwise.
    WireInstantiation record = op.record;
    record.creator = record.roomObject ? 0 : peer.actor;
    Packet packet = Pack(InstantiatedMsg{record, peer.actor, TimeMs()});
    // Each accepted instantiation is cached as well as sent, so the cache has to admit it before
    // the others hear of it.
    if (!CacheAdmits(peer, room, packet->size(), "an instantiation")) return;
    ToActors(room, packet, true, peer.actor);
    CacheEntry e;
    e.kind = CacheEntry::Kind::Instantiation;
    e.actor = record.creator;
    e.writer = peer.actor;
    e.viewIds = record.viewIds;
    e.packet = packet;
    room.AddToCache(std::move(e));
}

void ServerCore::On(Peer& peer, const DestroyOp& op, bool /*reliable*/) {
    ServerRoom& room = *peer.room;
    // The room's entries for the view go first, then the news, which is sent reliably even if the
    // request was not.
    room.RemoveViewEntries(op.viewId);
    ToActors(room, Pack(DestroyedMsg{op.viewId, peer.actor}), true, peer.actor);
}

void ServerCore::On(Peer& peer, const SerializeOp& op, bool reliable) {
    ServerRoom& room = *peer.room;
    // The updates go on unchanged in the sender's own delivery mode, stamped with the server's
    // time. Nothing is cached.
    ToActors(room, Pack(SerializedMsg{peer.actor, TimeMs(), op.updates}), reliable, peer.actor);
}

void ServerCore::On(Peer& peer, const OwnershipRequestOp& op, bool /*reliable*/) {
    ServerRoom& room = *peer.room;
    // Nothing is decided or changed here: the request is passed to the one actor found to control
    // the view, with the owner the requester named as a further input.
    std::int32_t controller = room.ControllerOf(op.viewId, op.currentOwner);
    ToActor(room, controller, Pack(OwnershipRequestedMsg{op.viewId, peer.actor}), true);
}

void ServerCore::On(Peer& peer, const OwnershipTransferOp& op, bool /*reliable*/) {
    ServerRoom& room = *peer.room;
    // Read before the map is overwritten, since the message carries both the old and the new
    // owner.
    std::int32_t previous = room.OwnerOf(op.viewId, 0);
    room.owners[op.viewId] = op.newOwner;
    ToActors(room, Pack(OwnershipChangedMsg{op.viewId, op.newOwner, previous}), true);
}

void ServerCore::On(Peer& peer, const ClearBufferedOp& op, bool /*reliable*/) {
    ServerRoom& room = *peer.room;
    if (op.actor == 0) {
        // The buffered calls of one view.
        std::erase_if(room.cache, [&](const CacheEntry& e) {
            // The kind is tested first because front() needs a non-empty list, which buffered
            // calls have.
            return e.kind == CacheEntry::Kind::Rpc && e.viewIds.front() == op.viewId;
        });
        // The entries were erased directly rather than through a method of the room, so its count
        // has to be brought up to date here.
        room.RecountCache();
        return;
    }
    // Players may clear their own entries; for another player's the sender must be the master.
    if (op.actor != peer.actor && peer.actor != room.master) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState,
              "only the master client removes another player's buffered calls");
        return;
    }
    room.RemoveActorEntries(op.actor, op.rpcs, op.events, false);
}

void ServerCore::On(Peer& peer, const SetMasterOp& op, bool /*reliable*/) {
    ServerRoom& room = *peer.room;
    if (peer.actor != room.master) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "only the master client hands over the role");
        return;
    }
    ServerActor* next = room.FindActor(op.actor);
    if (!next || next->inactive) {
        Error(peer, ErrorCode::InvalidOperation, "no active player " + std::to_string(op.actor));
        return;
    }
    // Handing the role to its present holder is no error, but it changes nothing and sends
    // nothing.
    if (op.actor == room.master) return;
    room.master = op.actor;
    ToActors(room, Pack(MasterChangedMsg{op.actor}), true);
}

void ServerCore::On(Peer& peer, const CloseConnectionOp& op, bool /*reliable*/) {
    ServerRoom& room = *peer.room;
    if (peer.actor != room.master) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "only the master client closes connections");
        return;
    }
    ServerActor* victim = room.FindActor(op.actor);
    // The master cannot remove itself this way, and an inactive player is refused as well.
    if (!victim || victim->inactive || op.actor == peer.actor) {
        Error(peer, ErrorCode::InvalidOperation, "cannot close the connection of player " + std::to_string(op.actor));
        return;
    }
    // Copied now, because victim must not be used once RemoveActor has run, while the id is still
    // needed for ForgetPeer and Close.
    ConnectionId id = victim->connection;
    // The reason has to go out before Close ends the connection.
    SendTo(id, DisconnectedMsg{static_cast<std::uint8_t>(DisconnectCause::DisconnectByServerLogic),
                               "closed by the master client"});
    // The peer is detached and its replay stopped before the actor is removed, so it does not go
    // on referring to a room it has left.
    if (Peer* target = PeerOf(id)) {
        SetRoom(*target, nullptr, 0);
        StopReplay(*target);
    }
    RemoveActor(room, op.actor);
    ForgetPeer(id);
    out_.Close(id);
}

}  // namespace engine::net
