#include "platform/netenet/EnetRoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "platform/net/MessageCodec.h"

namespace engine::net {

namespace {

ConnectionId IdOf(const ENetPeer* peer) {
    return static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

std::string AddressText(const ENetAddress& a) {
    char ip[64] = "?";
    enet_address_get_host_ip(&a, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(a.port);
}

std::string Fixed(double v, int decimals = 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

EnetRoomServer::EnetRoomServer(RoomServerOptions options)
    : options_(std::move(options)),
      gate_(options_.limits),
      output_(*this),
      core_(output_,
            ServerOptions{
                [this](const AuthRequest& request) {
                    if (!options_.appVersion.empty() && request.appVersion != options_.appVersion) {
                        Log(LogLevel::Info, "refused a client of app version '" + request.appVersion + "'");
                        return AuthDecision{false,
                                            "this server accepts app version '" + options_.appVersion +
                                                "' only, the client has '" + request.appVersion + "'",
                                            {}, {}};
                    }
                    if (preset_) {
                        AuthDecision d = std::move(*preset_);
                        preset_.reset();
                        if (!d.accept) Log(LogLevel::Info, "authentication refused: " + d.message);
                        return d;
                    }
                    return AuthDecision{};
                },
                [this](std::string_view line) { Log(LogLevel::Warning, std::string(line)); },
                options_.cache,
                options_.lobby}),
      epoch_(std::chrono::steady_clock::now()),
      logThrottle_(options_.logLimits) {}

EnetRoomServer::~EnetRoomServer() {
    if (host_) {
        ForgetPacketCache();
        enet_host_destroy(host_);
    }
    if (started_) enet_deinitialize();
}

double EnetRoomServer::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

void EnetRoomServer::Log(LogLevel level, const std::string& line) const {
    if (level > options_.logLevel) return;
    // The server's own errors always pass; the rest is limited per address and in total.
    if (!(level == LogLevel::Error && logSource_.empty()) && !logThrottle_.Allow(logSource_, Now())) return;
    const std::string safe = SanitizeLogLine(line);
    if (options_.log)
        options_.log(level, safe);
    else
        std::fprintf(stderr, "vantor-roomd %s: %s\n", LogLevelName(level), safe.c_str());
}

bool EnetRoomServer::Start() {
    if (host_) return true;
    if (enet_initialize() != 0) {
        Log(LogLevel::Error, "the network library could not start");
        return false;
    }
    started_ = true;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, options_.bind.host.c_str()) != 0 &&
        enet_address_set_host(&address, options_.bind.host.c_str()) != 0) {
        Log(LogLevel::Error, "cannot bind to '" + options_.bind.host + "': not an address of this machine");
        return false;
    }
    address.port = options_.bind.port;
    // A few spare slots so that a full server can still tell a newcomer why.
    host_ = enet_host_create(&address, std::min<std::size_t>(options_.maxConnections + 8, ENET_PROTOCOL_MAXIMUM_PEER_ID),
                             kChannelCount, 0, 0);
    if (!host_) {
        Log(LogLevel::Error, "cannot bind to " + options_.bind.ToString() + " (in use or not allowed)");
        return false;
    }
    // Messages somewhat above the limit still arrive, so their sender learns why
    // it is closed; ENet refuses to reassemble anything larger.
    host_->maximumPacketSize = std::min(kMaxMessageBytes, options_.maxMessageBytes * 4);
    bound_ = options_.bind;
    ENetAddress actual{};
    if (enet_socket_get_address(host_->socket, &actual) == 0) bound_.port = actual.port;
    lastHousekeeping_ = lastSummary_ = Now();
    return true;
}

EnetRoomServer::Connection* EnetRoomServer::Find(ENetPeer* peer) {
    auto it = connections_.find(IdOf(peer));
    return it == connections_.end() || it->second.peer != peer ? nullptr : &it->second;
}

void EnetRoomServer::ForgetPacketCache() {
    if (cachedPacket_ && cachedPacket_->referenceCount == 0) enet_packet_destroy(cachedPacket_);
    cachedPacket_ = nullptr;
    cachedKey_.reset();
}

void EnetRoomServer::SendTo(Connection& c, const Packet& packet, bool reliable) {
    if (c.closing || !packet || packet->empty()) return;
    if (!(cachedPacket_ && cachedKey_ == packet && cachedReliable_ == reliable)) {
        ForgetPacketCache();
        cachedPacket_ = enet_packet_create(packet->data(), packet->size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!cachedPacket_) return;
        cachedKey_ = packet;
        cachedReliable_ = reliable;
    }
    if (enet_peer_send(c.peer, reliable ? kReliableChannel : kUnreliableChannel, cachedPacket_) != 0)
        Log(LogLevel::Debug, "could not queue a message to connection " + std::to_string(c.id));
}

void EnetRoomServer::Output::Send(ConnectionId to, const Packet& packet, bool reliable) {
    auto it = s_.connections_.find(to);
    if (it == s_.connections_.end()) return;
    s_.SendTo(it->second, packet, reliable);
    // A room came up: remember it to log when it goes.
    if (packet && packet->size() > 2 && (*packet)[2] == static_cast<std::uint8_t>(MessageKind::JoinedRoom)) {
        JoinedRoomMsg m;
        std::string error;
        if (Decode(*packet, m, error) && m.created) {
            s_.rooms_.emplace(it->second.appVersion, m.room.name);
            s_.Log(LogLevel::Info, "room '" + m.room.name + "' created by connection " + std::to_string(to) +
                                       " (max players " + std::to_string(m.room.maxPlayers) + ")");
        }
    }
}

void EnetRoomServer::Output::Close(ConnectionId connection) {
    auto it = s_.connections_.find(connection);
    if (it == s_.connections_.end() || it->second.closing) return;
    Connection& c = it->second;
    c.closing = true;
    c.closingSince = s_.Now();
    enet_peer_disconnect_later(c.peer, static_cast<enet_uint32>(CloseReason::ByServerLogic));
    s_.Log(LogLevel::Info, "connection " + std::to_string(c.id) + " closed by the room logic");
}

void EnetRoomServer::Refuse(Connection& c, CloseReason reason, const std::string& message) {
    if (c.closing) return;
    LogSource source(*this, c.address);
    ++closedForAbuse_;
    SendTo(c, Encode(DisconnectedMsg{static_cast<std::uint8_t>(DisconnectCause::DisconnectByServerLogic),
                                     std::string(CloseReasonName(reason)) + ": " + message}),
           true);
    ConnectionId id = c.id;
    ENetPeer* peer = c.peer;
    core_.Lost(id);  // the others see the player leave
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    it->second.closing = true;
    it->second.closingSince = Now();
    enet_peer_disconnect_later(peer, static_cast<enet_uint32>(reason));
    Log(LogLevel::Warning, "connection " + std::to_string(id) + " (" + it->second.address + ") closed: " +
                               CloseReasonName(reason) + ": " + message);
    TrackRoomsClosed();
}

void EnetRoomServer::OnConnect(ENetPeer* peer) {
    double now = Now();
    std::string address = AddressText(peer->address);
    LogSource source(*this, address);
    std::size_t open = 0;
    for (auto& [id, c] : connections_)
        if (!c.closing) ++open;
    if (open >= options_.maxConnections) {
        ++closedForAbuse_;
        ENetPacket* p = enet_packet_create(nullptr, 0, ENET_PACKET_FLAG_RELIABLE);
        auto bytes = EncodeBytes(DisconnectedMsg{static_cast<std::uint8_t>(DisconnectCause::DisconnectByServerLogic),
                                                 "server full: " + std::to_string(options_.maxConnections) +
                                                     " connections"});
        enet_packet_resize(p, bytes.size());
        std::copy(bytes.begin(), bytes.end(), p->data);
        if (enet_peer_send(peer, kReliableChannel, p) != 0) enet_packet_destroy(p);
        peer->data = nullptr;
        enet_peer_disconnect_later(peer, static_cast<enet_uint32>(CloseReason::ServerFull));
        Log(LogLevel::Warning, "refused a connection from " + address + ": server full");
        return;
    }
    ConnectionId id = core_.Open();
    Connection c;
    c.id = id;
    c.peer = peer;
    c.address = address;
    c.limiter = RateLimiter(options_.messagesPerSecond, std::max(1.0, options_.messageBurst));
    c.opened = c.lastHeard = now;
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    auto timeout = static_cast<enet_uint32>(std::max(100, options_.peerTimeoutMs));
    enet_peer_timeout(peer, 0, timeout, timeout);
    connections_.emplace(id, std::move(c));
    Log(LogLevel::Info, "connection " + std::to_string(id) + " from " + address);
}

void EnetRoomServer::OnReceive(ENetPeer* peer, ENetPacket* packet, std::uint8_t channel) {
    Connection* c = Find(peer);
    if (!c || c->closing) return;
    LogSource source(*this, c->address);
    double now = Now();
    c->lastHeard = now;
    std::span<const std::uint8_t> bytes(packet->data, packet->dataLength);
    if (bytes.size() > options_.maxMessageBytes) {
        Refuse(*c, CloseReason::MessageTooLarge,
               "a message of " + std::to_string(bytes.size()) + " bytes is above the limit of " +
                   std::to_string(options_.maxMessageBytes));
        return;
    }
    if (!c->limiter.Allow(now)) {
        Refuse(*c, CloseReason::RateLimited,
               "more than " + Fixed(options_.messagesPerSecond, 0) + " messages per second");
        return;
    }
    if (bytes.size() >= 3 && bytes[2] == static_cast<std::uint8_t>(MessageKind::Authenticate) &&
        c->appVersion.empty()) {
        AuthenticateOp op;
        std::string error;
        if (Decode(bytes, op, error)) c->appVersion = op.appVersion;
    }
    if (c->auth) {
        // Waiting for its authentication: keep the order.
        if (c->held.size() >= 64)
            Refuse(*c, CloseReason::RateLimited, "too many messages before authentication");
        else
            c->held.emplace_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), channel == kReliableChannel);
        return;
    }
    if (StartAuthentication(*c, bytes)) return;
    Deliver(*c, bytes, channel == kReliableChannel);
    preset_.reset();
}

void EnetRoomServer::Deliver(Connection& c, std::span<const std::uint8_t> bytes, bool reliable) {
    ConnectionId id = c.id;
    GateResult gate = gate_.Check(core_, c.appVersion, bytes);
    if (gate.refusal) {
        SendTo(c, gate.refusal, true);
        Log(LogLevel::Info, "connection " + std::to_string(id) + ": room not created (room limit)");
        return;
    }
    std::uint64_t droppedBefore = core_.counters().dropped;
    if (gate.rewritten)
        core_.Receive(id, *gate.rewritten, reliable);
    else
        core_.Receive(id, bytes, reliable);
    if (core_.counters().dropped != droppedBefore) {
        auto it = connections_.find(id);
        if (it != connections_.end()) Refuse(it->second, CloseReason::Malformed, "a message that does not decode");
    }
    if (bytes.size() >= 3 && bytes[2] == static_cast<std::uint8_t>(MessageKind::LeaveRoom)) TrackRoomsClosed();
}

bool EnetRoomServer::StartAuthentication(Connection& c, std::span<const std::uint8_t> bytes) {
    if (!options_.authenticate || c.authAsked || bytes.size() < 3 ||
        bytes[2] != static_cast<std::uint8_t>(MessageKind::Authenticate))
        return false;
    AuthenticateOp op;
    std::string error;
    if (!Decode(bytes, op, error)) return false;  // the core drops it
    if (!options_.appVersion.empty() && op.appVersion != options_.appVersion) return false;  // refused at once
    // Answers still coming for connections already gone count too.
    std::size_t pending = orphans_.size();
    for (auto& [id, other] : connections_) pending += other.auth.has_value();
    if (pending >= options_.maxPendingAuthentications) {
        preset_ = AuthDecision{false, "the server is busy, try again", {}, {}};
        return false;
    }
    c.authAsked = true;
    AuthRequest request{op.appVersion, op.region, op.nickname, op.userId, op.authValues};
    c.auth = std::async(std::launch::async, [hook = options_.authenticate, request] {
        try {
            return hook(request);
        } catch (const std::exception&) {
            return AuthDecision{false, "authentication failed", {}, {}};
        }
    });
    c.authMessage.assign(bytes.begin(), bytes.end());
    return true;
}

void EnetRoomServer::FinishAuthentications() {
    std::erase_if(orphans_, [](std::future<AuthDecision>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    std::vector<ConnectionId> ready;
    for (auto& [id, c] : connections_)
        if (c.auth && c.auth->wait_for(std::chrono::seconds(0)) == std::future_status::ready) ready.push_back(id);
    for (ConnectionId id : ready) {
        auto it = connections_.find(id);
        if (it == connections_.end()) continue;
        Connection& c = it->second;
        preset_ = c.auth->get();
        c.auth.reset();
        auto message = std::move(c.authMessage);
        auto held = std::move(c.held);
        c.held.clear();
        if (!c.closing) Deliver(c, message, true);
        preset_.reset();
        for (auto& [bytes, reliable] : held) {
            auto again = connections_.find(id);
            if (again == connections_.end() || again->second.closing) break;
            Deliver(again->second, bytes, reliable);
        }
    }
}

void EnetRoomServer::Forget(ConnectionId id) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    if (it->second.auth) orphans_.push_back(std::move(*it->second.auth));
    connections_.erase(it);
}

void EnetRoomServer::OnDisconnect(ENetPeer* peer) {
    Connection* c = Find(peer);
    peer->data = nullptr;
    if (!c) return;
    LogSource source(*this, c->address);
    ConnectionId id = c->id;
    double now = Now();
    bool wasClosing = c->closing;
    bool silent = now - c->lastHeard >= options_.peerTimeoutMs / 1000.0 * 0.9;
    std::string address = c->address;
    double seconds = now - c->opened;
    if (!wasClosing) core_.Lost(id);
    Forget(id);
    if (!wasClosing)
        Log(LogLevel::Info, "connection " + std::to_string(id) + " (" + address + ") " +
                                (silent ? "timed out" : "left") + " after " + Fixed(seconds) + " s");
    TrackRoomsClosed();
}

void EnetRoomServer::Service(int waitMs) {
    if (!host_) return;
    ForgetPacketCache();
    ENetEvent event;
    int result = enet_host_service(host_, &event, static_cast<enet_uint32>(std::max(0, waitMs)));
    // The clock once for what arrived in this tick, not once per message.
    core_.Advance(Now());
    // Bounded, so that a flood cannot starve the clock and the time-outs.
    for (int handled = 0; result > 0 && handled < 4096; ++handled) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
            case ENET_EVENT_TYPE_RECEIVE:
                OnReceive(event.peer, event.packet, event.channelID);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
            case ENET_EVENT_TYPE_NONE: break;
        }
        result = enet_host_check_events(host_, &event);
    }
    if (result < 0) Log(LogLevel::Warning, "the network socket reported an error");
    FinishAuthentications();
    core_.Advance(Now());
    ForgetPacketCache();
    enet_host_flush(host_);
    Housekeeping();
    FlushLogSummary();
}

void EnetRoomServer::FlushLogSummary() {
    std::string line = logThrottle_.TakeSummary(Now());
    if (line.empty() || LogLevel::Warning > options_.logLevel) return;
    if (options_.log)
        options_.log(LogLevel::Warning, line);
    else
        std::fprintf(stderr, "vantor-roomd %s: %s\n", LogLevelName(LogLevel::Warning), line.c_str());
}

void EnetRoomServer::Housekeeping() {
    double now = Now();
    if (now - lastHousekeeping_ >= 0.25) {
        lastHousekeeping_ = now;
        std::vector<ConnectionId> idle, stale;
        for (auto& [id, c] : connections_) {
            if (c.closing && now - c.closingSince > 2.0) stale.push_back(id);
            if (!c.closing && options_.idleTimeoutSeconds > 0 && now - c.lastHeard > options_.idleTimeoutSeconds)
                idle.push_back(id);
        }
        for (auto id : idle) {
            auto it = connections_.find(id);
            if (it != connections_.end())
                Refuse(it->second, CloseReason::Idle,
                       "no message for " + Fixed(options_.idleTimeoutSeconds, 0) + " s");
        }
        // Peers that never acknowledged their goodbye free their slot.
        for (auto id : stale) {
            auto it = connections_.find(id);
            if (it == connections_.end()) continue;
            it->second.peer->data = nullptr;
            enet_peer_reset(it->second.peer);
            Forget(id);
        }
        TrackRoomsClosed();
    }
    if (options_.summaryIntervalSeconds > 0 && now - lastSummary_ >= options_.summaryIntervalSeconds) Summary();
}

void EnetRoomServer::TrackRoomsClosed() {
    for (auto it = rooms_.begin(); it != rooms_.end();) {
        if (core_.FindRoom(it->first, it->second)) {
            ++it;
            continue;
        }
        Log(LogLevel::Info, "room '" + it->second + "' closed");
        it = rooms_.erase(it);
    }
}

void EnetRoomServer::Summary() {
    double now = Now();
    double span = std::max(1e-6, now - lastSummary_);
    const ServerCounters& c = core_.counters();
    LobbyStats s = core_.Stats();
    Log(LogLevel::Info, "summary: " + std::to_string(s.rooms) + " rooms, " + std::to_string(s.players) +
                            " players (" + std::to_string(s.playersInRooms) + " in rooms), " +
                            std::to_string(connections_.size()) + " connections, " +
                            Fixed((c.messagesIn - summaryCounters_.messagesIn) / span) + " messages in/s, " +
                            Fixed((c.messagesOut - summaryCounters_.messagesOut) / span) + " out/s");
    summaryCounters_ = c;
    lastSummary_ = now;
}

void EnetRoomServer::Shutdown(int graceMs) {
    if (!host_) return;
    ForgetPacketCache();
    std::size_t told = 0;
    for (auto& [id, c] : connections_) {
        if (c.closing) continue;
        SendTo(c, Encode(DisconnectedMsg{static_cast<std::uint8_t>(DisconnectCause::DisconnectByServerLogic),
                                         "the server is shutting down"}),
               true);
        c.closing = true;
        c.closingSince = Now();
        enet_peer_disconnect_later(c.peer, static_cast<enet_uint32>(CloseReason::ServerShutdown));
        ++told;
    }
    ForgetPacketCache();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, graceMs));
    ENetEvent event;
    while (!connections_.empty() && std::chrono::steady_clock::now() < deadline) {
        int r = enet_host_service(host_, &event, 10);
        if (r < 0) break;
        if (r == 0) continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            Forget(IdOf(event.peer));
            event.peer->data = nullptr;
        }
    }
    std::size_t unanswered = connections_.size();
    std::vector<ConnectionId> rest;
    for (auto& [id, c] : connections_) {
        enet_peer_reset(c.peer);
        rest.push_back(id);
    }
    for (auto id : rest) Forget(id);
    Log(LogLevel::Info, "shut down: " + std::to_string(told) + " connections closed" +
                            (unanswered ? " (" + std::to_string(unanswered) + " without an answer)" : ""));
}

RoomServerStats EnetRoomServer::Stats() const {
    RoomServerStats s;
    s.connections = connections_.size();
    s.lobby = core_.Stats();
    s.counters = core_.counters();
    s.closedForAbuse = closedForAbuse_;
    s.logLinesSuppressed = logThrottle_.suppressed();
    return s;
}

}  // namespace engine::net
