#pragma once
// The room server core behind an ENet host: the standalone server's engine.
// Single-threaded: Service() waits for datagrams, hands each message to the
// core and sends what the core answers. It guards the core against hostile
// peers: a message-size limit, a rate limit per connection, bounded
// connections, rooms and players, time-outs for silent peers; a connection
// that sends a malformed message is closed, nobody else notices.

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
struct _ENetPeer;
struct _ENetPacket;

namespace engine::net {

struct RoomServerOptions {
    Endpoint bind{"127.0.0.1", kDefaultRoomPort};  // port 0: any free port
    // ENet's own limit is 4095 peers a host; the rest are kept for refusals.
    std::size_t maxConnections = 4000;
    RoomLimits limits{1000, 64};
    // Clients with another app version are refused; empty accepts any.
    std::string appVersion;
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
    ServerLogSink log;  // none: stderr
};

struct RoomServerStats {
    std::size_t connections = 0;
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

private:
    struct Connection {
        ConnectionId id = 0;
        _ENetPeer* peer = nullptr;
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
    void FlushLogSummary();
    void OnConnect(_ENetPeer* peer);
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
    // Ends a connection for a reason of this server (the core forgets it first).
    void Refuse(Connection& c, CloseReason reason, const std::string& message);
    void Housekeeping();
    void TrackRoomsClosed();
    void Summary();
    void ForgetPacketCache();

    RoomServerOptions options_;
    RoomGate gate_;
    Output output_;
    ServerCore core_;
    _ENetHost* host_ = nullptr;
    Endpoint bound_;
    std::chrono::steady_clock::time_point epoch_;
    std::unordered_map<ConnectionId, Connection> connections_;
    // Rooms seen created, until they are gone: (app version, name).
    std::set<std::pair<std::string, std::string>> rooms_;
    // The last packet handed to ENet, shared by the receivers of one broadcast
    // (held, so that its address cannot be taken by another one meanwhile).
    Packet cachedKey_;
    bool cachedReliable_ = false;
    _ENetPacket* cachedPacket_ = nullptr;
    double lastHousekeeping_ = 0, lastSummary_ = 0;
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
