/*
 * Runs the server side of lobbies and rooms. Receive hands each message to Dispatch, which checks
 * header, sign-in and room membership before an On handler gets the decoded operation. Handlers
 * change the peer and room records and answer through SendPacket, which holds packets back while a
 * joiner's replay is running. The host opens connections with Open, reports their end with Lost
 * and has to call Advance regularly: it moves now_, fires room timers, paces replays and flushes
 * lobby changes. DestroyRoom leaves the room object in rooms_ until that flush, because
 * listChanged_ holds plain pointers.
 */
#include "platform/net/ServerCore.h"

#include "platform/crypto/SecureBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/net/MessageCodec.h"
#include "platform/net/RelayMessages.h"
#include "platform/net/SqlFilter.h"

namespace engine::net {

namespace {
// What a client sends to the server.
using ClientMessages =
    MessageList<AuthenticateOp, JoinLobbyOp, LeaveLobbyOp, CreateRoomOp, JoinRoomOp, JoinRandomOp, LeaveRoomOp,
                SetPropertiesOp, RelayEventOp, RelayRpcOp, InstantiateOp, DestroyOp, SerializeOp, OwnershipRequestOp,
                OwnershipTransferOp, ClearBufferedOp, SetMasterOp, CloseConnectionOp, FindFriendsOp, PingOp,
                GetLobbyStatsOp>;
// A client's key fit for an error message and the log: printable ASCII, short.
std::string SafeKey(const std::string& key) {
    std::string out;
    // The bytes of a multi-byte UTF-8 character fail this test whether char is signed or not, so
    // each becomes one '?'. A key of 45 letters comes out as its first 40 followed by "...".
    for (char c : key.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (key.size() > 40) out += "...";
    return out;
}
}  // namespace

// The chat service reads options_, not the moved-from parameter, so options_ has to be built
// before chat_. Its hooks capture this and read now_ at the time of the call. Chat packets go
// through SendPacket and therefore also wait behind a running replay.
ServerCore::ServerCore(IServerOutput& output, ServerOptions options)
    : out_(output),
      options_(std::move(options)),
      chat_(ChatServiceHooks{[this](ConnectionId to, const Packet& packet) { SendPacket(to, packet, true); },
                             [this](std::string line) { Log(std::move(line)); }, [this] { return now_; }},
            options_.chatAppId, options_.chat) {}
ServerCore::~ServerCore() = default;

void ServerCore::SendPacket(ConnectionId to, const Packet& packet, bool reliable) {
    // Id 0 stands for no connection; an inactive actor carries it.
    if (!to) return;
    if (Peer* p = PeerOf(to))
        SendPacket(*p, packet, reliable);
    else
        SendNow(to, packet, reliable);
}

void ServerCore::SendPacket(Peer& to, const Packet& packet, bool reliable) {
    if (to.replaying) {
        // Behind the joiner's replay, in order; a stream update would be stale by then.
        if (reliable) to.replay.emplace_back(packet, reliable);
        return;
    }
    SendNow(to.id, packet, reliable);
}

// Bypasses the replay queue, so it is meant for the replay itself and for receivers that are not
// replaying. Any other use could put a live packet ahead of older queued ones.
void ServerCore::SendNow(ConnectionId to, const Packet& packet, bool reliable) {
    ++counters_.messagesOut;
    counters_.bytesOut += packet->size();
    out_.Send(to, packet, reliable);
}

void ServerCore::Log(std::string message) {
    if (options_.log)
        options_.log(message);
    else
        std::fprintf(stderr, "[room server] %s\n", message.c_str());
}

// Only reports the error; the connection stays open and the peer's state is unchanged.
void ServerCore::Error(Peer& peer, std::int32_t code, std::string message) {
    SendTo(peer.id, ErrorInfoMsg{code, std::move(message)});
}

// Milliseconds of now_ modulo 2^32, so the value starts again from 0 after about 49.7 days. At
// now_ = 4294967.5 s the 4294967500 ms wrap to 204, so two times should be compared by their
// difference.
std::uint32_t ServerCore::TimeMs() const {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(now_ * 1000.0)) & 0xffffffffu);
}

ServerCore::Peer* ServerCore::PeerOf(ConnectionId id) {
    return peers_.Find(id);
}

// The zero byte keeps the two parts apart: version "1" with room "2a" and version "12" with room
// "a" would otherwise both give "12a". Rooms of the same name in different versions are thus
// separate rooms.
std::string ServerCore::RoomKey(std::string_view appVersion, std::string_view name) {
    std::string key;
    key.reserve(appVersion.size() + 1 + name.size());
    key.append(appVersion).push_back('\0');
    key.append(name);
    return key;
}

ServerRoom* ServerCore::Find(const std::string& appVersion, const std::string& name) {
    auto it = byName_.find(RoomKey(appVersion, name));
    return it == byName_.end() ? nullptr : it->second;
}

const ServerRoom* ServerCore::FindRoom(std::string_view appVersion, std::string_view name) const {
    auto it = byName_.find(RoomKey(appVersion, name));
    return it == byName_.end() ? nullptr : it->second;
}

ConnectionId ServerCore::Open() {
    ConnectionId id = nextConnection_++;
    peers_.Add(id).id = id;
    return id;
}

// The one place that keeps inRooms_ in step with peer.room. Only a change between no room and some
// room counts, so clearing an already cleared room is harmless. The peer must still be marked
// authenticated when it leaves, or the count would stay too high.
void ServerCore::SetRoom(Peer& peer, ServerRoom* room, std::int32_t actor) {
    if (peer.authenticated && (peer.room != nullptr) != (room != nullptr)) {
        if (room)
            ++inRooms_;
        else
            --inRooms_;
    }
    peer.room = room;
    peer.actor = actor;
}

// Keeps the flag and the inLobby_ set in agreement; FlushLobbies walks the set instead of all
// peers. Nothing is marked dirty when the flag already has this value.
void ServerCore::SetInLobby(Peer& peer, bool inLobby) {
    if (peer.inLobby == inLobby) return;
    peer.inLobby = inLobby;
    if (inLobby)
        inLobby_.insert(peer.id);
    else
        inLobby_.erase(peer.id);
    lobbiesDirty_ = true;
}

// Removes every trace of a connection from the shared tables, then the record itself. The Peer is
// gone on return, so callers that still need its id copy it first. A peer still in a room leaves
// it for good here; Lost handles the inactive case beforehand.
void ServerCore::ForgetPeer(ConnectionId id) {
    Peer* peer = PeerOf(id);
    if (!peer) return;
    if (peer->room) LeaveRoom(*peer, false);  // rooms name their receivers' records
    SetInLobby(*peer, false);
    SetRoom(*peer, nullptr, 0);
    if (peer->authenticated) {
        --authenticated_;
        // Several connections may have signed in with the same user id, so the entry is picked by
        // connection id and the others stay.
        auto [from, to] = byUser_.equal_range(peer->auth.userId);
        for (auto it = from; it != to; ++it)
            if (it->second == id) {
                byUser_.erase(it);
                break;
            }
    }
    chat_.Lost(id);
    replaying_.erase(id);
    peers_.Erase(id);
}

void ServerCore::Lost(ConnectionId connection) {
    Peer* peer = PeerOf(connection);
    if (!peer) return;
    // With a playerTtl other than 0 the player's place is kept as inactive. LeaveRoom also clears
    // peer->room, so ForgetPeer below does not remove that actor for good.
    if (peer->room) LeaveRoom(*peer, peer->room->playerTtl != 0);
    ForgetPeer(connection);
}

void ServerCore::Receive(ConnectionId connection, std::span<const std::uint8_t> bytes, bool reliable) {
    Peer* peer = PeerOf(connection);
    if (!peer) return;
    // Counted before any check, so malformed and refused messages are included.
    ++counters_.messagesIn;
    counters_.bytesIn += bytes.size();
    Dispatch(*peer, bytes, reliable);
}

void ServerCore::Advance(double now) {
    double elapsed = now > now_ ? now - now_ : 0;
    // The clock never runs backwards: an earlier time leaves now_ as it is and gives an elapsed
    // time of 0, so deadlines and replay credit stay consistent.
    if (now > now_) now_ = now;
    // A bounded number of rooms a call: the rest wait for the next tick.
    for (int taken = 0; taken < kExpiriesPerAdvance && !timers_.empty() && timers_.begin()->first <= now_; ++taken) {
        std::uint64_t serial = timers_.begin()->second;
        // The timer is taken out before Expire runs, since Expire may schedule a new one for the
        // same room.
        timers_.erase(timers_.begin());
        auto it = rooms_.find(serial);
        // A timer can outlive its room: Expire may schedule one through RemoveActor and then
        // destroy the room. Timers hold serials rather than pointers, so a late one simply finds
        // nothing.
        if (it == rooms_.end()) continue;
        // Tells ScheduleExpiry that no timer is pending. With the old value left in place, a new
        // deadline at the same time would look already scheduled and be skipped.
        it->second->expiryDue = -1;
        Expire(*it->second);
    }
    if (!replaying_.empty()) PaceReplays(elapsed);
    // Comes last so that rooms changed or destroyed by the timers above are reported in the same
    // tick.
    FlushLobbies();
}

// Sends queued replay packets within a byte budget per peer. Credit grows with the elapsed time
// and each packet is charged in full, so it can go negative and is then paid off by later ticks.
// At 1,000,000 bytes a second a 0.05 s tick adds 50,000; a packet of 120,000 leaves -70,000, and
// the next tick starts from -20,000.
void ServerCore::PaceReplays(double elapsed) {
    const double rate = static_cast<double>(options_.cache.replayBytesPerSecond);
    // Finished ids are collected and erased after the loop, because erasing the current id from
    // replaying_ would invalidate the iteration.
    std::vector<ConnectionId> done;
    for (ConnectionId id : replaying_) {
        Peer* p = PeerOf(id);
        if (!p) {
            done.push_back(id);
            continue;
        }
        // Credit for this tick, never saved up beyond a tenth of a second.
        p->replayCredit = std::min(p->replayCredit + elapsed * rate, rate / 10);
        // One packet goes out each tick whatever the credit, so a packet larger than the credit
        // cap cannot block the queue.
        bool first = true;
        while (!p->replay.empty() && (first || p->replayCredit > 0)) {
            auto [packet, reliable] = std::move(p->replay.front());
            p->replay.pop_front();
            p->replayCredit -= static_cast<double>(packet->size());
            SendNow(id, packet, reliable);
            first = false;
        }
        if (p->replay.empty()) {
            // Cleared only once the queue is empty: from here on live packets go out directly, and
            // none may overtake a queued one.
            SetReplaying(*p, false);
            done.push_back(id);
        }
    }
    for (ConnectionId id : done) replaying_.erase(id);
}

// The flag exists twice, on the peer and on its receiver record in the room, because ToActors
// reads the receiver's copy. Both have to change together; a stale false there would let live
// packets pass the replay.
void ServerCore::SetReplaying(Peer& peer, bool replaying) {
    if (peer.replaying == replaying) return;
    peer.replaying = replaying;
    if (peer.room)
        for (ServerReceiver& r : peer.room->receivers)
            if (r.peer == &peer) r.replaying = replaying;
}

// Discards what is still queued rather than sending it. Used on leaving, when the old room's
// history no longer matters, and before a new replay is built.
void ServerCore::StopReplay(Peer& peer) {
    peer.replay.clear();
    peer.replayCredit = 0;
    SetReplaying(peer, false);
    replaying_.erase(peer.id);
}

// Tests whether one more cache entry of this size fits, first against the room's totals and then
// against the player's share. Landing exactly on a limit is allowed. It reserves nothing, and on
// refusal the log line and the error to the peer have already gone out, so a caller only has to
// stop.
bool ServerCore::CacheAdmits(Peer& peer, ServerRoom& room, std::size_t bytes, const char* what) {
    const RoomCacheBudget& b = options_.cache;
    CacheUse mine = room.UseOf(peer.actor);
    const char* over = nullptr;
    if (room.cacheUse.entries + 1 > b.roomEntries || room.cacheUse.bytes + bytes > b.roomBytes)
        over = "the room's";
    else if (mine.entries + 1 > b.ActorEntries() || mine.bytes + bytes > b.ActorBytes())
        over = "this player's share of the room's";
    if (!over) return true;
    std::string why = std::string("refused ") + what + ": " + over + " cache budget is used up (" +
                      std::to_string(b.roomEntries) + " entries, " + std::to_string(b.roomBytes) +
                      " bytes a room; a player may take " + std::to_string(b.actorPercent) + "%)";
    Log("room '" + room.name + "', actor " + std::to_string(peer.actor) + " (connection " + std::to_string(peer.id) +
        "): " + why);
    Error(peer, ErrorCode::RoomCacheFull, why);
    return false;
}

// Checks the number of lobby-listed keys and the encoded size of each listed value. Keys without a
// value, or with a null one, pass. The reason in why is set only when the result is false, and the
// handlers call this before CreateRoom so that a refused listing leaves no room behind.
bool ServerCore::ListingFits(const NetHashtable& props, const std::vector<std::string>& keys,
                             std::string& why) const {
    const LobbyBounds& b = options_.lobby;
    if (keys.size() > b.listedKeys) {
        why = std::to_string(keys.size()) + " lobby-listed keys, more than the " + std::to_string(b.listedKeys) +
              " allowed";
        return false;
    }
    for (auto& key : keys) {
        const NetValue* v = props.Find(NetKey(key));
        if (!v || v->IsNull()) continue;
        WireWriter w;
        WriteValue(w, *v);
        if (w.size() > b.listedValueBytes) {
            why = "the lobby-listed value of '" + SafeKey(key) + "' takes " + std::to_string(w.size()) +
                  " bytes, more than the " + std::to_string(b.listedValueBytes) + " allowed";
            return false;
        }
    }
    return true;
}

// Queues the room for the next lobby flush and measures its listed properties again. listDirty
// keeps a room from entering listChanged_ twice between flushes. listedBytes feeds the cost
// estimate of a random join, so this has to run after a change to lobbyKeys or properties, not
// before.
void ServerCore::MarkListed(ServerRoom& room) {
    if (!room.listDirty) listChanged_.push_back(&room);
    room.listDirty = true;
    lobbiesDirty_ = true;
    room.listedBytes = 0;
    for (auto& key : room.lobbyKeys) {
        const NetValue* v = room.properties.Find(NetKey(key));
        if (!v) continue;
        WireWriter w;
        WriteValue(w, *v);
        room.listedBytes += w.size();
    }
}

// The time in seconds until which an inactive player may return; playerTtl is in milliseconds.
// Inactive since 100 with a playerTtl of 60000 gives 160, and a negative playerTtl gives -1 for no
// limit.
double ServerCore::ReturnLimit(const ServerRoom& room, const ServerActor& actor) {
    return room.playerTtl < 0 ? -1 : actor.inactiveSince + room.playerTtl / 1000.0;
}

// Finds the earliest time at which the room needs attention, or -1 for none. With players inactive
// since 100 and 130 and a playerTtl of 60000 that is 160. Once the last one is removed at 190, an
// emptyRoomTtl of 30000 moves it to 220. An inactive player without a time limit keeps the room
// alive indefinitely.
double ServerCore::NextDeadline(const ServerRoom& room) const {
    if (room.ActiveCount() > 0 && room.playerTtl < 0) return -1;
    double next = -1;
    bool waiting = false;  // an inactive player who may still come back
    for (auto& a : room.actors) {
        if (!a.inactive) continue;
        waiting = true;
        double limit = ReturnLimit(room, a);
        if (limit >= 0 && (next < 0 || limit < next)) next = limit;
    }
    // The empty-room time runs once nobody can come back.
    if (room.ActiveCount() == 0 && !waiting && room.emptySince) next = *room.emptySince + room.emptyRoomTtl / 1000.0;
    return next;
}

// Brings the room's single timer in line with NextDeadline. expiryDue is the key of the pending
// entry in timers_, or -1 when there is none, and both are changed together here. Call it after
// any change to who is active, inactive or gone.
void ServerCore::ScheduleExpiry(ServerRoom& room) {
    if (room.removed) return;
    double next = NextDeadline(room);
    // Never in the past (Expire leaves nothing due at or before now).
    if (next >= 0 && next < now_) next = now_;
    if (next == room.expiryDue) return;
    if (room.expiryDue >= 0) {
        // Different rooms may be due at the same time, so the entry is matched by serial within
        // that key.
        auto [from, to] = timers_.equal_range(room.expiryDue);
        for (auto it = from; it != to; ++it)
            if (it->second == room.serial) {
                timers_.erase(it);
                break;
            }
    }
    room.expiryDue = next;
    if (next >= 0) timers_.emplace(next, room.serial);
}

void ServerCore::Expire(ServerRoom& room) {
    // A leftover timer may fire for a room that was destroyed but not yet flushed.
    if (room.removed) return;
    // Inactive players whose time ran out leave for good.
    std::vector<std::int32_t> expired;
    // Numbers are collected first because RemoveActor erases from room.actors, which would
    // invalidate this loop.
    for (auto& a : room.actors) {
        double limit = a.inactive ? ReturnLimit(room, a) : -1;
        if (limit >= 0 && limit <= now_) expired.push_back(a.number);
    }
    for (auto n : expired) RemoveActor(room, n);
    // Asked again after the removals: taking out the last inactive player stamps emptySince with
    // now_. With an emptyRoomTtl of 0 the room is then due at once and is destroyed in this same
    // call.
    double due = NextDeadline(room);
    bool empty = room.ActiveCount() == 0 && room.TotalCount() == 0;
    if (empty && due >= 0 && due <= now_) {
        DestroyRoom(room);
        return;
    }
    ScheduleExpiry(room);
}

// Passes a message through its checks in order: readable header, a client operation, signed in,
// chat or room message, and for room operations a current room. Malformed input is counted, logged
// and dropped without an answer, while a well-formed message at the wrong time gets an error
// reply.
void ServerCore::Dispatch(Peer& peer, std::span<const std::uint8_t> bytes, bool reliable) {
    WireReader r(bytes);
    MessageKind kind{};
    std::string error;
    // Reads error by reference, so the text has to be set before the call.
    auto drop = [&] {
        ++counters_.dropped;
        Log("dropped a malformed message from connection " + std::to_string(peer.id) + ": " + error);
    };
    if (!ReadHeader(r, kind, error)) return drop();
    if (kind > MessageKind::kLastOperation) {
        error = std::string("a server message sent to the server: ") + MessageKindName(kind);
        return drop();
    }
    // Stands ahead of the chat branch, so chat messages need a sign-in as well and
    // peer.auth.userId is already filled in when chat receives it.
    if (!peer.authenticated && kind != MessageKind::Authenticate) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "not authenticated");
        return;
    }
    if (IsChatKind(kind)) return chat_.Receive(peer.id, peer.auth.userId, kind, bytes);
    // Relies on the order of MessageKind: the operations that need a room must lie between
    // SetProperties and CloseConnection. Their handlers may then use peer.room without a null
    // check.
    bool needsRoom = kind >= MessageKind::SetProperties && kind <= MessageKind::CloseConnection;
    if (needsRoom && !peer.room) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState,
              std::string(MessageKindName(kind)) + " needs a room");
        return;
    }
    // A refused sign-in erases the peer inside its handler, so the Handled case returns without
    // touching peer again.
    switch (DecodeAndHandle(ClientMessages{}, kind, r, error, [&](const auto& op) { On(peer, op, reliable); })) {
        case DecodeResult::Handled: return;
        case DecodeResult::Malformed: return drop();
        case DecodeResult::NotListed: error = "unexpected message"; return drop();
    }
}

void ServerCore::On(Peer& peer, const PingOp& op, bool /*reliable*/) {
    SendTo(peer.id, PongMsg{op.clientTime, now_});
}

void ServerCore::On(Peer& peer, const GetLobbyStatsOp&, bool /*reliable*/) {
    LobbyStats s = Stats();
    SendTo(peer.id, LobbyStatsMsg{s.rooms, s.players, s.playersInRooms, s.playersInLobby});
}

// Signs a connection in once. A wrong region, or a refusal by the authenticate hook, sends the
// reason, forgets the peer and closes the connection. On success the user id is registered in
// byUser_, where FindFriends looks it up.
void ServerCore::On(Peer& peer, const AuthenticateOp& op, bool /*reliable*/) {
    if (peer.authenticated) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "already authenticated");
        return;
    }
    if (!options_.region.empty() && op.region != options_.region) {
        const std::string why = "this server serves the region '" + options_.region + "', not '" + op.region + "'";
        Log("refused connection " + std::to_string(peer.id) + ": " + why);
        SendTo(peer.id, DisconnectedMsg{static_cast<std::uint8_t>(DisconnectCause::InvalidRegion), why});
        // The id is copied because ForgetPeer destroys the record that peer refers to.
        ConnectionId id = peer.id;
        ForgetPeer(id);
        out_.Close(id);
        return;
    }
    AuthRequest req{op.appVersion, op.region, op.nickname, op.userId, op.authValues};
    AuthDecision decision;
    if (options_.authenticate) decision = options_.authenticate(req);
    if (!decision.accept) {
        SendTo(peer.id, AuthResultMsg{false, ErrorCode::CustomAuthenticationFailed, decision.message, {}, {}, now_});
        SendTo(peer.id, DisconnectedMsg{static_cast<std::uint8_t>(DisconnectCause::CustomAuthenticationFailed),
                                        decision.message});
        ConnectionId id = peer.id;
        ForgetPeer(id);
        out_.Close(id);
        return;
    }
    peer.authenticated = true;
    ++authenticated_;
    peer.auth = std::move(req);
    // The hook's user id wins over the one the client asked for; with neither, connection 7
    // becomes "user-7". The id must be final before it goes into byUser_, since ForgetPeer looks
    // the entry up by it.
    if (!decision.userId.empty()) peer.auth.userId = decision.userId;
    if (peer.auth.userId.empty()) peer.auth.userId = "user-" + std::to_string(peer.id);
    byUser_.emplace(peer.auth.userId, peer.id);
    SendTo(peer.id, AuthResultMsg{true, ErrorCode::Ok, {}, peer.auth.userId, decision.data, now_});
}

void ServerCore::On(Peer& peer, const JoinLobbyOp& op, bool /*reliable*/) {
    if (peer.room) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "cannot join a lobby while in a room");
        return;
    }
    peer.lobby = op.lobby;
    SetInLobby(peer, true);
    // SetInLobby does nothing for a peer that is only switching lobbies, so the flag is set here
    // too.
    lobbiesDirty_ = true;
    SendTo(peer.id, JoinedLobbyMsg{op.lobby});
    SendFullList(peer);
}

void ServerCore::On(Peer& peer, const LeaveLobbyOp&, bool /*reliable*/) {
    if (!peer.inLobby) return;
    SetInLobby(peer, false);
    SendTo(peer.id, LeftLobbyMsg{});
}

// Sends the visible rooms of the peer's version and lobby as they are now. Changes still waiting
// in listChanged_ are sent again by the next flush, so a client may see the same entry twice.
void ServerCore::SendFullList(Peer& peer) {
    RoomListMsg list;
    for (auto& [serial, r] : rooms_) {
        if (r->removed || !r->isVisible || r->appVersion != peer.auth.appVersion) continue;
        if (!(r->lobby.name == peer.lobby.name && r->lobby.type == peer.lobby.type)) continue;
        list.rooms.push_back(r->ToListEntry());
    }
    SendTo(peer.id, list);
    LobbyStats s = Stats();
    SendTo(peer.id, LobbyStatsMsg{s.rooms, s.players, s.playersInRooms, s.playersInLobby});
}

// Builds and registers a room without any player; each caller goes straight on to Enter. The
// caller must have checked that a given name is free, because the assignment to byName_ would
// replace an existing entry. An empty name gets the next free "room-" number.
ServerRoom* ServerCore::CreateRoom(Peer& peer, std::string name, const WireRoomOptions& o, const WireLobby& lobby) {
    if (name.empty()) {
        do name = "room-" + std::to_string(++roomCounter_);
        while (Find(peer.auth.appVersion, name));
    }
    auto room = std::make_unique<ServerRoom>();
    room->name = std::move(name);
    room->appVersion = peer.auth.appVersion;
    room->lobby = lobby;
    room->settings() = o.settings();
    // Kept at 0 or more, since a deadline below zero would read as none. It follows the settings
    // copy so that the copy cannot undo it.
    room->emptyRoomTtl = std::max(0, o.emptyRoomTtl);
    room->properties = o.customProperties;
    room->lobbyKeys = o.lobbyKeys;
    room->passwordDigest = o.passwordDigest;
    room->serial = ++serialCounter_;
    ServerRoom* r = room.get();
    byName_[RoomKey(r->appVersion, r->name)] = r;
    rooms_.emplace(r->serial, std::move(room));
    ++openRooms_;
    MarkListed(*r);
    out_.RoomOpened(*r, peer.id);
    return r;
}

void ServerCore::On(Peer& peer, const CreateRoomOp& op, bool /*reliable*/) {
    auto fail = [&](std::int32_t code, std::string msg) {
        SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(JoinOperation::Create), code, std::move(msg)});
    };
    if (peer.room) return fail(ErrorCode::OperationNotAllowedInCurrentState, "already in a room");
    if (!op.name.empty() && Find(peer.auth.appVersion, op.name)) return fail(ErrorCode::GameIdAlreadyExists,
                                                                             "A game with this name exists");
    std::string why;
    if (!ListingFits(op.options.customProperties, op.options.lobbyKeys, why))
        return fail(ErrorCode::LobbyListingTooLarge, "Room not created: " + why);
    ServerRoom* room = CreateRoom(peer, op.name, op.options, op.lobby);
    Enter(peer, *room, JoinOperation::Create, true, nullptr);
}

// Decides whether a peer may enter an existing room. A user with an inactive actor there takes
// that actor back and skips the open, full and password checks, even without the rejoin flag; the
// flag only makes having such an actor a requirement.
bool ServerCore::TryEnter(Peer& peer, ServerRoom& room, JoinOperation op, bool created, bool rejoin,
                          const std::string& passwordDigest) {
    auto fail = [&](std::int32_t code, std::string msg) {
        SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(op), code, std::move(msg)});
        return false;
    };
    ServerActor* returning = room.FindByUser(peer.auth.userId);
    // A user id that is still active in the room is no return; this connection is treated as a new
    // player.
    if (returning && !returning->inactive) returning = nullptr;
    if (rejoin && !returning) return fail(ErrorCode::JoinFailedWithRejoinerNotFound, "No inactive player to rejoin");
    if (!returning) {
        if (!room.isOpen) return fail(ErrorCode::GameClosed, "Game closed");
        if (room.IsFull()) return fail(ErrorCode::GameFull, "Game full");
        // Both sides are hex digests of one length when right; every byte is compared whatever differs.
        if (!room.passwordDigest.empty() && !ConstantTimeEquals(room.passwordDigest, passwordDigest))
            return fail(ErrorCode::WrongPassword, "wrong password");
    }
    Enter(peer, room, op, created, returning);
    return true;
}

// Puts the peer into the room, then sends in a fixed order: the joined message, the replay of the
// room's past, and the news to the others. It makes no admission checks, so callers have to do
// theirs first. With rejoining set, that actor keeps its number; otherwise a new actor is added.
void ServerCore::Enter(Peer& peer, ServerRoom& room, JoinOperation op, bool created, ServerActor* rejoining) {
    SetInLobby(peer, false);  // entering a room leaves the lobby
    ServerActor* actor = rejoining;
    if (actor) {
        actor->inactive = false;
        actor->connection = peer.id;
        actor->peer = &peer;
        actor->nickname = peer.auth.nickname;
    } else {
        ServerActor a;
        a.number = room.nextActor++;
        a.connection = peer.id;
        a.peer = &peer;
        a.nickname = peer.auth.nickname;
        a.userId = peer.auth.userId;
        room.actors.push_back(std::move(a));
        actor = &room.actors.back();
    }
    // The receiver list follows room.actors, and SetReplaying below can only mark this peer once
    // its record is in it.
    room.RebuildReceivers();
    SetRoom(peer, &room, actor->number);
    // The room is no longer empty. A timer already pending may still fire, but Expire works the
    // deadline out afresh and leaves an occupied room alone.
    room.emptySince.reset();
    MarkListed(room);
    bool masterChanged = false;
    // Covers a new room as well as one whose players were all inactive. The choice comes before
    // room.ToWire() so that the joiner's message reflects it.
    if (room.master == 0 || !room.FindActor(room.master) || room.FindActor(room.master)->inactive) {
        room.master = room.LowestActive();
        masterChanged = !created;
    }

    JoinedRoomMsg joined;
    joined.operation = static_cast<std::uint8_t>(op);
    joined.created = created;
    joined.room = room.ToWire();
    joined.localActor = actor->number;
    joined.serverTime = now_;
    SendTo(peer.id, joined);
    // What happened before: objects, buffered calls and cached events, in
    // order; past the first 64 KiB at the pace of the budget (Advance).
    StopReplay(peer);
    std::size_t sentAtOnce = 0;
    auto replay = [&](const Packet& packet) {
        // Once one packet is queued all later ones must queue too, or they would arrive out of
        // order. The size is tested before it is added: after 60 KiB a packet of 10 KiB still goes
        // at once, and the one after it waits.
        if (peer.replay.empty() && sentAtOnce < 64 * 1024) {
            sentAtOnce += packet->size();
            SendNow(peer.id, packet, true);
        } else {
            peer.replay.emplace_back(packet, true);
        }
    };
    for (auto& e : room.cache) replay(e.packet);
    // Owners follow the cache, so the objects they refer to have been replayed first.
    for (auto& [view, owner] : room.owners) replay(Pack(OwnershipChangedMsg{view, owner, 0}));
    if (!peer.replay.empty()) {
        SetReplaying(peer, true);
        replaying_.insert(peer.id);
    }

    WirePlayer info = actor->ToWire();
    // Other players see the user id only if the room publishes it.
    if (!room.publishUserId) info.userId.clear();
    Packet news = Pack(PlayerJoinedMsg{info, rejoining != nullptr});
    // Packed once and shared by all receivers. The joiner is left out, as it has its own joined
    // message.
    ToActors(room, news, true, actor->number);
    if (masterChanged) ToActors(room, Pack(MasterChangedMsg{room.master}), true, actor->number);
}

void ServerCore::On(Peer& peer, const JoinRoomOp& op, bool /*reliable*/) {
    if (peer.room) {
        SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(JoinOperation::Join),
                                      ErrorCode::OperationNotAllowedInCurrentState, "already in a room"});
        return;
    }
    ServerRoom* room = Find(peer.auth.appVersion, op.name);
    if (!room) {
        std::string why;
        // A missing room is created only on request and only under a given name, and an oversized
        // listing is refused before anything is created.
        if (op.createIfMissing && !op.name.empty() && !ListingFits(op.options.customProperties, op.options.lobbyKeys, why)) {
            SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(JoinOperation::Join),
                                          ErrorCode::LobbyListingTooLarge, "Room not created: " + why});
        } else if (op.createIfMissing && !op.name.empty()) {
            ServerRoom* created = CreateRoom(peer, op.name, op.options, op.lobby);
            Enter(peer, *created, JoinOperation::Join, true, nullptr);
        } else {
            SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(JoinOperation::Join),
                                          ErrorCode::GameDoesNotExist, "Game does not exist"});
        }
        return;
    }
    TryEnter(peer, *room, JoinOperation::Join, false, op.rejoin, op.passwordDigest);
}

// Enters the first open, visible and occupied room of the lobby that has space, no password and
// matching properties, or creates one if asked. Lobby, size and state are compared first because
// they are cheap and add nothing to the work count.
void ServerCore::On(Peer& peer, const JoinRandomOp& op, bool /*reliable*/) {
    auto fail = [&](std::int32_t code, std::string msg) {
        SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(JoinOperation::JoinRandom), code, std::move(msg)});
    };
    if (peer.room) return fail(ErrorCode::OperationNotAllowedInCurrentState, "already in a room");
    const LobbyBounds& bounds = options_.lobby;
    if (op.sqlFilter.size() > bounds.filterBytes) {
        Log("refused a room filter of " + std::to_string(op.sqlFilter.size()) + " bytes from connection " +
            std::to_string(peer.id));
        return fail(ErrorCode::InvalidSqlFilter, "Invalid filter: longer than " + std::to_string(bounds.filterBytes) +
                                                     " bytes");
    }
    std::optional<SqlFilter> filter;
    if (!op.sqlFilter.empty()) {
        std::string why;
        filter = SqlFilter::Parse(op.sqlFilter, why);
        if (!filter) {
            Log("refused the room filter \"" + op.sqlFilter + "\": " + why);
            return fail(ErrorCode::InvalidSqlFilter, "Invalid filter: " + why);
        }
    }
    // Estimates the matching cost as request size times listed size. A filter of 100 bytes with 2
    // expected properties costs 133; against a room with 84 listed bytes that adds 133 * 100 =
    // 13300. The added 1 and 16 give even an empty request a cost of at least 16 per candidate.
    const std::uint64_t filterCost = op.sqlFilter.size() + op.expectedProperties.size() * 16 + 1;
    std::uint64_t work = 0;
    for (auto& [serial, r] : rooms_) {
        ServerRoom& room = *r;
        if (room.removed || room.appVersion != peer.auth.appVersion) continue;
        if (!(room.lobby.name == op.lobby.name && room.lobby.type == op.lobby.type)) continue;
        if (!room.isOpen || !room.isVisible || room.IsFull() || room.ActiveCount() == 0) continue;
        if (!room.passwordDigest.empty()) continue;  // protected rooms are joined by name only
        if (op.expectedMaxPlayers != 0 && room.maxPlayers != op.expectedMaxPlayers) continue;
        work += filterCost * (room.listedBytes + 16);
        if (work > bounds.searchWork) {
            Log("a random join of connection " + std::to_string(peer.id) + " stopped at its work bound");
            return fail(ErrorCode::NoRandomMatchFound, "No match found (the search reached its work bound)");
        }
        // Expected properties and the filter see only the lobby-listed properties, so a value that
        // is not listed never matches.
        NetHashtable listed = room.LobbyProperties();
        bool match = true;
        for (auto& [k, v] : op.expectedProperties) {
            const NetValue* have = listed.Find(k);
            if (!have || !(*have == v)) {
                match = false;
                break;
            }
        }
        if (!match || (filter && !filter->Matches(listed))) continue;
        Enter(peer, room, JoinOperation::JoinRandom, false, nullptr);
        return;
    }
    if (op.createIfNone) {
        if (!op.createName.empty() && Find(peer.auth.appVersion, op.createName))
            return fail(ErrorCode::GameIdAlreadyExists, "A game with this name exists");
        std::string why;
        if (!ListingFits(op.createOptions.customProperties, op.createOptions.lobbyKeys, why))
            return fail(ErrorCode::LobbyListingTooLarge, "Room not created: " + why);
        ServerRoom* room = CreateRoom(peer, op.createName, op.createOptions, op.lobby);
        Enter(peer, *room, JoinOperation::JoinRandom, true, nullptr);
        return;
    }
    fail(ErrorCode::NoRandomMatchFound, "No match found");
}

void ServerCore::On(Peer& peer, const LeaveRoomOp& op, bool /*reliable*/) {
    if (!peer.room) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "not in a room");
        return;
    }
    // LeaveRoom ends any replay, so the LeftRoomMsg below goes out directly instead of queueing.
    LeaveRoom(peer, op.becomeInactive && peer.room->playerTtl != 0);
    SendTo(peer.id, LeftRoomMsg{});
}

// Detaches the peer and then either keeps its actor as inactive or removes it. The caller must
// make sure that peer.room is set. The leaver gets no message here; the handler for LeaveRoomOp
// sends its own.
void ServerCore::LeaveRoom(Peer& peer, bool inactive) {
    ServerRoom& room = *peer.room;
    // Saved, like the room reference above, because SetRoom clears both on the peer.
    std::int32_t number = peer.actor;
    SetRoom(peer, nullptr, 0);
    StopReplay(peer);
    ServerActor* actor = room.FindActor(number);
    if (!actor) return;
    if (inactive) {
        actor->inactive = true;
        actor->connection = 0;
        actor->peer = nullptr;
        actor->inactiveSince = now_;
        // Done before anything is sent: receiver records hold the connection and a Peer pointer,
        // which must not be used once the peer has left.
        room.RebuildReceivers();
        ToActors(room, Pack(PlayerLeftMsg{number, true}), true);
        if (room.master == number) ElectMaster(room);
        if (room.ActiveCount() == 0) room.emptySince = now_;
        MarkListed(room);
        ScheduleExpiry(room);
        return;
    }
    RemoveActor(room, number);
}

// Takes an actor out for good, whether it left or its return time ran out. The actor is erased
// before the election so that it cannot be chosen again, and with cleanupCacheOnLeave its entries
// go too, so later joiners do not replay them.
void ServerCore::RemoveActor(ServerRoom& room, std::int32_t number) {
    auto it = std::find_if(room.actors.begin(), room.actors.end(), [&](auto& a) { return a.number == number; });
    if (it == room.actors.end()) return;
    bool wasActive = !it->inactive;
    room.actors.erase(it);
    room.RebuildReceivers();
    if (room.cleanupCacheOnLeave) room.RemoveActorEntries(number, true, true, true);
    ToActors(room, Pack(PlayerLeftMsg{number, false}), true);
    if (room.master == number) ElectMaster(room);
    // Empty from now: its last active player, or the last inactive one, went.
    if (room.ActiveCount() == 0 && (wasActive || room.TotalCount() == 0 || !room.emptySince)) room.emptySince = now_;
    MarkListed(room);
    ScheduleExpiry(room);
}

// Hands the role to the lowest active number: when master 1 leaves players 3 and 4, 3 takes over.
// With nobody active master becomes 0, which Enter takes as a sign to choose again.
void ServerCore::ElectMaster(ServerRoom& room) {
    std::int32_t next = room.LowestActive();
    if (next == room.master) return;
    room.master = next;
    if (next) ToActors(room, Pack(MasterChangedMsg{next}), true);
}

// Closes the room but does not free it. The name is released at once and can be reused in the same
// tick, while the object stays in rooms_ until FlushLobbies has reported the removal. The removed
// flag makes searches and timers skip it meanwhile.
void ServerCore::DestroyRoom(ServerRoom& room) {
    room.removed = true;
    MarkListed(room);
    byName_.erase(RoomKey(room.appVersion, room.name));
    --openRooms_;
    room.actors.clear();
    room.receivers.clear();
    room.cache.clear();
    room.RecountCache();
    out_.RoomClosed(room);
}

// Groups changed rooms by version, lobby name and lobby type, packs each group once and sends
// every lobby peer its group, if there is one, plus the statistics. Entries are built here, so
// several changes in one tick appear as a single entry with the final state.
void ServerCore::FlushLobbies() {
    if (!lobbiesDirty_) return;
    // The work is the changed rooms and the peers in lobbies, never a walk
    // over every room or connection.
    std::map<std::tuple<std::string, std::string, std::uint8_t>, RoomListMsg> updates;
    std::vector<std::uint64_t> gone;
    for (ServerRoom* r : listChanged_) {
        r->listDirty = false;
        updates[{r->appVersion, r->lobby.name, r->lobby.type}].rooms.push_back(r->ToListEntry());
        if (r->removed) gone.push_back(r->serial);
    }
    listChanged_.clear();
    if (!inLobby_.empty()) {
        LobbyStats s = Stats();
        Packet stats = Pack(LobbyStatsMsg{s.rooms, s.players, s.playersInRooms, s.playersInLobby});
        // One update per lobby with every room of it that changed.
        std::map<std::tuple<std::string, std::string, std::uint8_t>, Packet> encoded;
        for (auto& [key, msg] : updates) encoded[key] = Pack(msg);
        for (ConnectionId id : inLobby_) {
            Peer* peer = PeerOf(id);
            if (!peer) continue;
            auto it = encoded.find({peer->auth.appVersion, peer->lobby.name, peer->lobby.type});
            if (it != encoded.end()) SendPacket(*peer, it->second, true);
            SendPacket(*peer, stats, true);
        }
    }
    lobbiesDirty_ = false;
    // Freed last, after listChanged_ was emptied, and also when no peer is in a lobby; otherwise
    // removed rooms would pile up.
    for (std::uint64_t serial : gone) rooms_.erase(serial);
}

LobbyStats ServerCore::Stats() const {
    LobbyStats s;
    s.rooms = static_cast<decltype(s.rooms)>(openRooms_);
    s.players = static_cast<decltype(s.players)>(authenticated_);
    s.playersInRooms = static_cast<decltype(s.playersInRooms)>(inRooms_);
    // Counts everyone signed in and outside a room, whether or not they have joined a lobby. With
    // 10 signed in and 6 in rooms it is 4.
    s.playersInLobby = static_cast<decltype(s.playersInLobby)>(authenticated_ - inRooms_);
    return s;
}

// Answers one entry for each requested id, in the order asked; ids without another connection are
// reported offline. The asking connection itself is skipped, and the first other connection found
// decides the room.
void ServerCore::On(Peer& peer, const FindFriendsOp& op, bool /*reliable*/) {
    FriendListMsg reply;
    for (auto& userId : op.userIds) {
        WireFriend f{userId, false, {}};
        auto [from, to] = byUser_.equal_range(userId);
        for (auto it = from; it != to; ++it) {
            const Peer* p = it->second == peer.id ? nullptr : PeerOf(it->second);
            if (!p) continue;
            f.online = true;
            if (p->room) f.room = p->room->name;
            break;
        }
        reply.friends.push_back(std::move(f));
    }
    SendTo(peer.id, reply);
}

// Uses the connection in the receiver record to avoid a peer lookup for each packet. Only
// replaying receivers take the way through the peer, where reliable packets are queued.
void ServerCore::ToActors(ServerRoom& room, const Packet& packet, bool reliable, std::int32_t except) {
    for (const ServerReceiver& r : room.receivers) {
        if (r.actor == except) continue;
        if (r.replaying)
            SendPacket(*r.peer, packet, reliable);
        else
            SendNow(r.connection, packet, reliable);
    }
}

// If the actor is inactive or unknown, no receiver matches and the packet is dropped silently.
void ServerCore::ToActor(ServerRoom& room, std::int32_t actor, const Packet& packet, bool reliable) {
    for (const ServerReceiver& r : room.receivers)
        if (r.actor == actor) return SendPacket(*r.peer, packet, reliable);
}

}  // namespace engine::net
