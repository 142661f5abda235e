#pragma once
// The client's link to a standalone room server over ENet. Messages go out
// on the reliable ordered channel or the unreliable sequenced one, encoded as
// for the in-process transport. No thread of its own: sending and receiving
// service the ENet host, so a client that keeps its frames running keeps the
// link alive. What is sent before the connection is up waits for it.

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/Transport.h"
#include "platform/netenet/Endpoint.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine::net {

struct EnetClientOptions {
    Endpoint server;
    int connectTimeoutMs = 5000;
    // A server silent this long (ENet acknowledgements included) is gone.
    int peerTimeoutMs = 10000;
    // Server messages above this size are dropped (logged).
    std::size_t maxMessageBytes = kMaxMessageBytes;
    // Log lines of the link; none: the engine's warning log.
    std::function<void(const std::string&)> log;
};

class EnetClientTransport : public ClientTransport {
public:
    // Starts connecting; never null, a failed start shows as a closed link.
    explicit EnetClientTransport(EnetClientOptions options);
    ~EnetClientTransport() override;
    EnetClientTransport(const EnetClientTransport&) = delete;
    EnetClientTransport& operator=(const EnetClientTransport&) = delete;

    void Send(const Packet& message, bool reliable) override;
    void Receive(double now, std::vector<Packet>& out) override;
    bool connected() const override { return !closed_; }
    // Says goodbye to the server (sends what is queued first).
    void Close() override;

    // Drops the link without a word to the server, as a crashed or unplugged
    // client would (tests of the server's time-outs).
    void Sever();

    // True once the ENet handshake completed.
    bool established() const { return established_; }
    // The reason code the server gave when it closed the link.
    CloseReason closeReason() const { return closeReason_; }
    // ENet's smoothed round trip, milliseconds (0 before the link is up).
    int RoundTripMs() const;

    // Services the host for up to `waitMs` (tests and tools without frames).
    void Service(int waitMs = 0);

private:
    void Log(const std::string& line) const;
    void Drop();
    bool SendNow(const Packet& message, bool reliable);

    EnetClientOptions options_;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool established_ = false, closed_ = false;
    CloseReason closeReason_ = CloseReason::None;
    std::chrono::steady_clock::time_point started_;
    std::deque<std::pair<Packet, bool>> pending_;  // before the link is up
    std::vector<Packet> inbox_;
};

// A transport factory for NetworkService::UseTransportFactory.
std::function<std::unique_ptr<ClientTransport>()> EnetTransportFactory(EnetClientOptions options);
// For NetworkService::UseRegionTransportFactory: a link to the region's "host:port" (an endpoint that does
// not parse gives no transport: the client reports the server unavailable).
std::function<std::unique_ptr<ClientTransport>(const std::string&)> EnetRegionTransportFactory(EnetClientOptions options);

}  // namespace engine::net
