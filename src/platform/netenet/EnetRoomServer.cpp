/*
 * Runs a room server over ENet: it binds one host, or several sharing a port, turns ENet events
 * into connections and hands their messages to the room core, whose answers come back through
 * Output as queued packets. Service drives it all: it waits on the sockets, reads the hosts
 * through their EnetHostWalks, flushes what was queued, then acknowledges and tidies up. The id
 * kept in an ENet peer's data pointer ties its events to an entry of connections_. Authentication
 * hooks run in std::async tasks, collected by later services. The packet cache behind SendTo has
 * to be forgotten before ENet may free its packet.
 */
#include "platform/netenet/EnetRoomServer.h"

#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "platform/net/MessageCodec.h"
#include "platform/netenet/EnetHostWalks.h"

namespace engine::net {

namespace {

// Peer slots ENet walks on a host at first, and how many at the top of the
// window, once one is taken, make it grow.
constexpr std::size_t kFirstPeerWindow = 64;
constexpr std::size_t kPeerWindowSpare = 16;
// Connections acknowledged in one service at least (see Service).
constexpr std::size_t kAcknowledgedPerService = 64;

// The id travels in the pointer value itself; nothing is pointed to. A peer whose data is null
// reads as id 0, which is why Find also compares the peer.
ConnectionId IdOf(const ENetPeer* peer) {
    return static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

// If the address cannot be turned into text, the "?" stays in the buffer and the port is still
// shown.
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

// The core asks the authentication lambda while it handles a message, so the answer must be ready
// by then. An answer the hook took time to produce is therefore left in preset_ just before the
// message is delivered, and the lambda picks it up there.
EnetRoomServer::EnetRoomServer(RoomServerOptions options)
    : options_(std::move(options)),
      gate_(options_.limits),
      output_(*this),
      core_(output_,
            ServerOptions{
                [this](const AuthRequest& request) {
                    // An empty appVersion in the options accepts every version. This test stands
                    // before preset_, so a wrong version is refused with its own explanation
                    // whatever else is waiting.
                    if (!options_.appVersion.empty() && request.appVersion != options_.appVersion) {
                        Log(LogLevel::Info, "refused a client of app version '" + request.appVersion + "'");
                        return AuthDecision{false,
                                            "this server accepts app version '" + options_.appVersion +
                                                "' only, the client has '" + request.appVersion + "'",
                                            {}, {}};
                    }
                    // A preset answer serves one request: it is moved out and cleared, so that the
                    // next client cannot inherit it.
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
                options_.lobby,
                options_.chatAppId,
                options_.chat,
                options_.region}),
      epoch_(std::chrono::steady_clock::now()),
      logThrottle_(options_.logLimits) {}

EnetRoomServer::~EnetRoomServer() {
    ForgetPacketCache();
    for (std::size_t h = 0; h < hosts_.size(); ++h) {
        // enet_host_destroy resets peers only up to peerCount, and the window may have hidden some
        // of them. With a window of 64 on a host of 500 slots, whatever slots 64 to 499 still held
        // would leak.
        hosts_[h]->peerCount = walks_[h]->slots();  // every slot is reset and freed
        enet_host_destroy(hosts_[h]);
    }
    // started_ outlives a failed Start, so a library that was initialized is shut down even when
    // no host could be made.
    if (started_) enet_deinitialize();
}

// Worked through for a time-out of 10000 ms: the base is 2000, a quarter of it 500, and a spread
// of 0 to 255 takes off 0 to 498, so pings fall between 1502 and 2000 ms. The same id gives the
// same interval each time.
std::uint32_t EnetRoomServer::KeepAliveMs(int peerTimeoutMs, ConnectionId id) {
    // A fifth of the time-out, within ENet's default (500 ms) and 2 s; each
    // connection a little shorter than that by its own share of up to a
    // quarter, so that connections that came together do not ping together.
    const auto base = static_cast<std::uint32_t>(std::clamp(peerTimeoutMs / 5, 500, 2000));
    const std::uint32_t spread = static_cast<std::uint32_t>((id * 2654435761u) >> 8) % 256;
    return base - base / 4 * spread / 256;
}

// Gives the number of hosts, rounded up. For 1000 connections at 300 a host it is (3000 + 600 - 1)
// / 600 = 5, which makes 1500 places, two thirds of them used when the server is full.
std::size_t EnetRoomServer::HostCount(std::size_t maxConnections, std::size_t peersPerHost) {
    peersPerHost = std::clamp<std::size_t>(peersPerHost, 1, kMaxPeersPerHost);
    if (maxConnections <= peersPerHost) return 1;
    // The kernel spreads clients by a hash of their address, unevenly: with
    // each host filled to two thirds on average, one overflowing is unlikely
    // (and its newcomers are refused as "server full", nothing worse).
    return (maxConnections * 3 + peersPerHost * 2 - 1) / (peersPerHost * 2);
}

double EnetRoomServer::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

// Lines above the configured level are dropped before the throttle sees them, so they use up none
// of its allowance. logSource_ is the address the current work concerns, empty for the server's
// own lines. The text is sanitized since it can carry names and versions sent by clients.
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

// Calling it again while hosts exist does nothing. After a failure hosts_ is empty again, so a
// later call makes a full new attempt, without initializing ENet twice.
bool EnetRoomServer::Start() {
    if (!hosts_.empty()) return true;
    if (!started_) {
        if (enet_initialize() != 0) {
            Log(LogLevel::Error, "the network library could not start");
            return false;
        }
        started_ = true;
    }
    if (!CreateHosts()) {
        // CreateHosts leaves the hosts it had already made in hosts_ when it fails, and they are
        // released here. Their peerCount is still the full one, so nothing needs restoring as in
        // the destructor.
        for (ENetHost* host : hosts_) enet_host_destroy(host);
        hosts_.clear();
        return false;
    }
    hostOpen_.assign(hosts_.size(), 0);
    SizeReceiveBuffers();
    walks_.clear();
    for (ENetHost* host : hosts_) {
        // The walks must learn the full slot count before the next line cuts peerCount down to the
        // first window; the other way round the window could never grow past 64.
        walks_.push_back(std::make_unique<EnetHostWalks>(host, host->peerCount));
        host->peerCount = std::min<std::size_t>(host->peerCount, kFirstPeerWindow);
        // Messages somewhat above the limit still arrive, so their sender learns
        // why it is closed; ENet refuses to reassemble anything larger.
        host->maximumPacketSize = std::min(kMaxMessageBytes, options_.maxMessageBytes * 4);
    }
    if (hosts_.size() > 1)
        Log(LogLevel::Info, std::to_string(hosts_.size()) + " hosts of " + std::to_string(options_.peersPerHost) +
                                " connections share port " + std::to_string(bound_.port));
    lastHousekeeping_ = lastSummary_ = Now();
    return true;
}

void EnetRoomServer::SizeReceiveBuffers() {
    // The cap of 1 GiB keeps the value within an int, also when the kernel doubles it.
    const auto asked = static_cast<int>(std::min<std::size_t>(options_.receiveBufferBytes, 1u << 30));
    for (ENetHost* host : hosts_) {
        int had = 0;
        socklen_t length = sizeof had;
        // The kernel reports twice what was set (its bookkeeping on top).
        if (getsockopt(host->socket, SOL_SOCKET, SO_RCVBUF, &had, &length) != 0 || had / 2 >= asked) continue;
        // The result is not checked because the kernel may cut the size without reporting an
        // error. The size is read back below instead, and the first host stands for the others.
        setsockopt(host->socket, SOL_SOCKET, SO_RCVBUF, &asked, sizeof asked);
    }
    if (hosts_.empty()) return;
    const std::size_t given = ReceiveBufferBytes().front();
    if (given >= static_cast<std::size_t>(asked)) return;
    Log(LogLevel::Info, "the system gives each network socket a receive buffer of " + std::to_string(given) +
                            " bytes, not " + std::to_string(asked) + " (raise net.core.rmem_max for room for bursts)");
}

// Halves what the kernel reports, so the figures compare directly with the option: a buffer set to
// 262144 reads back as 524288 and is listed as 262144. A socket that cannot be asked is listed as
// 0.
std::vector<std::size_t> EnetRoomServer::ReceiveBufferBytes() const {
    std::vector<std::size_t> sizes;
    for (const ENetHost* host : hosts_) {
        int bytes = 0;
        socklen_t length = sizeof bytes;
        sizes.push_back(getsockopt(host->socket, SOL_SOCKET, SO_RCVBUF, &bytes, &length) == 0
                            ? static_cast<std::size_t>(bytes) / 2
                            : 0);
    }
    return sizes;
}

bool EnetRoomServer::CreateHosts() {
    ENetAddress address{};
    // A literal address is tried first; only if that fails is the text looked up as a host name.
    if (enet_address_set_host_ip(&address, options_.bind.host.c_str()) != 0 &&
        enet_address_set_host(&address, options_.bind.host.c_str()) != 0) {
        Log(LogLevel::Error, "cannot bind to '" + options_.bind.host + "': not an address of this machine");
        return false;
    }
    address.port = options_.bind.port;
    const std::size_t perHost = std::clamp<std::size_t>(options_.peersPerHost, 1, kMaxPeersPerHost);
    const std::size_t count = HostCount(options_.maxConnections, perHost);
    // A few spare slots so that a full host can still tell a newcomer why.
    const std::size_t peers = std::min<std::size_t>(std::min(options_.maxConnections, perHost) + 8,
                                                    ENET_PROTOCOL_MAXIMUM_PEER_ID);
    const std::string inUse = "cannot bind to " + options_.bind.ToString() + " (in use or not allowed)";
    // Starts as what was asked for; the port is replaced at the end by the one really bound, which
    // matters when port 0 asked for a free one.
    bound_ = options_.bind;
    if (count == 1) {
        // The two zeros mean no bandwidth limits. EnetHostWalks::ThrottleIfDue relies on such
        // hosts to skip its walk over the whole window.
        ENetHost* host = enet_host_create(&address, peers, kChannelCount, 0, 0);
        if (!host) {
            Log(LogLevel::Error, inUse);
            return false;
        }
        hosts_.push_back(host);
    } else {
        // Whoever holds the port already (another server too) makes a plain
        // bind fail: the group below must not join someone else's.
        if (address.port != 0) {
            ENetSocket probe = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
            bool free = probe != ENET_SOCKET_NULL && enet_socket_bind(probe, &address) == 0;
            if (probe != ENET_SOCKET_NULL) enet_socket_destroy(probe);
            if (!free) {
                Log(LogLevel::Error, inUse);
                return false;
            }
        }
        for (std::size_t k = 0; k < count; ++k) {
            // Unbound, then bound here with the port shared.
            ENetHost* host = enet_host_create(nullptr, peers, kChannelCount, 0, 0);
            if (!host) {
                Log(LogLevel::Error, "cannot make network host " + std::to_string(k + 1) + " of " +
                                         std::to_string(count));
                return false;
            }
            // Stored before the bind, so that Start destroys this host too if a step below fails.
            hosts_.push_back(host);
            int one = 1;
            sockaddr_in sin{};
            sin.sin_family = AF_INET;
            sin.sin_addr.s_addr = address.host;  // ENet keeps it in network order
            sin.sin_port = htons(address.port);
            // SO_REUSEPORT has to be set on each socket before its bind, the first one included,
            // or the later hosts could not join the port.
            if (setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0 ||
                bind(host->socket, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0) {
                Log(LogLevel::Error, inUse);
                return false;
            }
            ENetAddress actual{};
            // With port 0 the first host receives a free port and the others then bind to that
            // same one. Without this each host would end up on a port of its own.
            if (k == 0 && enet_socket_get_address(host->socket, &actual) == 0) address.port = actual.port;
            // ENet was given no address when it made the host, so the one bound here is filled in
            // by hand.
            host->address = address;
        }
    }
    ENetAddress actual{};
    if (enet_socket_get_address(hosts_.front()->socket, &actual) == 0) bound_.port = actual.port;
    return true;
}

// Keeps the slots ENet walks close to those in use. New peers take the first free slot, so a taken
// slot near the top means the window is filling: at 64, one in use among 48 to 63 doubles it to
// 128. Shrinking halves it, never below 64, and only when the upper half is free, because a
// connection outside the window would no longer be served.
void EnetRoomServer::FitPeerWindows(bool mayShrink) {
    for (std::size_t h = 0; h < hosts_.size(); ++h) {
        // Between housekeeping rounds a window grows only for a newcomer (a
        // look at its top slots would otherwise read 16 peers a host a service).
        if (!walks_[h]->TakeConnectionRequests() && !mayShrink) continue;
        ENetHost* host = hosts_[h];
        std::size_t window = host->peerCount;
        auto inUse = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) return true;
            return false;
        };
        // A slot taken near the top: room for the next newcomers.
        const std::size_t spare = std::min<std::size_t>(kPeerWindowSpare, window);
        if (window < walks_[h]->slots() && inUse(window - spare, window)) {
            host->peerCount = std::min(walks_[h]->slots(), window * 2);
            continue;
        }
        // The upper half empty: ENet stops walking it.
        if (mayShrink && window > kFirstPeerWindow && !inUse(window / 2, window)) host->peerCount = window / 2;
    }
}

std::vector<std::size_t> EnetRoomServer::PeerWindows() const {
    std::vector<std::size_t> windows;
    for (const ENetHost* host : hosts_) windows.push_back(host->peerCount);
    return windows;
}

// Gives null for a peer without a connection, such as a refused newcomer. The peer comparison
// keeps a stale or null data pointer from reaching an entry that belongs to another slot.
EnetRoomServer::Connection* EnetRoomServer::Find(ENetPeer* peer) {
    auto it = connections_.find(IdOf(peer));
    return it == connections_.end() || it->second.peer != peer ? nullptr : &it->second;
}

// ENet frees a packet when the last queue holding it lets go, so cachedPacket_ may dangle after
// any service, flush or reset. Call this before them. A count of 0 means no queue took the packet,
// and then it is still ours to destroy.
void EnetRoomServer::ForgetPacketCache() {
    if (cachedPacket_ && cachedPacket_->referenceCount == 0) enet_packet_destroy(cachedPacket_);
    cachedPacket_ = nullptr;
    cachedKey_.reset();
}

// A message sent to many connections in a row becomes one ENet packet, copied once and counted by
// each queue that holds it. A change of packet or of reliability makes a new one, since the
// reliable flag belongs to the ENet packet. Nothing is sent to a closing connection, so a goodbye
// has to be queued before MarkClosing.
void EnetRoomServer::SendTo(Connection& c, const Packet& packet, bool reliable) {
    if (c.closing || !packet || packet->empty()) return;
    if (!(cachedPacket_ && cachedKey_ == packet && cachedReliable_ == reliable)) {
        ForgetPacketCache();
        cachedPacket_ = enet_packet_create(packet->data(), packet->size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!cachedPacket_) return;
        cachedKey_ = packet;
        cachedReliable_ = reliable;
    }
    // ENet refuses when the peer is not connected, lacks the channel, or the message exceeds the
    // host's maximumPacketSize. The packet then stays with the cache, which frees it if no other
    // queue holds it.
    if (enet_peer_send(c.peer, reliable ? kReliableChannel : kUnreliableChannel, cachedPacket_) != 0)
        Log(LogLevel::Debug, "could not queue a message to connection " + std::to_string(c.id));
    else
        Queued(c.host, c.peer);
}

void EnetRoomServer::Output::Send(ConnectionId to, const Packet& packet, bool reliable) {
    // The core may address a connection that has gone in the meantime; the message is then dropped
    // without a word.
    auto it = s_.connections_.find(to);
    if (it == s_.connections_.end()) return;
    s_.SendTo(it->second, packet, reliable);
}

void EnetRoomServer::Output::RoomOpened(const ServerRoom& room, ConnectionId creator) {
    s_.Log(LogLevel::Info, "room '" + room.name + "' created by connection " + std::to_string(creator) +
                               " (max players " + std::to_string(room.maxPlayers) + ")");
}

void EnetRoomServer::Output::RoomClosed(const ServerRoom& room) {
    s_.Log(LogLevel::Info, "room '" + room.name + "' closed");
}

// Takes the connection out of the limits at once, though its entry and ENet slot stay until the
// goodbye is answered or Housekeeping gives up on it. Since open_ and hostOpen_ are lowered here,
// Forget lowers them only for entries that were not closing; each connection is thus counted down
// once.
void EnetRoomServer::MarkClosing(Connection& c) {
    if (c.closing) return;
    c.closing = true;
    c.closingSince = Now();
    Queued(c.host, c.peer);  // the goodbye that follows
    --open_;
    --hostOpen_[c.host];
}

void EnetRoomServer::Output::Close(ConnectionId connection) {
    auto it = s_.connections_.find(connection);
    if (it == s_.connections_.end() || it->second.closing) return;
    Connection& c = it->second;
    s_.MarkClosing(c);
    // The later form sends what is already queued, such as a last message from the core, before it
    // disconnects. The core asked for this close, so it gets no Lost call here.
    enet_peer_disconnect_later(c.peer, static_cast<enet_uint32>(CloseReason::ByServerLogic));
    s_.Log(LogLevel::Info, "connection " + std::to_string(c.id) + " closed by the room logic");
}

// Closes a connection for a fault of its client or for idleness. The order matters: the
// explanation is queued while SendTo still accepts it, then the core is told, then the connection
// is marked and the disconnect requested. Callers must not use their Connection after this, as the
// core may have acted on it.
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
    // Looked up again because core_.Lost calls back into this class and the reference may no
    // longer hold; id and peer were copied before for that reason.
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    MarkClosing(it->second);
    enet_peer_disconnect_later(peer, static_cast<enet_uint32>(reason));
    Log(LogLevel::Warning, "connection " + std::to_string(id) + " (" + it->second.address + ") closed: " +
                               CloseReasonName(reason) + ": " + message);
}

// A connection gets its entry only once ENet has completed the handshake. A newcomer over the
// limit gets neither an entry nor a core id, only an explanation and a disconnect.
void EnetRoomServer::OnConnect(std::size_t host, ENetPeer* peer) {
    double now = Now();
    std::string address = AddressText(peer->address);
    LogSource source(*this, address);
    // The server's limit, or this host's share of it (the kernel chose the
    // host by the client's address; a new attempt from another port may
    // land elsewhere).
    if (open_ >= options_.maxConnections || hostOpen_[host] >= options_.peersPerHost) {
        ++closedForAbuse_;
        ENetPacket* p = enet_packet_create(nullptr, 0, ENET_PACKET_FLAG_RELIABLE);
        auto bytes = EncodeBytes(DisconnectedMsg{static_cast<std::uint8_t>(DisconnectCause::DisconnectByServerLogic),
                                                 "server full: " + std::to_string(options_.maxConnections) +
                                                     " connections"});
        enet_packet_resize(p, bytes.size());
        std::copy(bytes.begin(), bytes.end(), p->data);
        // ENet owns the packet only if the send succeeded; otherwise it must be freed here.
        if (enet_peer_send(peer, kReliableChannel, p) != 0) enet_packet_destroy(p);
        // Later events of this slot then match no connection, so its disconnect passes without
        // effect on the counts.
        peer->data = nullptr;
        enet_peer_disconnect_later(peer, static_cast<enet_uint32>(CloseReason::ServerFull));
        Queued(host, peer);
        Log(LogLevel::Warning, "refused a connection from " + address + ": server full");
        return;
    }
    ConnectionId id = core_.Open();
    Connection c;
    c.id = id;
    c.peer = peer;
    c.host = host;
    c.address = address;
    c.limiter = RateLimiter(options_.messagesPerSecond, std::max(1.0, options_.messageBurst));
    c.opened = c.lastHeard = now;
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    auto timeout = static_cast<enet_uint32>(std::max(100, options_.peerTimeoutMs));
    // The 0 keeps ENet's default resend limit. With minimum and maximum equal, that limit no
    // longer decides: the peer is dropped once reliable data has gone unacknowledged for this
    // long. Pings are reliable too, so a silent client is also found out.
    enet_peer_timeout(peer, 0, timeout, timeout);
    enet_peer_ping_interval(peer, KeepAliveMs(options_.peerTimeoutMs, id));
    connections_.emplace(id, std::move(c));
    ++open_;
    ++hostOpen_[host];
    Log(LogLevel::Info, "connection " + std::to_string(id) + " from " + address);
}

// Checks run from cheap to costly: size, then rate, then decoding. `packet` is destroyed by
// HandleEvents right after this returns, so anything kept for later is copied.
void EnetRoomServer::OnReceive(ENetPeer* peer, ENetPacket* packet, std::uint8_t channel) {
    Connection* c = Find(peer);
    if (!c || c->closing) return;
    LogSource source(*this, c->address);
    const double now = serviceNow_;  // this service's clock
    // Only messages count here; ENet's own pings do not reach this point. The idle time-out
    // therefore measures time without a message, even on a link that is alive.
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
    // Byte 2 holds the message kind, hence the minimum of 3 bytes. The version is remembered from
    // the client's authentication because the gate needs it for later messages.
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
    // True means the message was put aside until the hook answers. Otherwise it goes to the core
    // now, possibly with a "busy" answer waiting in preset_.
    if (StartAuthentication(*c, bytes)) return;
    Deliver(*c, bytes, channel == kReliableChannel);
    // If the core did not ask for the preset answer, it must not stay for the next connection's
    // message.
    preset_.reset();
}

// The gate sees the message before the core: it can answer in the core's place or substitute a
// rewritten message.
void EnetRoomServer::Deliver(Connection& c, std::span<const std::uint8_t> bytes, bool reliable) {
    ConnectionId id = c.id;
    GateResult gate = gate_.Check(core_, c.appVersion, bytes);
    if (gate.refusal) {
        SendTo(c, gate.refusal, true);
        Log(LogLevel::Info, "connection " + std::to_string(id) + ": room not created (room limit)");
        return;
    }
    // The core reports a bad message only by raising its dropped counter, so a change across the
    // call marks this message as malformed.
    std::uint64_t droppedBefore = core_.counters().dropped;
    if (gate.rewritten)
        core_.Receive(id, *gate.rewritten, reliable);
    else
        core_.Receive(id, bytes, reliable);
    if (core_.counters().dropped != droppedBefore) {
        // The core may have closed connections while it worked, so the entry is looked up again
        // instead of using `c`.
        auto it = connections_.find(id);
        if (it != connections_.end()) Refuse(it->second, CloseReason::Malformed, "a message that does not decode");
    }
}

// Starts the hook for a connection's first authentication and returns true if the message now
// waits for it. Returning false hands the message to the core as usual, also when it cannot be
// decoded or its version or region is wrong, so no hook runs for a request refused anyway.
bool EnetRoomServer::StartAuthentication(Connection& c, std::span<const std::uint8_t> bytes) {
    if (!options_.authenticate || c.authAsked || bytes.size() < 3 ||
        bytes[2] != static_cast<std::uint8_t>(MessageKind::Authenticate))
        return false;
    AuthenticateOp op;
    std::string error;
    if (!Decode(bytes, op, error)) return false;  // the core drops it
    if (!options_.appVersion.empty() && op.appVersion != options_.appVersion) return false;  // refused at once
    if (!options_.region.empty() && op.region != options_.region) return false;              // refused at once
    // Answers still coming for connections already gone count too.
    std::size_t pending = orphans_.size() + authWaiting_.size();
    if (pending >= options_.maxPendingAuthentications) {
        preset_ = AuthDecision{false, "the server is busy, try again", {}, {}};
        return false;
    }
    c.authAsked = true;
    AuthRequest request{op.appVersion, op.region, op.nickname, op.userId, op.authValues};
    // The task works on copies of the hook and the request and touches no member of the server.
    // Each request has its own thread, so the hook may run several times at once. A standard
    // exception becomes a refusal instead of surfacing later from get().
    c.auth = std::async(std::launch::async, [hook = options_.authenticate, request] {
        try {
            return hook(request);
        } catch (const std::exception&) {
            return AuthDecision{false, "authentication failed", {}, {}};
        }
    });
    c.authMessage.assign(bytes.begin(), bytes.end());
    authWaiting_.insert(c.id);
    return true;
}

// Runs once per service and never blocks: only futures that are already ready are touched.
void EnetRoomServer::FinishAuthentications() {
    // The destructor of a std::async future waits for its task. Futures of departed connections
    // are therefore kept until they are ready, as dropping one earlier would stall the whole
    // server.
    std::erase_if(orphans_, [](std::future<AuthDecision>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (authWaiting_.empty()) return;
    std::vector<ConnectionId> ready;
    for (ConnectionId id : authWaiting_) {
        auto it = connections_.find(id);
        if (it != connections_.end() && it->second.auth &&
            it->second.auth->wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            ready.push_back(id);
    }
    // The ready ids were gathered first because this loop, and what Deliver sets off, change
    // authWaiting_.
    for (ConnectionId id : ready) {
        authWaiting_.erase(id);
        auto it = connections_.find(id);
        if (it == connections_.end()) continue;
        Connection& c = it->second;
        preset_ = c.auth->get();
        // Cleared before delivery, so that messages arriving from now on are no longer held.
        c.auth.reset();
        auto message = std::move(c.authMessage);
        // The held messages move to a local so that they survive if delivering one of them removes
        // the connection.
        auto held = std::move(c.held);
        c.held.clear();
        if (!c.closing) Deliver(c, message, true);
        preset_.reset();
        for (auto& [bytes, reliable] : held) {
            // Each held message can get the connection closed, so it is looked up before every
            // one, and the rest are dropped once it is gone. They go out in the order they came,
            // after the authentication itself.
            auto again = connections_.find(id);
            if (again == connections_.end() || again->second.closing) break;
            Deliver(again->second, bytes, reliable);
        }
    }
}

// The one place where an entry leaves connections_. An unfinished hook goes to orphans_, where it
// still counts towards maxPendingAuthentications; otherwise clients could start unlimited hooks by
// reconnecting.
void EnetRoomServer::Forget(ConnectionId id) {
    auto it = connections_.find(id);
    if (it == connections_.end()) return;
    if (it->second.auth) orphans_.push_back(std::move(*it->second.auth));
    authWaiting_.erase(id);
    if (!it->second.closing) {
        --open_;
        --hostOpen_[it->second.host];
    }
    connections_.erase(it);
}

// What the log line needs is copied first, because Forget destroys the entry that `c` points to.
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
    // A closing connection is already known to the core: Refuse told it, or the core asked for the
    // close itself.
    if (!wasClosing) core_.Lost(id);
    Forget(id);
    if (!wasClosing)
        Log(LogLevel::Info, "connection " + std::to_string(id) + " (" + address + ") " +
                                (silent ? "timed out" : "left") + " after " + Fixed(seconds) + " s");
}

void EnetRoomServer::Wait(int waitMs) {
    if (pollFds_.size() != hosts_.size()) {
        pollFds_.clear();
        for (ENetHost* host : hosts_) pollFds_.push_back(pollfd{host->socket, POLLIN, 0});
    }
    // Everything counts as readable until poll says otherwise, so a poll interrupted by a signal
    // costs some needless reads but no message.
    readable_.assign(hosts_.size(), true);
    // Acknowledgements still to send: no waiting.
    if (std::any_of(walks_.begin(), walks_.end(), [](const auto& w) { return w->UnflushedReads() > 0; })) waitMs = 0;
    // A negative wait would make poll block without end, so it becomes 0.
    if (poll(pollFds_.data(), pollFds_.size(), std::max(0, waitMs)) < 0) return;  // then read every socket
    // Bits other than POLLOUT count too: a socket in error must be serviced for ENet to report and
    // clear it.
    for (std::size_t h = 0; h < hosts_.size(); ++h) readable_[h] = (pollFds_[h].revents & ~POLLOUT) != 0;
}

void EnetRoomServer::Queued(std::size_t host, const ENetPeer* peer) { walks_[host]->Touch(peer); }

// One tick of the server, to be called steadily: resends, time-outs, pings and the core's clock
// advance only here. `waitMs` bounds the wait for input, not the work that follows.
void EnetRoomServer::Service(int waitMs) {
    if (hosts_.empty()) return;
    ForgetPacketCache();
    // One wait over every host's socket, then each host in turn.
    Wait(waitMs);
    // The clock once for what arrived in this tick, not once per message
    // (ENet's own clock once for every host's resends and throttle).
    const double now = Now();
    serviceNow_ = now;
    const enet_uint32 enetNow = enet_time_get();
    // Brings the core's clock up to date before messages are handled, so that they do not act on
    // the time of the previous tick.
    core_.Advance(now);
    // Hosts with something to read first, so that a datagram is read and
    // routed before the other hosts' resends and sweep turns.
    for (const bool toRead : {true, false})
        for (std::size_t h = 0; h < hosts_.size(); ++h) {
            if ((readable_[h] || walks_[h]->HasEvents()) != toRead) continue;
            ServiceHost(h, readable_[h], now, enetNow);
            // What this host's messages queued goes out before the next host
            // is read, to each connection concerned and no other.
            FlushQueued();
        }
    FinishAuthentications();
    const double later = Now();
    core_.Advance(later);
    FlushQueued();
    // Then what was read is acknowledged, a share each service (the rest
    // next time, which then comes without a wait): 64 connections, or an
    // eighth of those waiting when more wait, so that a server that reads
    // more than 64 a service keeps up.
    std::size_t waiting = 0;
    for (auto& walks : walks_) waiting += walks->UnflushedReads();
    // With 100 waiting the share is 64; with 1000 it is 125. Hosts draw on it in turn, and since
    // FlushRead never takes more than it is given, the subtraction cannot go below 0.
    std::size_t share = std::max(kAcknowledgedPerService, waiting / 8);
    for (auto& walks : walks_) share -= walks->FlushRead(share);
    FitPeerWindows(false);
    // Goodbyes queued here have missed this tick's flushes and leave during the next service.
    Housekeeping(later);
    FlushLogSummary(later);
}

void EnetRoomServer::FlushQueued() {
    // Flushing sends packets and may free them, the cached one included.
    ForgetPacketCache();
    for (auto& walks : walks_) walks->FlushQueued();
}

void EnetRoomServer::ServiceHost(std::size_t h, bool readable, double now, enet_uint32 enetNow) {
    EnetHostWalks& walks = *walks_[h];
    walks.ThrottleIfDue(enetNow);
    ENetEvent event;
    // Connections with reliable data out whose resend or time-out is due.
    // (A copy: servicing them may add others.)
    const std::vector<std::uint16_t> due = walks.DueResends(enetNow);
    for (std::uint16_t slot : due) {
        // Servicing a host sends what was queued to its peers and frees the
        // packets it no longer needs: the shared one among them.
        ForgetPacketCache();
        // A service for one slot also reads what has arrived on the socket, so it can bring events
        // of any connection. `event` is passed by reference and is filled before HandleEvents
        // starts.
        HandleEvents(h, walks.Service(event, slot, 1), event);
    }
    // This host's turn of the sweep, then what arrived.
    const PeerSweep::Turn turn = walks.SweepTurn(now);
    ForgetPacketCache();
    if (!readable && !walks.HasEvents()) {
        // Nothing to read: the walk still sends the pings that are due, without asking the socket.
        walks.Walk(turn);
        return;
    }
    HandleEvents(h, walks.Service(event, turn.from, turn.count), event);
}

void EnetRoomServer::HandleEvents(std::size_t h, int result, ENetEvent& event) {
    // Bounded, so that a flood cannot starve the clock and the time-outs.
    for (int handled = 0; result > 0 && handled < 4096; ++handled) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: OnConnect(h, event.peer); break;
            case ENET_EVENT_TYPE_RECEIVE:
                OnReceive(event.peer, event.packet, event.channelID);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
            case ENET_EVENT_TYPE_NONE: break;
        }
        // Takes the next event ENet has already gathered, without reading the socket or sending
        // again.
        result = enet_host_check_events(hosts_[h], &event);
    }
    if (result < 0) Log(LogLevel::Warning, "the network socket reported an error");
}

// Writes straight to the output, since going through Log would put the report on suppressed lines
// through the throttle itself.
void EnetRoomServer::FlushLogSummary(double now) {
    std::string line = logThrottle_.TakeSummary(now);
    if (line.empty() || LogLevel::Warning > options_.logLevel) return;
    if (options_.log)
        options_.log(LogLevel::Warning, line);
    else
        std::fprintf(stderr, "vantor-roomd %s: %s\n", LogLevelName(LogLevel::Warning), line.c_str());
}

// Two rhythms: windows and connections every quarter of a second, the summary at its own interval.
// Either interval option set to 0 turns that feature off.
void EnetRoomServer::Housekeeping(double now) {
    if (now - lastHousekeeping_ >= 0.25) {
        lastHousekeeping_ = now;
        FitPeerWindows(true);
        // Ids are gathered first, because Refuse and Forget may change connections_ while it would
        // be walked.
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
            // A reset frees the slot at once but raises no disconnect event, so the entry has to
            // be forgotten here.
            enet_peer_reset(it->second.peer);
            Forget(id);
        }
    }
    if (options_.summaryIntervalSeconds > 0 && now - lastSummary_ >= options_.summaryIntervalSeconds) Summary();
}

void EnetRoomServer::Summary() {
    double now = Now();
    // The lower bound avoids a division by zero. Rates are the growth since the last summary: 500
    // more messages over 10 s show as 50.0 a second.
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

// Says goodbye to everyone, then waits up to `graceMs` for the answers. The core is not told of
// the departures, and messages that still arrive are discarded. With 0 there is no wait and every
// peer is reset at once. The hosts themselves stay until the destructor.
void EnetRoomServer::Shutdown(int graceMs) {
    if (hosts_.empty()) return;
    ForgetPacketCache();
    std::size_t told = 0;
    for (auto& [id, c] : connections_) {
        if (c.closing) continue;
        SendTo(c, Encode(DisconnectedMsg{static_cast<std::uint8_t>(DisconnectCause::DisconnectByServerLogic),
                                         "the server is shutting down"}),
               true);
        MarkClosing(c);
        enet_peer_disconnect_later(c.peer, static_cast<enet_uint32>(CloseReason::ServerShutdown));
        ++told;
    }
    ForgetPacketCache();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, graceMs));
    bool failed = false;
    while (!connections_.empty() && !failed && std::chrono::steady_clock::now() < deadline) {
        Wait(10);
        for (ENetHost* host : hosts_) {
            ENetEvent event;
            // Calls ENet directly over the whole window, which also sends the queued goodbyes.
            // Outside EnetHostWalks::Service its intercept leaves datagrams as they came.
            for (int r = enet_host_service(host, &event, 0); r != 0; r = enet_host_check_events(host, &event)) {
                if (r < 0) {
                    failed = true;
                    break;
                }
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    Forget(IdOf(event.peer));
                    event.peer->data = nullptr;
                }
            }
        }
    }
    std::size_t unanswered = connections_.size();
    std::vector<ConnectionId> rest;
    for (auto& [id, c] : connections_) {
        // Frees the slots of those that did not answer. The ids are collected because Forget
        // erases from the map this loop walks.
        enet_peer_reset(c.peer);
        rest.push_back(id);
    }
    for (auto id : rest) Forget(id);
    Log(LogLevel::Info, "shut down: " + std::to_string(told) + " connections closed" +
                            (unanswered ? " (" + std::to_string(unanswered) + " without an answer)" : ""));
}

RoomServerStats EnetRoomServer::Stats() const {
    RoomServerStats s;
    // Includes closing connections that still await their disconnect, while hostConnections leaves
    // them out, so the two may differ for a moment.
    s.connections = connections_.size();
    s.hostConnections = hostOpen_;
    s.lobby = core_.Stats();
    s.counters = core_.counters();
    s.closedForAbuse = closedForAbuse_;
    s.logLinesSuppressed = logThrottle_.suppressed();
    return s;
}

}  // namespace engine::net
