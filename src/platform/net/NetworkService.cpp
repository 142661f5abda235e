// Connection, lobby, rooms, players and the inbound dispatch of the client.

#include "platform/net/NetworkService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/net/MessageCodec.h"

namespace engine::net {

namespace {

RoomInfo ToInfo(const WireRoomEntry& e) {
    return RoomInfo{e.name, e.playerCount, e.maxPlayers, e.isOpen, e.isVisible, e.removed, e.properties};
}

WireRoomOptions ToWire(const RoomOptions& o) {
    WireRoomOptions w;
    w.maxPlayers = o.maxPlayers;
    w.isVisible = o.isVisible;
    w.isOpen = o.isOpen;
    w.customProperties = o.customRoomProperties;
    w.lobbyKeys = o.customRoomPropertiesForLobby;
    w.playerTtl = o.playerTtl;
    w.emptyRoomTtl = o.emptyRoomTtl;
    w.cleanupCacheOnLeave = o.cleanupCacheOnLeave;
    w.publishUserId = o.publishUserId;
    return w;
}

WireLobby ToWire(const LobbyRef& l) { return WireLobby{l.name, static_cast<std::uint8_t>(l.type)}; }

}  // namespace

NetworkService::NetworkService(Engine& engine) : EngineService(engine), local_(std::make_shared<Player>(-1, true)) {}

NetworkService::~NetworkService() {
    if (transport_) transport_->Close();
}

void NetworkService::SendRaw(const Packet& packet, bool reliable) {
    if (!transport_) return;
    ++traffic_.messagesOut;
    traffic_.bytesOut += packet->size();
    transport_->Send(packet, reliable);
}

double NetworkService::LocalClock() const { return engine().time().realtimeSinceStartup; }

double NetworkService::Time() const {
    if (offline_ || !transport_) return LocalClock();
    return LocalClock() + clockOffset_;
}

std::uint32_t NetworkService::ServerTimestamp() const {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(Time() * 1000.0)) & 0xffffffffu);
}

std::uint32_t NetworkService::NowMs() const { return ServerTimestamp(); }

void NetworkService::AddCallbackTarget(Component* target) {
    if (!target) return;
    if (std::find(targets_.begin(), targets_.end(), Ref<Component>(target)) == targets_.end())
        targets_.emplace_back(target);
}

void NetworkService::RemoveCallbackTarget(Component* target) {
    std::erase_if(targets_, [&](const Ref<Component>& r) { return !r || r.get() == target; });
}

bool NetworkService::CanOperate(const char* what, bool needRoom) const {
    if (needRoom ? InRoom() : (offline_ || IsConnectedAndReady())) return true;
    Debug::LogError(std::string(what) + " failed: the client is " + (needRoom ? "not in a room" : "not connected") +
                    " (state " + ClientStateName(state_) + ").");
    return false;
}

// ---- where to connect ------------------------------------------------------

void NetworkService::UseServer(std::shared_ptr<InProcessServer> server, int latencyMs) {
    server_ = std::move(server);
    latencyMs_ = latencyMs;
}

void NetworkService::UseTransportFactory(std::function<std::unique_ptr<ClientTransport>()> factory) {
    factory_ = std::move(factory);
}

void NetworkService::SetLatency(int latencyMs) {
    latencyMs_ = std::max(0, latencyMs);
    if (auto* t = dynamic_cast<InProcessTransport*>(transport_.get())) t->SetLatency(latencyMs_);
}

// ---- connection ---------------------------------------------------------------

bool NetworkService::IsConnected() const {
    return offline_ || (transport_ && transport_->connected() && state_ != ClientState::Disconnected);
}

bool NetworkService::IsConnectedAndReady() const {
    if (offline_) return true;
    switch (state_) {
        case ClientState::ConnectedToMasterServer:
        case ClientState::JoinedLobby:
        case ClientState::Joined: return IsConnected();
        default: return false;
    }
}

bool NetworkService::ConnectToRegion(const std::string& regionCode) {
    region = regionCode;
    return Connect();
}

bool NetworkService::Connect() {
    if (offline_) {
        Debug::LogWarning("Connect() is not used in offline mode.");
        return false;
    }
    if (transport_) {
        Debug::LogWarning(std::string("Connect() ignored: already connecting or connected (state ") +
                          ClientStateName(state_) + ").");
        return false;
    }
    if (factory_) {
        transport_ = factory_();
    } else {
        if (!server_) server_ = InProcessServer::Create();
        transport_ = server_->Connect(latencyMs_);
    }
    if (!transport_) {
        state_ = ClientState::Disconnected;
        Defer([this] { Notify<IConnectionCallbacks>([](auto& t) { t.OnDisconnected(DisconnectCause::ServerUnavailable); }); });
        return false;
    }
    inbox_.clear();
    pendingCause_ = DisconnectCause::None;
    state_ = ClientState::Authenticating;
    userId_ = authValues.userId;
    lastPingSent_ = -1e9;
    Send(AuthenticateOp{appVersion, region, nickName_, authValues.userId, authValues.parameters});
    return true;
}

void NetworkService::Disconnect() {
    if (offline_) {
        if (room_) LeftRoomCleanup();
        offline_ = false;
        state_ = ClientState::Disconnected;
        Defer([this] { Notify<IConnectionCallbacks>([](auto& t) { t.OnDisconnected(DisconnectCause::DisconnectByClientLogic); }); });
        return;
    }
    if (!transport_) return;
    transport_->Close();
    transport_.reset();
    inbox_.clear();
    bool wasInRoom = room_ != nullptr;
    if (wasInRoom) LeftRoomCleanup();
    state_ = ClientState::Disconnected;
    Defer([this, wasInRoom] {
        if (wasInRoom) Notify<IMatchmakingCallbacks>([](auto& t) { t.OnLeftRoom(); });
        Notify<IConnectionCallbacks>([](auto& t) { t.OnDisconnected(DisconnectCause::DisconnectByClientLogic); });
    });
}

void NetworkService::ConnectionLost(DisconnectCause cause) {
    if (transport_) transport_->Close();
    transport_.reset();
    inbox_.clear();
    bool wasInRoom = room_ != nullptr;
    if (wasInRoom) LeftRoomCleanup();
    state_ = ClientState::Disconnected;
    if (wasInRoom) Notify<IMatchmakingCallbacks>([](auto& t) { t.OnLeftRoom(); });
    Notify<IConnectionCallbacks>([cause](auto& t) { t.OnDisconnected(cause); });
}

void NetworkService::SetNickName(const std::string& nick) {
    nickName_ = nick;
    if (local_) local_->nickName_ = nick;
    if (InRoom()) {
        SetPropertiesOp extra;
        extra.nickname = nick;
        SetProperties(local_->actorNumber(), {}, {}, SetPropertiesOp::kNickname, &extra);
    }
}

void NetworkService::SetOfflineMode(bool offline) {
    if (offline == offline_) return;
    if (offline) {
        if (transport_) {
            Debug::LogWarning("Offline mode: disconnecting from the room server first.");
            transport_->Close();
            transport_.reset();
            if (room_) LeftRoomCleanup();
        }
        offline_ = true;
        state_ = ClientState::ConnectedToMasterServer;
        Notify<IConnectionCallbacks>([](auto& t) { t.OnConnectedToMaster(); });
    } else {
        if (room_) LeftRoomCleanup();
        offline_ = false;
        offlineInbox_.clear();
        state_ = ClientState::Disconnected;
    }
}

// ---- inbound ------------------------------------------------------------------

void NetworkService::OnInbound() {
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : deferred) fn();
    Pump();
}

void NetworkService::Pump() {
    bool lost = false;
    if (transport_) {
        transport_->Receive(LocalClock(), inbox_);
        lost = !transport_->connected();
    }
    if (!queueRunning_) return;
    if (!offlineInbox_.empty()) {
        inbox_.insert(inbox_.end(), offlineInbox_.begin(), offlineInbox_.end());
        offlineInbox_.clear();
    }
    auto batch = std::move(inbox_);
    inbox_.clear();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Handle(batch[i]);
        if (!queueRunning_) {
            // Paused by a callback: the rest waits, in order.
            inbox_.insert(inbox_.begin(), batch.begin() + static_cast<std::ptrdiff_t>(i) + 1, batch.end());
            return;
        }
        if (!transport_ && !offline_) return;  // disconnected meanwhile
    }
    if (lost && transport_) {
        ConnectionLost(pendingCause_ != DisconnectCause::None ? pendingCause_ : DisconnectCause::ServerTimeout);
        return;
    }
    // A few quick pings after connecting settle the clock estimate; then one a second.
    const double pingInterval = pingsSinceConnect_ < 5 ? 0.2 : 1.0;
    if (transport_ && IsConnectedAndReady() && LocalClock() - lastPingSent_ >= pingInterval) {
        lastPingSent_ = LocalClock();
        ++pingsSinceConnect_;
        Send(PingOp{LocalClock()});
    }
}

void NetworkService::Handle(const Packet& packet) {
    ++traffic_.messagesIn;
    traffic_.bytesIn += packet->size();
    WireReader r(*packet);
    MessageKind kind{};
    std::string error;
    auto drop = [&] {
        ++traffic_.dropped;
        Debug::LogWarning("Dropped a malformed room-service message: " + error);
    };
    if (!ReadHeader(r, kind, error)) return drop();
    bool roomMessage = kind >= MessageKind::PlayerJoined && kind <= MessageKind::OwnershipChanged;
    if (roomMessage && !InRoom()) return;  // left meanwhile

#define NET_ON(Type, ...)                             \
    {                                                 \
        Type m;                                       \
        if (!DecodeBody(r, m, error)) return drop();  \
        __VA_ARGS__;                                  \
        return;                                       \
    }
    switch (kind) {
        case MessageKind::AuthResult: NET_ON(AuthResultMsg, OnAuthResult(m))
        case MessageKind::JoinedLobby:
            NET_ON(JoinedLobbyMsg, {
                state_ = ClientState::JoinedLobby;
                lobby_ = LobbyRef{m.lobby.name, static_cast<LobbyType>(m.lobby.type)};
                roomList_.clear();
                Notify<ILobbyCallbacks>([](auto& t) { t.OnJoinedLobby(); });
            })
        case MessageKind::LeftLobby:
            NET_ON(LeftLobbyMsg, {
                if (state_ == ClientState::JoinedLobby) state_ = ClientState::ConnectedToMasterServer;
                roomList_.clear();
                Notify<ILobbyCallbacks>([](auto& t) { t.OnLeftLobby(); });
            })
        case MessageKind::RoomList: NET_ON(RoomListMsg, OnRoomList(m))
        case MessageKind::LobbyStatsInfo:
            NET_ON(LobbyStatsMsg, {
                stats_ = LobbyStats{m.rooms, m.players, m.playersInRooms, m.playersInLobby};
                Notify<ILobbyCallbacks>([this](auto& t) { t.OnLobbyStatisticsUpdate(stats_); });
            })
        case MessageKind::JoinFailed: NET_ON(JoinFailedMsg, OnJoinFailed(m))
        case MessageKind::JoinedRoom: NET_ON(JoinedRoomMsg, OnJoinedRoom(m))
        case MessageKind::LeftRoom:
            NET_ON(LeftRoomMsg, {
                if (room_) LeftRoomCleanup();
                state_ = ClientState::ConnectedToMasterServer;
                Notify<IMatchmakingCallbacks>([](auto& t) { t.OnLeftRoom(); });
            })
        case MessageKind::PlayerJoined: NET_ON(PlayerJoinedMsg, OnPlayerJoined(m))
        case MessageKind::PlayerLeft: NET_ON(PlayerLeftMsg, OnPlayerLeft(m))
        case MessageKind::MasterChanged: NET_ON(MasterChangedMsg, OnMasterChanged(m))
        case MessageKind::PropertiesChanged: NET_ON(PropertiesChangedMsg, OnPropertiesChanged(m))
        case MessageKind::EventMsg: NET_ON(EventMsg, OnEventMsg(m))
        case MessageKind::RpcMsg: NET_ON(RpcMsg, OnRpcMsg(m))
        case MessageKind::Instantiated: NET_ON(InstantiatedMsg, OnInstantiated(m))
        case MessageKind::Destroyed: NET_ON(DestroyedMsg, OnDestroyed(m))
        case MessageKind::Serialized: NET_ON(SerializedMsg, OnSerialized(m))
        case MessageKind::OwnershipRequested: NET_ON(OwnershipRequestedMsg, OnOwnershipRequested(m))
        case MessageKind::OwnershipChanged: NET_ON(OwnershipChangedMsg, OnOwnershipChanged(m))
        case MessageKind::FriendList:
            NET_ON(FriendListMsg, {
                std::vector<FriendInfo> friends;
                for (auto& f : m.friends) friends.push_back(FriendInfo{f.userId, f.online, f.room});
                Notify<IMatchmakingCallbacks>([&](auto& t) { t.OnFriendListUpdate(friends); });
            })
        case MessageKind::Pong:
            NET_ON(PongMsg, {
                double rtt = std::max(0.0, LocalClock() - m.clientTime);
                pingMs_ = static_cast<int>(std::lround(rtt * 1000.0));
                clock_.AddSample(m.clientTime, m.serverTime, LocalClock());
                clockOffset_ = clock_.Offset();
            })
        case MessageKind::Disconnected: NET_ON(DisconnectedMsg, OnServerDisconnect(m))
        case MessageKind::ErrorInfo:
            NET_ON(ErrorInfoMsg, Debug::LogWarning("Room server: " + m.message + " (" + std::to_string(m.code) + ")"))
        default: error = std::string("unexpected ") + MessageKindName(kind); return drop();
    }
#undef NET_ON
}

void NetworkService::OnAuthResult(const AuthResultMsg& m) {
    if (!m.ok) {
        pendingCause_ = DisconnectCause::CustomAuthenticationFailed;
        Notify<IConnectionCallbacks>([&](auto& t) { t.OnCustomAuthenticationFailed(m.message); });
        return;
    }
    userId_ = m.userId;
    clock_.Reset();
    pingsSinceConnect_ = 0;
    lastPingSent_ = -1e9;
    clockOffset_ = m.serverTime - LocalClock();
    state_ = ClientState::ConnectedToMasterServer;
    Notify<IConnectionCallbacks>([](auto& t) { t.OnConnected(); });
    if (!m.data.empty()) Notify<IConnectionCallbacks>([&](auto& t) { t.OnCustomAuthenticationResponse(m.data); });
    Notify<IConnectionCallbacks>([](auto& t) { t.OnConnectedToMaster(); });
}

void NetworkService::OnServerDisconnect(const DisconnectedMsg& m) {
    auto cause = static_cast<DisconnectCause>(m.cause);
    if (!m.message.empty()) Debug::LogWarning("Disconnected by the room server: " + m.message);
    ConnectionLost(cause);
}

void NetworkService::OnRoomList(const RoomListMsg& m) {
    std::vector<RoomInfo> changed;
    changed.reserve(m.rooms.size());
    for (auto& e : m.rooms) {
        RoomInfo info = ToInfo(e);
        if (info.removedFromList)
            roomList_.erase(info.name);
        else
            roomList_[info.name] = info;
        changed.push_back(std::move(info));
    }
    Notify<ILobbyCallbacks>([&](auto& t) { t.OnRoomListUpdate(changed); });
}

std::vector<RoomInfo> NetworkService::RoomList() const {
    std::vector<RoomInfo> list;
    for (auto& [name, info] : roomList_) list.push_back(info);
    return list;
}

// ---- lobby ----------------------------------------------------------------------

bool NetworkService::JoinLobby(const LobbyRef& lobby) {
    if (offline_) return false;
    if (state_ != ClientState::ConnectedToMasterServer && state_ != ClientState::JoinedLobby) {
        Debug::LogError(std::string("JoinLobby failed: the client is not on the master server (state ") +
                        ClientStateName(state_) + ").");
        return false;
    }
    state_ = ClientState::JoiningLobby;
    Send(JoinLobbyOp{ToWire(lobby)});
    return true;
}

bool NetworkService::LeaveLobby() {
    if (state_ != ClientState::JoinedLobby || offline_) return false;
    Send(LeaveLobbyOp{});
    return true;
}

bool NetworkService::RequestLobbyStats() {
    if (offline_ || !IsConnectedAndReady()) return false;
    Send(GetLobbyStatsOp{});
    return true;
}

// ---- rooms ------------------------------------------------------------------------

bool NetworkService::StartJoin(const char* what) {
    if (state_ != ClientState::ConnectedToMasterServer && state_ != ClientState::JoinedLobby) {
        Debug::LogError(std::string(what) + " failed: the client is not ready to join (state " +
                        ClientStateName(state_) + ").");
        return false;
    }
    joinedFromLobby_ = state_ == ClientState::JoinedLobby;
    state_ = ClientState::Joining;
    return true;
}

bool NetworkService::CreateRoom(const std::string& name, const RoomOptions& options, const LobbyRef& lobby) {
    if (offline_) {
        if (room_) return false;
        EnterOfflineRoom(name, options, true);
        return true;
    }
    if (!StartJoin("CreateRoom")) return false;
    Send(CreateRoomOp{name, ToWire(options), ToWire(lobby)});
    return true;
}

bool NetworkService::JoinRoom(const std::string& name) {
    if (offline_) {
        if (room_) return false;
        EnterOfflineRoom(name, {}, false);
        return true;
    }
    if (!StartJoin("JoinRoom")) return false;
    Send(JoinRoomOp{name, false, false, {}, {}});
    return true;
}

bool NetworkService::RejoinRoom(const std::string& name) {
    if (offline_) return JoinRoom(name);
    if (!StartJoin("RejoinRoom")) return false;
    Send(JoinRoomOp{name, false, true, {}, {}});
    return true;
}

bool NetworkService::JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const LobbyRef& lobby) {
    if (offline_) {
        if (room_) return false;
        EnterOfflineRoom(name, options, true);
        return true;
    }
    if (!StartJoin("JoinOrCreateRoom")) return false;
    Send(JoinRoomOp{name, true, false, ToWire(options), ToWire(lobby)});
    return true;
}

namespace {
JoinRandomOp RandomJoin(const NetHashtable& expected, std::uint8_t maxPlayers, const LobbyRef& lobby,
                        const std::string& sqlFilter) {
    JoinRandomOp op;
    op.expectedProperties = expected;
    op.expectedMaxPlayers = maxPlayers;
    op.lobby = ToWire(lobby);
    op.sqlFilter = sqlFilter;
    return op;
}
}  // namespace

bool NetworkService::JoinRandomRoom(const NetHashtable& expected, std::uint8_t maxPlayers, const LobbyRef& lobby,
                                    const std::string& sqlFilter) {
    if (offline_) {
        if (room_) return false;
        EnterOfflineRoom({}, {}, true);
        return true;
    }
    if (!StartJoin("JoinRandomRoom")) return false;
    Send(RandomJoin(expected, maxPlayers, lobby, sqlFilter));
    return true;
}

bool NetworkService::JoinRandomOrCreateRoom(const NetHashtable& expected, std::uint8_t maxPlayers,
                                            const std::string& name, const RoomOptions& options,
                                            const LobbyRef& lobby, const std::string& sqlFilter) {
    if (offline_) return CreateRoom(name, options, lobby);
    if (!StartJoin("JoinRandomOrCreateRoom")) return false;
    JoinRandomOp op = RandomJoin(expected, maxPlayers, lobby, sqlFilter);
    op.createIfNone = true;
    op.createName = name;
    op.createOptions = ToWire(options);
    Send(op);
    return true;
}

bool NetworkService::LeaveRoom(bool becomeInactive) {
    if (!InRoom()) {
        Debug::LogWarning("LeaveRoom: not in a room.");
        return false;
    }
    if (offline_) {
        LeftRoomCleanup();
        state_ = ClientState::ConnectedToMasterServer;
        Notify<IMatchmakingCallbacks>([](auto& t) { t.OnLeftRoom(); });
        return true;
    }
    state_ = ClientState::Leaving;
    Send(LeaveRoomOp{becomeInactive});
    return true;
}

void NetworkService::OnJoinFailed(const JoinFailedMsg& m) {
    if (state_ == ClientState::Joining)
        state_ = joinedFromLobby_ ? ClientState::JoinedLobby : ClientState::ConnectedToMasterServer;
    switch (static_cast<JoinOperation>(m.operation)) {
        case JoinOperation::Create:
            Notify<IMatchmakingCallbacks>([&](auto& t) { t.OnCreateRoomFailed(m.code, m.message); });
            break;
        case JoinOperation::Join:
            Notify<IMatchmakingCallbacks>([&](auto& t) { t.OnJoinRoomFailed(m.code, m.message); });
            break;
        case JoinOperation::JoinRandom:
            Notify<IMatchmakingCallbacks>([&](auto& t) { t.OnJoinRandomFailed(m.code, m.message); });
            break;
    }
}

PlayerPtr NetworkService::MakePlayer(const WirePlayer& w) {
    bool isLocal = room_ && w.actor == localActor_;
    auto p = std::make_shared<Player>(w.actor, isLocal);
    p->nickName_ = w.nickname;
    p->userId_ = w.userId;
    p->properties_ = w.properties;
    p->inactive_ = w.inactive;
    return p;
}

void NetworkService::EnterRoom(const WireRoom& w, std::int32_t localActor, bool created, double serverTime) {
    auto room = std::make_shared<Room>();
    room->name_ = w.name;
    room->lobby_ = LobbyRef{w.lobby.name, static_cast<LobbyType>(w.lobby.type)};
    room->maxPlayers_ = w.maxPlayers;
    room->isOpen_ = w.isOpen;
    room->isVisible_ = w.isVisible;
    room->cleanup_ = w.cleanupCacheOnLeave;
    room->publishUserId_ = w.publishUserId;
    room->master_ = w.masterActor;
    room->playerTtl_ = w.playerTtl;
    room->emptyRoomTtl_ = w.emptyRoomTtl;
    room->properties_ = w.properties;
    room->lobbyKeys_ = w.lobbyKeys;
    room_ = room;
    localActor_ = localActor;
    for (auto& p : w.players) room->players_[p.actor] = MakePlayer(p);
    local_ = room->GetPlayer(localActor);
    if (!local_) {
        local_ = std::make_shared<Player>(localActor, true);
        room->players_[localActor] = local_;
    }
    local_->nickName_ = nickName_;
    local_->userId_ = userId_;
    if (!offline_ && !clock_.HasEstimate()) clockOffset_ = serverTime - LocalClock();
    lastViewNumber_ = 0;
    lastRoomViewNumber_ = 0;
    state_ = ClientState::Joined;
    if (created) Notify<IMatchmakingCallbacks>([](auto& t) { t.OnCreatedRoom(); });
    Notify<IMatchmakingCallbacks>([](auto& t) { t.OnJoinedRoom(); });
}

void NetworkService::OnJoinedRoom(const JoinedRoomMsg& m) {
    EnterRoom(m.room, m.localActor, m.created, m.serverTime);
}

void NetworkService::EnterOfflineRoom(const std::string& name, const RoomOptions& options, bool created) {
    WireRoom w;
    w.name = name.empty() ? "offline room" : name;
    w.maxPlayers = options.maxPlayers;
    w.isOpen = options.isOpen;
    w.isVisible = options.isVisible;
    w.properties = options.customRoomProperties;
    w.lobbyKeys = options.customRoomPropertiesForLobby;
    w.cleanupCacheOnLeave = options.cleanupCacheOnLeave;
    w.masterActor = 1;
    w.players.push_back(WirePlayer{1, nickName_, userId_, {}, false});
    EnterRoom(w, 1, created, LocalClock());
}

void NetworkService::LeftRoomCleanup() {
    DestroyAllInstantiated();
    if (room_)
        for (auto& [n, p] : room_->players_) p->inRoom_ = false;
    room_.reset();
    localActor_ = -1;
    local_ = std::make_shared<Player>(-1, true);
    local_->nickName_ = nickName_;
    local_->userId_ = userId_;
}

void NetworkService::OnPlayerJoined(const PlayerJoinedMsg& m) {
    PlayerPtr p = room_->GetPlayer(m.player.actor);
    if (p) {
        p->inactive_ = false;
        p->nickName_ = m.player.nickname;
        p->properties_ = m.player.properties;
    } else {
        p = MakePlayer(m.player);
        room_->players_[p->actorNumber()] = p;
    }
    Notify<IInRoomCallbacks>([&](auto& t) { t.OnPlayerEnteredRoom(p); });
}

void NetworkService::OnPlayerLeft(const PlayerLeftMsg& m) {
    PlayerPtr p = room_->GetPlayer(m.actor);
    if (!p) return;
    bool wasActive = !p->inactive_;
    if (m.inactive) {
        p->inactive_ = true;
    } else {
        room_->players_.erase(m.actor);
        p->inRoom_ = false;
    }
    if (wasActive) Notify<IInRoomCallbacks>([&](auto& t) { t.OnPlayerLeftRoom(p); });
    if (!m.inactive && room_ && room_->cleanup_) DestroyObjectsOf(m.actor);
}

void NetworkService::OnMasterChanged(const MasterChangedMsg& m) {
    room_->master_ = m.actor;
    PlayerPtr p = room_->GetPlayer(m.actor);
    Notify<IInRoomCallbacks>([&](auto& t) { t.OnMasterClientSwitched(p); });
}

void NetworkService::OnPropertiesChanged(const PropertiesChangedMsg& m) {
    if (m.actor == 0) {
        room_->properties_.Merge(m.properties);
        if (m.flags & SetPropertiesOp::kOpen) room_->isOpen_ = m.isOpen;
        if (m.flags & SetPropertiesOp::kVisible) room_->isVisible_ = m.isVisible;
        if (m.flags & SetPropertiesOp::kMaxPlayers) room_->maxPlayers_ = m.maxPlayers;
        if (m.flags & SetPropertiesOp::kLobbyKeys) room_->lobbyKeys_ = m.lobbyKeys;
        Notify<IInRoomCallbacks>([&](auto& t) { t.OnRoomPropertiesUpdate(m.properties); });
        return;
    }
    PlayerPtr p = room_->GetPlayer(m.actor);
    if (!p) return;
    p->properties_.Merge(m.properties);
    if (m.flags & SetPropertiesOp::kNickname) p->nickName_ = m.nickname;
    Notify<IInRoomCallbacks>([&](auto& t) { t.OnPlayerPropertiesUpdate(p, m.properties); });
}

bool NetworkService::SetProperties(std::int32_t actor, const NetHashtable& props, const NetHashtable& expected,
                                   std::uint8_t flags, const SetPropertiesOp* extra) {
    if (!InRoom()) {
        Debug::LogWarning("Setting properties failed: not in a room.");
        return false;
    }
    SetPropertiesOp op;
    if (extra) op = *extra;
    op.actor = actor;
    op.properties = props;
    op.expected = expected;
    op.flags = flags;
    if (!offline_) {
        Send(op);
        return true;
    }
    // Offline: the same compare-and-set against the local copy, reported next frame.
    const NetHashtable& current = actor == 0 ? room_->properties_ : local_->properties_;
    for (auto& [k, v] : expected) {
        const NetValue* have = current.Find(k);
        if (v.IsNull() ? have != nullptr : !(have && *have == v)) return true;
    }
    PropertiesChangedMsg news;
    news.actor = actor;
    news.sender = localActor_;
    news.properties = props;
    news.flags = flags;
    news.isOpen = op.isOpen;
    news.isVisible = op.isVisible;
    news.maxPlayers = op.maxPlayers;
    news.nickname = op.nickname;
    news.lobbyKeys = op.lobbyKeys;
    Loopback(news);
    return true;
}

// ---- players --------------------------------------------------------------------

std::vector<PlayerPtr> NetworkService::PlayerList() const {
    std::vector<PlayerPtr> list;
    if (!room_) return list;
    for (auto& [n, p] : room_->players_) list.push_back(p);
    return list;
}

std::vector<PlayerPtr> NetworkService::PlayerListOthers() const {
    std::vector<PlayerPtr> list;
    if (!room_) return list;
    for (auto& [n, p] : room_->players_)
        if (n != localActor_) list.push_back(p);
    return list;
}

PlayerPtr NetworkService::MasterClient() const { return room_ ? room_->GetPlayer(room_->master_) : nullptr; }

bool NetworkService::IsMasterClient() const {
    if (offline_) return true;
    return room_ && room_->master_ == localActor_;
}

PlayerPtr NetworkService::FindPlayer(std::int32_t actorNumber) const {
    return room_ ? room_->GetPlayer(actorNumber) : nullptr;
}

PlayerPtr NetworkService::ResolvePlayer(const NetValue& value) const {
    const PlayerRef* ref = value.Get<PlayerRef>();
    return ref ? FindPlayer(ref->actorNumber) : nullptr;
}

bool NetworkService::SetMasterClient(const PlayerPtr& player) {
    if (!CanOperate("SetMasterClient", true) || !player || offline_) return false;
    if (!IsMasterClient()) {
        Debug::LogWarning("SetMasterClient: only the master client hands the role over.");
        return false;
    }
    Send(SetMasterOp{player->actorNumber()});
    return true;
}

bool NetworkService::CloseConnection(const PlayerPtr& player) {
    if (!CanOperate("CloseConnection", true) || !player || offline_) return false;
    if (!IsMasterClient()) {
        Debug::LogWarning("CloseConnection: only the master client can close another player's connection.");
        return false;
    }
    Send(CloseConnectionOp{player->actorNumber()});
    return true;
}

bool NetworkService::FindFriends(const std::vector<std::string>& userIds) {
    if (offline_) {
        FriendListMsg reply;
        for (auto& id : userIds) reply.friends.push_back(WireFriend{id, false, {}});
        Loopback(reply);
        return true;
    }
    if (!IsConnectedAndReady()) return false;
    Send(FindFriendsOp{userIds});
    return true;
}

// ---- Player and Room --------------------------------------------------------

namespace {
NetworkService* CurrentService() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<NetworkService>() : nullptr;
}
}  // namespace

bool Player::isMasterClient() const {
    NetworkService* s = CurrentService();
    return s && inRoom_ && s->CurrentRoom() && s->CurrentRoom()->masterClientId() == actorNumber_;
}

bool Player::SetCustomProperties(const NetHashtable& properties, const NetHashtable& expected) {
    NetworkService* s = CurrentService();
    if (!s || !inRoom_ || !s->FindPlayer(actorNumber_) || s->FindPlayer(actorNumber_).get() != this) return false;
    return s->SetProperties(actorNumber_, properties, expected);
}

std::string Player::ToString() const { return "#" + std::to_string(actorNumber_) + " '" + nickName_ + "'"; }

PlayerPtr Room::GetPlayer(std::int32_t actorNumber) const {
    auto it = players_.find(actorNumber);
    return it == players_.end() ? nullptr : it->second;
}

bool Room::SetCustomProperties(const NetHashtable& properties, const NetHashtable& expected) {
    NetworkService* s = CurrentService();
    if (!s || s->CurrentRoom().get() != this) return false;
    return s->SetProperties(0, properties, expected);
}

namespace {
bool SetRoomOption(Room* room, std::uint8_t flag, const SetPropertiesOp& values) {
    NetworkService* s = CurrentService();
    if (!s || s->CurrentRoom().get() != room) return false;
    if (!s->IsMasterClient()) {
        Debug::LogWarning("Only the master client changes the room's open, visible and player limit settings.");
        return false;
    }
    return s->SetRoomOptions(flag, values);
}
}  // namespace

bool NetworkService::SetRoomOptions(std::uint8_t flag, const SetPropertiesOp& values) {
    return SetProperties(0, {}, {}, flag, &values);
}

bool Room::SetIsOpen(bool open) {
    SetPropertiesOp v;
    v.isOpen = open;
    return SetRoomOption(this, SetPropertiesOp::kOpen, v);
}

bool Room::SetIsVisible(bool visible) {
    SetPropertiesOp v;
    v.isVisible = visible;
    return SetRoomOption(this, SetPropertiesOp::kVisible, v);
}

bool Room::SetMaxPlayers(std::uint8_t maxPlayers) {
    SetPropertiesOp v;
    v.maxPlayers = maxPlayers;
    return SetRoomOption(this, SetPropertiesOp::kMaxPlayers, v);
}

bool Room::SetPropertiesListedInLobby(std::vector<std::string> keys) {
    SetPropertiesOp v;
    v.lobbyKeys = std::move(keys);
    return SetRoomOption(this, SetPropertiesOp::kLobbyKeys, v);
}

}  // namespace engine::net
