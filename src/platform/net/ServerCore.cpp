#include "platform/net/ServerCore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/net/MessageCodec.h"
#include "platform/net/SqlFilter.h"

namespace engine::net {

namespace {
// What a client sends to the server.
using ClientMessages =
    MessageList<AuthenticateOp, JoinLobbyOp, LeaveLobbyOp, CreateRoomOp, JoinRoomOp, JoinRandomOp, LeaveRoomOp,
                SetPropertiesOp, RaiseEventOp, RpcOp, InstantiateOp, DestroyOp, SerializeOp, OwnershipRequestOp,
                OwnershipTransferOp, ClearBufferedOp, SetMasterOp, CloseConnectionOp, FindFriendsOp, PingOp,
                GetLobbyStatsOp>;
}  // namespace

ServerCore::ServerCore(IServerOutput& output, ServerOptions options) : out_(output), options_(std::move(options)) {}
ServerCore::~ServerCore() = default;

template <class M>
void ServerCore::SendTo(ConnectionId to, const M& message, bool reliable) {
    SendPacket(to, Encode(message), reliable);
}

void ServerCore::SendPacket(ConnectionId to, const Packet& packet, bool reliable) {
    if (!to) return;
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

void ServerCore::Error(Peer& peer, std::int32_t code, std::string message) {
    SendTo(peer.id, ErrorInfoMsg{code, std::move(message)});
}

std::uint32_t ServerCore::TimeMs() const {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(now_ * 1000.0)) & 0xffffffffu);
}

ServerCore::Peer* ServerCore::PeerOf(ConnectionId id) {
    auto it = peers_.find(id);
    return it == peers_.end() ? nullptr : &it->second;
}

ServerRoom* ServerCore::Find(const std::string& appVersion, const std::string& name) {
    for (auto& r : rooms_)
        if (!r->removed && r->name == name && r->appVersion == appVersion) return r.get();
    return nullptr;
}

const ServerRoom* ServerCore::FindRoom(std::string_view appVersion, std::string_view name) const {
    for (auto& r : rooms_)
        if (!r->removed && r->name == name && r->appVersion == appVersion) return r.get();
    return nullptr;
}

ConnectionId ServerCore::Open() {
    ConnectionId id = nextConnection_++;
    peers_[id].id = id;
    return id;
}

void ServerCore::Lost(ConnectionId connection) {
    Peer* peer = PeerOf(connection);
    if (!peer) return;
    if (peer->room) LeaveRoom(*peer, peer->room->playerTtl != 0);
    bool wasInLobby = peer->inLobby;
    peers_.erase(connection);
    if (wasInLobby) lobbiesDirty_ = true;
    FlushLobbies();
}

void ServerCore::Receive(ConnectionId connection, std::span<const std::uint8_t> bytes, bool reliable) {
    Peer* peer = PeerOf(connection);
    if (!peer) return;
    ++counters_.messagesIn;
    counters_.bytesIn += bytes.size();
    Dispatch(*peer, bytes, reliable);
    ExpireRooms();
    FlushLobbies();
}

void ServerCore::Advance(double now) {
    if (now > now_) now_ = now;
    // Inactive players whose time ran out leave for good.
    for (auto& room : rooms_) {
        if (room->removed || room->playerTtl < 0) continue;
        std::vector<std::int32_t> expired;
        for (auto& a : room->actors)
            if (a.inactive && now_ - a.inactiveSince >= room->playerTtl / 1000.0) expired.push_back(a.number);
        for (auto n : expired) RemoveActor(*room, n);
    }
    ExpireRooms();
    FlushLobbies();
}

void ServerCore::Dispatch(Peer& peer, std::span<const std::uint8_t> bytes, bool reliable) {
    WireReader r(bytes);
    MessageKind kind{};
    std::string error;
    auto drop = [&] {
        ++counters_.dropped;
        Log("dropped a malformed message from connection " + std::to_string(peer.id) + ": " + error);
    };
    if (!ReadHeader(r, kind, error)) return drop();
    if (kind > MessageKind::kLastOperation) {
        error = std::string("a server message sent to the server: ") + MessageKindName(kind);
        return drop();
    }
    if (!peer.authenticated && kind != MessageKind::Authenticate) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "not authenticated");
        return;
    }
    bool needsRoom = kind >= MessageKind::SetProperties && kind <= MessageKind::CloseConnection;
    if (needsRoom && !peer.room) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState,
              std::string(MessageKindName(kind)) + " needs a room");
        return;
    }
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

void ServerCore::On(Peer& peer, const AuthenticateOp& op, bool /*reliable*/) {
    if (peer.authenticated) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "already authenticated");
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
        peers_.erase(id);
        out_.Close(id);
        return;
    }
    peer.authenticated = true;
    peer.auth = std::move(req);
    if (!decision.userId.empty()) peer.auth.userId = decision.userId;
    if (peer.auth.userId.empty()) peer.auth.userId = "user-" + std::to_string(peer.id);
    SendTo(peer.id, AuthResultMsg{true, ErrorCode::Ok, {}, peer.auth.userId, decision.data, now_});
}

void ServerCore::On(Peer& peer, const JoinLobbyOp& op, bool /*reliable*/) {
    if (peer.room) {
        Error(peer, ErrorCode::OperationNotAllowedInCurrentState, "cannot join a lobby while in a room");
        return;
    }
    peer.inLobby = true;
    peer.lobby = op.lobby;
    SendTo(peer.id, JoinedLobbyMsg{op.lobby});
    SendFullList(peer);
    lobbiesDirty_ = true;
}

void ServerCore::On(Peer& peer, const LeaveLobbyOp&, bool /*reliable*/) {
    if (!peer.inLobby) return;
    peer.inLobby = false;
    SendTo(peer.id, LeftLobbyMsg{});
    lobbiesDirty_ = true;
}

void ServerCore::SendFullList(Peer& peer) {
    RoomListMsg list;
    for (auto& r : rooms_) {
        if (r->removed || !r->isVisible || r->appVersion != peer.auth.appVersion) continue;
        if (!(r->lobby.name == peer.lobby.name && r->lobby.type == peer.lobby.type)) continue;
        list.rooms.push_back(r->ToListEntry());
    }
    SendTo(peer.id, list);
    LobbyStats s = Stats();
    SendTo(peer.id, LobbyStatsMsg{s.rooms, s.players, s.playersInRooms, s.playersInLobby});
}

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
    room->emptyRoomTtl = std::max(0, o.emptyRoomTtl);
    room->properties = o.customProperties;
    room->lobbyKeys = o.lobbyKeys;
    rooms_.push_back(std::move(room));
    return rooms_.back().get();
}

void ServerCore::On(Peer& peer, const CreateRoomOp& op, bool /*reliable*/) {
    auto fail = [&](std::int32_t code, std::string msg) {
        SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(JoinOperation::Create), code, std::move(msg)});
    };
    if (peer.room) return fail(ErrorCode::OperationNotAllowedInCurrentState, "already in a room");
    if (!op.name.empty() && Find(peer.auth.appVersion, op.name)) return fail(ErrorCode::GameIdAlreadyExists,
                                                                             "A game with this name exists");
    ServerRoom* room = CreateRoom(peer, op.name, op.options, op.lobby);
    Enter(peer, *room, JoinOperation::Create, true, nullptr);
}

bool ServerCore::TryEnter(Peer& peer, ServerRoom& room, JoinOperation op, bool created, bool rejoin) {
    auto fail = [&](std::int32_t code, std::string msg) {
        SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(op), code, std::move(msg)});
        return false;
    };
    ServerActor* returning = room.FindByUser(peer.auth.userId);
    if (returning && !returning->inactive) returning = nullptr;
    if (rejoin && !returning) return fail(ErrorCode::JoinFailedWithRejoinerNotFound, "No inactive player to rejoin");
    if (!returning) {
        if (!room.isOpen) return fail(ErrorCode::GameClosed, "Game closed");
        if (room.IsFull()) return fail(ErrorCode::GameFull, "Game full");
    }
    Enter(peer, room, op, created, returning);
    return true;
}

void ServerCore::Enter(Peer& peer, ServerRoom& room, JoinOperation op, bool created, ServerActor* rejoining) {
    if (peer.inLobby) {
        peer.inLobby = false;  // entering a room leaves the lobby
        lobbiesDirty_ = true;
    }
    ServerActor* actor = rejoining;
    if (actor) {
        actor->inactive = false;
        actor->connection = peer.id;
        actor->nickname = peer.auth.nickname;
    } else {
        ServerActor a;
        a.number = room.nextActor++;
        a.connection = peer.id;
        a.nickname = peer.auth.nickname;
        a.userId = peer.auth.userId;
        room.actors.push_back(std::move(a));
        actor = &room.actors.back();
    }
    peer.room = &room;
    peer.actor = actor->number;
    room.emptySince.reset();
    room.listDirty = true;
    bool masterChanged = false;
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
    // What happened before: objects, buffered calls and cached events, in order.
    for (auto& e : room.cache) SendPacket(peer.id, e.packet, true);
    for (auto& [view, owner] : room.owners) SendTo(peer.id, OwnershipChangedMsg{view, owner, 0});

    WirePlayer info = actor->ToWire();
    if (!room.publishUserId) info.userId.clear();
    Packet news = Encode(PlayerJoinedMsg{info, rejoining != nullptr});
    ToActors(room, news, true, actor->number);
    if (masterChanged) ToActors(room, Encode(MasterChangedMsg{room.master}), true, actor->number);
}

void ServerCore::On(Peer& peer, const JoinRoomOp& op, bool /*reliable*/) {
    if (peer.room) {
        SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(JoinOperation::Join),
                                      ErrorCode::OperationNotAllowedInCurrentState, "already in a room"});
        return;
    }
    ServerRoom* room = Find(peer.auth.appVersion, op.name);
    if (!room) {
        if (op.createIfMissing && !op.name.empty()) {
            ServerRoom* created = CreateRoom(peer, op.name, op.options, op.lobby);
            Enter(peer, *created, JoinOperation::Join, true, nullptr);
        } else {
            SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(JoinOperation::Join),
                                          ErrorCode::GameDoesNotExist, "Game does not exist"});
        }
        return;
    }
    TryEnter(peer, *room, JoinOperation::Join, false, op.rejoin);
}

void ServerCore::On(Peer& peer, const JoinRandomOp& op, bool /*reliable*/) {
    auto fail = [&](std::int32_t code, std::string msg) {
        SendTo(peer.id, JoinFailedMsg{static_cast<std::uint8_t>(JoinOperation::JoinRandom), code, std::move(msg)});
    };
    if (peer.room) return fail(ErrorCode::OperationNotAllowedInCurrentState, "already in a room");
    std::optional<SqlFilter> filter;
    if (!op.sqlFilter.empty()) {
        std::string why;
        filter = SqlFilter::Parse(op.sqlFilter, why);
        if (!filter) {
            Log("refused the room filter \"" + op.sqlFilter + "\": " + why);
            return fail(ErrorCode::InvalidSqlFilter, "Invalid filter: " + why);
        }
    }
    for (auto& r : rooms_) {
        ServerRoom& room = *r;
        if (room.removed || room.appVersion != peer.auth.appVersion) continue;
        if (!(room.lobby.name == op.lobby.name && room.lobby.type == op.lobby.type)) continue;
        if (!room.isOpen || !room.isVisible || room.IsFull() || room.ActiveCount() == 0) continue;
        if (op.expectedMaxPlayers != 0 && room.maxPlayers != op.expectedMaxPlayers) continue;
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
    LeaveRoom(peer, op.becomeInactive && peer.room->playerTtl != 0);
    SendTo(peer.id, LeftRoomMsg{});
}

void ServerCore::LeaveRoom(Peer& peer, bool inactive) {
    ServerRoom& room = *peer.room;
    std::int32_t number = peer.actor;
    peer.room = nullptr;
    peer.actor = 0;
    ServerActor* actor = room.FindActor(number);
    if (!actor) return;
    if (inactive) {
        actor->inactive = true;
        actor->connection = 0;
        actor->inactiveSince = now_;
        ToActors(room, Encode(PlayerLeftMsg{number, true}), true);
        if (room.master == number) ElectMaster(room);
        if (room.ActiveCount() == 0) room.emptySince = now_;
        room.listDirty = true;
        return;
    }
    RemoveActor(room, number);
}

void ServerCore::RemoveActor(ServerRoom& room, std::int32_t number) {
    auto it = std::find_if(room.actors.begin(), room.actors.end(), [&](auto& a) { return a.number == number; });
    if (it == room.actors.end()) return;
    bool wasActive = !it->inactive;
    room.actors.erase(it);
    if (room.cleanupCacheOnLeave) room.RemoveActorEntries(number, true, true, true);
    ToActors(room, Encode(PlayerLeftMsg{number, false}), true);
    if (room.master == number) ElectMaster(room);
    if (room.ActiveCount() == 0 && (wasActive || !room.emptySince)) room.emptySince = now_;
    room.listDirty = true;
}

void ServerCore::ElectMaster(ServerRoom& room) {
    std::int32_t next = room.LowestActive();
    if (next == room.master) return;
    room.master = next;
    if (next) ToActors(room, Encode(MasterChangedMsg{next}), true);
}

void ServerCore::ExpireRooms() {
    for (auto& r : rooms_) {
        ServerRoom& room = *r;
        if (room.removed || room.ActiveCount() > 0 || !room.emptySince) continue;
        if (now_ - *room.emptySince < room.emptyRoomTtl / 1000.0) continue;
        bool inactiveWaiting = false;
        for (auto& a : room.actors)
            if (a.inactive && (room.playerTtl < 0 || now_ - a.inactiveSince < room.playerTtl / 1000.0))
                inactiveWaiting = true;
        if (!inactiveWaiting) DestroyRoom(room);
    }
}

void ServerCore::DestroyRoom(ServerRoom& room) {
    room.removed = true;
    room.listDirty = true;
    room.actors.clear();
    room.cache.clear();
}

void ServerCore::FlushLobbies() {
    bool any = lobbiesDirty_;
    for (auto& r : rooms_) any = any || r->listDirty;
    if (!any) return;
    LobbyStats s = Stats();
    Packet stats = Encode(LobbyStatsMsg{s.rooms, s.players, s.playersInRooms, s.playersInLobby});
    // One update per lobby with every room of it that changed.
    std::map<std::tuple<std::string, std::string, std::uint8_t>, RoomListMsg> updates;
    for (auto& r : rooms_) {
        if (!r->listDirty) continue;
        r->listDirty = false;
        updates[{r->appVersion, r->lobby.name, r->lobby.type}].rooms.push_back(r->ToListEntry());
    }
    std::map<std::tuple<std::string, std::string, std::uint8_t>, Packet> encoded;
    for (auto& [key, msg] : updates) encoded[key] = Encode(msg);
    for (auto& [id, peer] : peers_) {
        if (!peer.inLobby) continue;
        auto it = encoded.find({peer.auth.appVersion, peer.lobby.name, peer.lobby.type});
        if (it != encoded.end()) SendPacket(id, it->second, true);
        SendPacket(id, stats, true);
    }
    lobbiesDirty_ = false;
    std::erase_if(rooms_, [](auto& r) { return r->removed; });
}

LobbyStats ServerCore::Stats() const {
    LobbyStats s;
    for (auto& r : rooms_)
        if (!r->removed) ++s.rooms;
    for (auto& [id, p] : peers_) {
        if (!p.authenticated) continue;
        ++s.players;
        if (p.room)
            ++s.playersInRooms;
        else
            ++s.playersInLobby;
    }
    return s;
}

void ServerCore::On(Peer& peer, const FindFriendsOp& op, bool /*reliable*/) {
    FriendListMsg reply;
    for (auto& userId : op.userIds) {
        WireFriend f{userId, false, {}};
        for (auto& [id, p] : peers_) {
            if (!p.authenticated || p.auth.userId != userId) continue;
            f.online = true;
            if (p.room) f.room = p.room->name;
            break;
        }
        reply.friends.push_back(std::move(f));
    }
    SendTo(peer.id, reply);
}

void ServerCore::ToActors(ServerRoom& room, const Packet& packet, bool reliable, std::int32_t except) {
    for (auto& a : room.actors)
        if (!a.inactive && a.number != except) SendPacket(a.connection, packet, reliable);
}

void ServerCore::ToActor(ServerRoom& room, std::int32_t actor, const Packet& packet, bool reliable) {
    ServerActor* a = room.FindActor(actor);
    if (a && !a->inactive) SendPacket(a->connection, packet, reliable);
}

}  // namespace engine::net
