// Connection of the client: where and how it connects, authentication, the
// server clock and ping, offline mode and the callback targets.

#include "platform/net/NetworkService.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/net/detail/ServiceSend.h"
#include "platform/net/InProcessServer.h"

namespace engine::net {

// Opens and closes the link to a room server and records the progress in state_. Connect picks a
// transport and sends the credentials; On(AuthResultMsg) then starts the server clock and
// announces the master server. Disconnect and ConnectionLost both drop the transport and the room
// before reporting, but Disconnect defers its callbacks while ConnectionLost runs them at once.
// Offline mode takes the place of a transport, so offline_ and a live transport_ exclude each
// other.
NetworkService::NetworkService(Engine& engine) : EngineService(engine), local_(std::make_shared<Player>(-1, true)) {}

NetworkService::~NetworkService() {
    if (transport_) transport_->Close();
}

// Without a transport the packet is dropped and not counted, so the traffic figures cover only
// what was handed to a link.
void NetworkService::SendRaw(const Packet& packet, bool reliable) {
    if (!transport_) return;
    ++traffic_.messagesOut;
    traffic_.bytesOut += packet->size();
    transport_->Send(packet, reliable);
}

bool NetworkService::SendChat(const Packet& packet) {
    // Chat is refused in the passing states too: during Joining or Leaving the link is up, yet
    // this returns false.
    if (offline_ || !transport_ || !IsConnectedAndReady()) return false;
    SendRaw(packet, true);
    return true;
}

double NetworkService::LocalClock() const { return engine().time().realtimeSinceStartup; }

double NetworkService::Time() const {
    // With no server to agree with, the local clock is the time.
    if (offline_ || !transport_) return LocalClock();
    return LocalClock() + clockOffset_;
}

std::uint32_t NetworkService::ServerTimestamp() const {
    // Keeps the low 32 bits of the milliseconds, so the value wraps after about 49.7 days:
    // 4294967.5 s is 4294967500 ms and gives 204. Compare two stamps by their unsigned difference,
    // not by size.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(Time() * 1000.0)) & 0xffffffffu);
}

std::uint32_t NetworkService::NowMs() const { return ServerTimestamp(); }

void NetworkService::AddCallbackTarget(Component* target) {
    if (!target) return;
    // A target added twice is stored once, so each notification reaches it once.
    if (std::find(targets_.begin(), targets_.end(), Ref<Component>(target)) == targets_.end())
        targets_.emplace_back(target);
}

void NetworkService::RemoveCallbackTarget(Component* target) {
    // Also drops references whose component is already gone.
    std::erase_if(targets_, [&](const Ref<Component>& r) { return !r || r.get() == target; });
}

bool NetworkService::CanOperate(const char* what, bool needRoom) const {
    // Offline mode passes the connection test but not the room test, which still needs a room to
    // have been entered.
    if (needRoom ? InRoom() : (offline_ || IsConnectedAndReady())) return true;
    Debug::LogError(std::string(what) + " failed: the client is " + (needRoom ? "not in a room" : "not connected") +
                    " (state " + ClientStateName(state_) + ").");
    return false;
}

// ---- where to connect ------------------------------------------------------

void NetworkService::UseServer(std::shared_ptr<InProcessServer> server, int latencyMs) {
    // Read by the next Connect; a link already open keeps its server.
    server_ = std::move(server);
    latencyMs_ = latencyMs;
}

void NetworkService::UseTransportFactory(std::function<std::unique_ptr<ClientTransport>()> factory) {
    factory_ = std::move(factory);
}

void NetworkService::SetLatency(int latencyMs) {
    // Negative values become 0. The value is kept for later connections and applied now only if
    // the current link is an in-process one.
    latencyMs_ = std::max(0, latencyMs);
    if (auto* t = dynamic_cast<InProcessTransport*>(transport_.get())) t->SetLatency(latencyMs_);
}

// ---- connection ---------------------------------------------------------------

bool NetworkService::IsConnected() const {
    // The transport can exist and yet be closed, so its own flag is checked as well as state_.
    return offline_ || (transport_ && transport_->connected() && state_ != ClientState::Disconnected);
}

// Narrower than IsConnected: while authenticating, joining or leaving the link may be up, but
// operations would be premature.
bool NetworkService::IsConnectedAndReady() const {
    if (offline_) return true;
    switch (state_) {
        case ClientState::ConnectedToMasterServer:
        case ClientState::JoinedLobby:
        case ClientState::Joined: return IsConnected();
        default: return false;
    }
}

void NetworkService::SetRegions(std::map<std::string, std::string> endpoints) {
    regions_ = std::move(endpoints);
    // Overwrites any value set by hand, in both directions.
    useNameServer = !regions_.empty();
}

void NetworkService::UseRegionTransportFactory(
    std::function<std::unique_ptr<ClientTransport>(const std::string& endpoint)> factory) {
    regionFactory_ = std::move(factory);
}

bool NetworkService::ConnectToRegion(const std::string& regionCode) {
    // An empty table accepts every code. With a table, an unknown code leaves an existing
    // connection running and reports OnDisconnected only if there was none.
    if (!regions_.empty() && !regions_.contains(regionCode)) {
        Debug::LogWarning("ConnectToRegion: no room server serves the region '" + regionCode + "'.");
        if (!transport_) {
            state_ = ClientState::Disconnected;
            Defer([this] { Notify<IConnectionCallbacks>([](auto& t) { t.OnDisconnected(DisconnectCause::InvalidRegion); }); });
        }
        return false;
    }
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
    // The region table with its factory comes first, then the general factory, then the in-process
    // server. A private server made here stays in server_, so reconnecting reaches the same one.
    if (!regions_.empty() && regionFactory_) {
        auto endpoint = regions_.find(region);
        if (endpoint == regions_.end()) {
            Debug::LogWarning("Connect: no room server serves the region '" + region + "'.");
            state_ = ClientState::Disconnected;
            // Deferred so that the caller gets its false before any callback runs.
            Defer([this] { Notify<IConnectionCallbacks>([](auto& t) { t.OnDisconnected(DisconnectCause::InvalidRegion); }); });
            return false;
        }
        transport_ = regionFactory_(endpoint->second);
    } else if (factory_) {
        transport_ = factory_();
    } else {
        if (!server_) server_ = InProcessServer::Create();
        transport_ = server_->Connect(latencyMs_);
    }
    // A factory may return null, which counts as an unavailable server.
    if (!transport_) {
        state_ = ClientState::Disconnected;
        Defer([this] { Notify<IConnectionCallbacks>([](auto& t) { t.OnDisconnected(DisconnectCause::ServerUnavailable); }); });
        return false;
    }
    // Packets and a failure cause left from an earlier link must not be taken for news from this
    // one.
    inbox_.clear();
    pendingCause_ = DisconnectCause::None;
    state_ = ClientState::Authenticating;
    // Provisional: On(AuthResultMsg) replaces it with the id the server settles on.
    userId_ = authValues.userId;
    // A time far in the past makes any interval measured from it already elapsed.
    lastPingSent_ = -1e9;
    Send(AuthenticateOp{appVersion, region, nickName_, authValues.userId, authValues.parameters});
    return true;
}

void NetworkService::Disconnect() {
    if (offline_) {
        if (room_) LeftRoomCleanup();
        // Disconnecting also ends offline mode, so a later Connect() is accepted.
        offline_ = false;
        state_ = ClientState::Disconnected;
        Defer([this] { Notify<IConnectionCallbacks>([](auto& t) { t.OnDisconnected(DisconnectCause::DisconnectByClientLogic); }); });
        return;
    }
    if (!transport_) return;
    transport_->Close();
    transport_.reset();
    inbox_.clear();
    // Has to be read before LeftRoomCleanup resets room_; the deferred callbacks use this copy to
    // decide whether OnLeftRoom comes before OnDisconnected.
    bool wasInRoom = room_ != nullptr;
    if (wasInRoom) LeftRoomCleanup();
    state_ = ClientState::Disconnected;
    Defer([this, wasInRoom] {
        if (wasInRoom) Notify<IMatchmakingCallbacks>([](auto& t) { t.OnLeftRoom(); });
        Notify<IConnectionCallbacks>([](auto& t) { t.OnDisconnected(DisconnectCause::DisconnectByClientLogic); });
    });
}

// Does the same teardown as Disconnect, but notifies directly because it is reached from message
// handling, not from a game call. All state is reset first, so a callback finds no transport or
// room.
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
    // The local player shows the new name at once. In a room the others learn it through a write
    // that carries no properties, only the nickname flag; outside one, nickName_ is kept for the
    // next room.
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
            // The room is cleaned up before offline_ is set, so the client starts offline mode
            // without one.
            if (room_) LeftRoomCleanup();
        }
        offline_ = true;
        state_ = ClientState::ConnectedToMasterServer;
        Notify<IConnectionCallbacks>([](auto& t) { t.OnConnectedToMaster(); });
    } else {
        if (room_) LeftRoomCleanup();
        offline_ = false;
        // Messages looped back but not yet delivered belong to the room just left.
        offlineInbox_.clear();
        state_ = ClientState::Disconnected;
    }
}

void NetworkService::On(const AuthResultMsg& m) {
    if (!m.ok) {
        // A refusal keeps state_ as it was and does not close the link here; the cause is stored
        // in pendingCause_.
        pendingCause_ = DisconnectCause::CustomAuthenticationFailed;
        Notify<IConnectionCallbacks>([&](auto& t) { t.OnCustomAuthenticationFailed(m.message); });
        return;
    }
    userId_ = m.userId;
    // Samples taken from an earlier connection would distort the estimate for this server's clock.
    clock_.Reset();
    pingsSinceConnect_ = 0;
    lastPingSent_ = -1e9;
    // A first guess that ignores the message's travel time, refined by the first pong. It is set
    // before the callbacks so that Time() is usable inside them.
    clockOffset_ = m.serverTime - LocalClock();
    // Set before the callbacks so that a handler may join a lobby or room directly. Response data,
    // if there is any, is reported between OnConnected and OnConnectedToMaster.
    state_ = ClientState::ConnectedToMasterServer;
    Notify<IConnectionCallbacks>([](auto& t) { t.OnConnected(); });
    if (!m.data.empty()) Notify<IConnectionCallbacks>([&](auto& t) { t.OnCustomAuthenticationResponse(m.data); });
    Notify<IConnectionCallbacks>([](auto& t) { t.OnConnectedToMaster(); });
}

void NetworkService::On(const DisconnectedMsg& m) {
    auto cause = static_cast<DisconnectCause>(m.cause);
    if (!m.message.empty()) Debug::LogWarning("Disconnected by the room server: " + m.message);
    ConnectionLost(cause);
}

void NetworkService::On(const PongMsg& m) {
    // clientTime is on this client's own clock, so the difference is a full round trip: sent at
    // 10.00 and answered at 10.08 gives 80 ms. The clamp keeps it from going negative.
    double rtt = std::max(0.0, LocalClock() - m.clientTime);
    pingMs_ = static_cast<int>(std::lround(rtt * 1000.0));
    clock_.AddSample(m.clientTime, m.serverTime, LocalClock());
    // The ping shows the latest round trip alone, while the offset comes from the estimator, which
    // weighs several samples.
    clockOffset_ = clock_.Offset();
}

// Purely informative: neither the connection nor the room state changes.
void NetworkService::On(const ErrorInfoMsg& m) {
    Debug::LogWarning("Room server: " + m.message + " (" + std::to_string(m.code) + ")");
    Notify<IErrorInfoCallback>([&](auto& t) { t.OnErrorInfo(m.code, m.message); });
}

}  // namespace engine::net
