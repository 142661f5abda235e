#pragma once
// The room server core behind an ENet host: the standalone server's engine.
// Single-threaded: Service() waits for datagrams, hands each message to the
// core and sends what the core answers. It guards the core against hostile
// peers: a message-size limit, a rate limit per connection, bounded
// connections, rooms and players, time-outs for silent peers; a connection
// that sends a malformed message is closed, nobody else notices.
//
// ENet walks a host's peer slots on every service and flush, so each host
// shows ENet only a window of its slots, grown as they fill (ENet gives a
// newcomer the lowest free slot) and shrunk when the top half empties, and
// within it only the slots with work (EnetHostWalks): the cost of a routed
// message follows its sender and receivers, not the connections held.
//
// One ENet host numbers its peers in 12 bits (4,095 at most), so a server
// for more connections runs several hosts on the same UDP port
// (SO_REUSEPORT): the kernel hands each client's datagrams to one of them by
// a hash of the client's address, the same one every time, and one service
// loop on one thread serves them all. Each host takes a share of the peers
// with room to spare, since the hash does not split them evenly.

#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/net/ServerCore.h"
#include "platform/netenet/Endpoint.h"
#include "platform/netenet/RateLimiter.h"
#include "platform/netenet/RoomGate.h"
#include "platform/netenet/ServerLog.h"

struct _ENetHost;
struct _ENetEvent;
struct pollfd;
struct _ENetPeer;
struct _ENetPacket;

namespace engine::net {

class EnetHostWalks;

// Connections one ENet host takes at most (ENet's limit is 4,095 peers a
// host; a few more are kept to tell a newcomer why it is refused).
constexpr std::size_t kMaxPeersPerHost = 4000;
constexpr std::size_t kMaxServerConnections = 64000;

struct RoomServerOptions {
    Endpoint bind{"127.0.0.1", kDefaultRoomPort};  // port 0: any free port
    // Enough for 1,000 rooms of 8.
    std::size_t maxConnections = 8000;
    // Connections one host takes (tests make it small to cross hosts soon).
    std::size_t peersPerHost = kMaxPeersPerHost;
    // Receive buffer of each host's socket: room for a burst (thousands of
    // clients connecting at once, after a restart) while the loop is busy;
    // ENet's own 256 KiB held ~2,500 too few of 8,000 connection requests.
    // The system's limit (net.core.rmem_max) caps it; never below ENet's.
    std::size_t receiveBufferBytes = 4 * 1024 * 1024;
    RoomLimits limits{1000, 64};
    // Clients with another app version are refused; empty accepts any.
    std::string appVersion;
    // Clients asking for another region are refused (InvalidRegion); empty serves any.
    std::string region;
    // Custom authentication, asked after the version check; none accepts all.
    // It runs on a worker thread (it may wait on a web service) while the
    // server goes on; the connection's later messages wait for its answer.
    std::function<AuthDecision(const AuthRequest&)> authenticate;
    std::size_t maxPendingAuthentications = 64;
    std::size_t maxMessageBytes = 64 * 1024;
    double messagesPerSecond = 200;  // per connection, on average
    double messageBurst = 400;
    int peerTimeoutMs = 10000;        // no ENet traffic at all this long
    double idleTimeoutSeconds = 30;   // no room-service message this long
    double summaryIntervalSeconds = 10;
    LogLevel logLevel = LogLevel::Info;
    LogThrottle::Limits logLimits;
    RoomCacheBudget cache = {};
    LobbyBounds lobby = {};
    // Chat sessions must name this application id; empty takes any.
    std::string chatAppId = {};
    ChatLimits chat = {};
    ServerLogSink log;  // none: stderr
};

struct RoomServerStats {
    std::size_t connections = 0;
    std::vector<std::size_t> hostConnections;  // open connections on each host
    LobbyStats lobby;
    ServerCounters counters;
    std::uint64_t closedForAbuse = 0;  // size, rate, malformed, idle
    std::uint64_t logLinesSuppressed = 0;
};

class EnetRoomServer {
public:
    explicit EnetRoomServer(RoomServerOptions options);
    ~EnetRoomServer();
    EnetRoomServer(const EnetRoomServer&) = delete;
    EnetRoomServer& operator=(const EnetRoomServer&) = delete;

    // Binds the address; false (with the reason logged) when it cannot.
    // The caller announces the bound address.
    bool Start();
    // The bound address (its port when the options asked for any).
    const Endpoint& bound() const { return bound_; }
    // Waits up to waitMs for traffic, handles all of it, then the clock,
    // time-outs and the periodic summary.
    void Service(int waitMs);
    // Tells every connection goodbye and waits up to graceMs for them to go.
    void Shutdown(int graceMs = 1000);

    RoomServerStats Stats() const;
    double Now() const;
    // How many ENet hosts share the port: one while a host holds every
    // connection, else enough that each fills to about two thirds at most.
    static std::size_t HostCount(std::size_t maxConnections, std::size_t peersPerHost);
    // How long the server lets a connection stay silent before it pings it:
    // a client's own pings keep the link alive too, so the server's come
    // seldom (a silent peer is found gone after at most this plus the
    // time-out), and spread over connections.
    static std::uint32_t KeepAliveMs(int peerTimeoutMs, ConnectionId id);
    // The peer slots ENet walks on each host now (tests).
    std::vector<std::size_t> PeerWindows() const;
    // Each host's socket receive buffer as set (the kernel's count halved).
    std::vector<std::size_t> ReceiveBufferBytes() const;

private:
    struct Connection {
        ConnectionId id = 0;
        _ENetPeer* peer = nullptr;
        std::size_t host = 0;  // index in hosts_
        std::string address;
        RateLimiter limiter{0, 0};
        double opened = 0, lastHeard = 0, closingSince = 0;
        std::string appVersion;
        bool closing = false;
        // Custom authentication in progress: the Authenticate message and
        // what came after it, held until the answer.
        std::optional<std::future<AuthDecision>> auth;
        bool authAsked = false;  // only the first Authenticate goes out
        std::vector<std::uint8_t> authMessage;
        std::vector<std::pair<std::vector<std::uint8_t>, bool>> held;
    };
    class Output : public IServerOutput {
    public:
        explicit Output(EnetRoomServer& s) : s_(s) {}
        void Send(ConnectionId to, const Packet& packet, bool reliable) override;
        void Close(ConnectionId connection) override;
        void RoomOpened(const ServerRoom& room, ConnectionId creator) override;
        void RoomClosed(const ServerRoom& room) override;

    private:
        EnetRoomServer& s_;
    };

    void Log(LogLevel level, const std::string& line) const;
    // Lines logged meanwhile count against this connection's address.
    class LogSource {
    public:
        LogSource(const EnetRoomServer& s, const std::string& address) : s_(s), saved_(s.logSource_) {
            s_.logSource_ = AddressOnly(address);
        }
        ~LogSource() { s_.logSource_ = saved_; }

    private:
        const EnetRoomServer& s_;
        std::string saved_;
    };
    void FlushLogSummary(double now);
    bool CreateHosts();
    // Gives each host's socket the receive buffer asked for (see the options).
    void SizeReceiveBuffers();
    // Fits each host's window of peer slots to what is in use (see above).
    void FitPeerWindows(bool mayShrink);
    // Services a host for its sweep turn, due resends and what arrived.
    void ServiceHost(std::size_t h, bool readable, double now, std::uint32_t enetNow);
    // Sends what was queued on every host (see EnetHostWalks).
    void FlushQueued();
    // Handles ENet's events from `result` on (a service's), at most 4,096.
    void HandleEvents(std::size_t h, int result, _ENetEvent& event);
    // Waits up to waitMs for a datagram on any host's socket.
    void Wait(int waitMs);
    void OnConnect(std::size_t host, _ENetPeer* peer);
    void OnReceive(_ENetPeer* peer, _ENetPacket* packet, std::uint8_t channel);
    void OnDisconnect(_ENetPeer* peer);
    // One message through the room limits into the core.
    void Deliver(Connection& c, std::span<const std::uint8_t> bytes, bool reliable);
    // Starts custom authentication for an Authenticate message; false when the
    // core should decide at once.
    bool StartAuthentication(Connection& c, std::span<const std::uint8_t> bytes);
    void FinishAuthentications();
    // Drops a connection's record (an unanswered authentication finishes aside).
    void Forget(ConnectionId id);
    Connection* Find(_ENetPeer* peer);
    void SendTo(Connection& c, const Packet& packet, bool reliable);
    // Something was queued for this peer: the end of the service sends it.
    void Queued(std::size_t host, const _ENetPeer* peer);
    // Ends a connection for a reason of this server (the core forgets it first).
    void Refuse(Connection& c, CloseReason reason, const std::string& message);
    // The connection says goodbye: it no longer counts as open.
    void MarkClosing(Connection& c);
    void Housekeeping(double now);
    void Summary();
    void ForgetPacketCache();

    RoomServerOptions options_;
    RoomGate gate_;
    Output output_;
    ServerCore core_;
    std::vector<_ENetHost*> hosts_;
    std::vector<std::unique_ptr<EnetHostWalks>> walks_;  // one per host
    std::vector<struct pollfd> pollFds_;  // Wait's, kept between calls
    std::vector<bool> readable_;          // which hosts' sockets Wait saw ready
    Endpoint bound_;
    std::chrono::steady_clock::time_point epoch_;
    std::unordered_map<ConnectionId, Connection> connections_;
    // Kept counts, so that no event walks every connection.
    std::size_t open_ = 0;
    std::vector<std::size_t> hostOpen_;
    std::set<ConnectionId> authWaiting_;  // authentication answers to collect
    // The last packet handed to ENet, shared by the receivers of one broadcast
    // (held, so that its address cannot be taken by another one meanwhile).
    Packet cachedKey_;
    bool cachedReliable_ = false;
    _ENetPacket* cachedPacket_ = nullptr;
    double lastHousekeeping_ = 0, lastSummary_ = 0;
    double serviceNow_ = 0;  // the clock read at the start of the running service
    ServerCounters summaryCounters_;
    std::uint64_t closedForAbuse_ = 0;
    bool started_ = false;
    // The answer the core's authentication hook gives next (set around the
    // delivery of a held Authenticate message).
    std::optional<AuthDecision> preset_;
    std::vector<std::future<AuthDecision>> orphans_;
    mutable LogThrottle logThrottle_;
    mutable std::string logSource_;
};

}  // namespace engine::net
