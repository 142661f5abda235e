#pragma once
// One room server shared by several clients of this process (tests, offline
// matches, the single client of a local run). Clients on different threads
// talk to it through InProcess transports; the server core runs under a mutex,
// one message at a time. Every link has its own latency (one way = half of
// it) and a loss rate can drop unreliable messages, for tests.
//
// The server clock follows the clients: each client's receive call offers its
// own clock and the server keeps the largest seen, so a harness stepping all
// clients with the same dt gives one deterministic clock.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>

#include "platform/net/ConnectionTable.h"
#include "platform/net/ServerCore.h"
#include "platform/net/Transport.h"

namespace engine::net {

struct InProcessOptions {
    ServerOptions server;
    double lossRate = 0;  // share of unreliable messages dropped, each way
    std::uint32_t seed = 1;
};

class InProcessServer : public std::enable_shared_from_this<InProcessServer> {
public:
    static std::shared_ptr<InProcessServer> Create(InProcessOptions options = {});
    ~InProcessServer();

    // A new connection with the given round-trip latency in milliseconds.
    std::unique_ptr<ClientTransport> Connect(int latencyMs = 0);

    void SetLossRate(double rate);
    // Moves the clock forward (seconds) and delivers what became due.
    void AdvanceClock(double now);
    double Now();
    // Runs fn with the core, under the server's lock (tests, tools).
    template <class F>
    auto WithCore(F&& fn) {
        std::lock_guard lock(mutex_);
        return fn(core_);
    }
    ServerCounters Counters();

private:
    friend class InProcessTransport;
    struct Timed {
        double due = 0;
        std::uint64_t seq = 0;
        Packet packet;  // null: the server closed the link here
        ConnectionId from = 0;
        bool reliable = true;
    };
    struct Link {
        int latencyMs = 0;
        std::deque<Timed> inbox;  // to the client
        bool open = true;
    };
    class Output : public IServerOutput {
    public:
        explicit Output(InProcessServer& s) : s_(s) {}
        void Send(ConnectionId to, const Packet& packet, bool reliable) override;
        void Close(ConnectionId connection) override;

    private:
        InProcessServer& s_;
    };

    explicit InProcessServer(InProcessOptions options);
    // With the lock held.
    void PumpLocked(double now);
    bool LoseLocked(bool reliable);

    // Transport side.
    void SendFrom(ConnectionId from, const Packet& message, bool reliable);
    void ReceiveFor(ConnectionId id, double now, std::vector<Packet>& out, bool& open);
    void CloseFrom(ConnectionId id);
    void SetLatency(ConnectionId id, int latencyMs);

    std::mutex mutex_;
    Output output_;
    ServerCore core_;
    double lossRate_;
    std::mt19937 rng_;
    double now_ = 0;
    std::uint64_t seq_ = 0;
    ConnectionTable<Link> links_;  // looked up for every message delivered
    std::deque<Timed> toServer_;  // waiting for their latency, in send order
};

// The client end of an in-process link.
class InProcessTransport : public ClientTransport {
public:
    InProcessTransport(std::shared_ptr<InProcessServer> server, ConnectionId id) : server_(std::move(server)), id_(id) {}
    ~InProcessTransport() override { Close(); }
    void Send(const Packet& message, bool reliable) override;
    void Receive(double now, std::vector<Packet>& out) override;
    bool connected() const override { return open_; }
    void Close() override;
    void SetLatency(int latencyMs);
    ConnectionId id() const { return id_; }

private:
    std::shared_ptr<InProcessServer> server_;
    ConnectionId id_;
    bool open_ = true;
};

}  // namespace engine::net
