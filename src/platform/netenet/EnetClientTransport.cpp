/*
 * Runs a client link as a small state machine over one ENet host with a single peer. The
 * constructor only starts the connection; later calls to Service, made directly or through Send
 * and Receive, complete it, collect messages into inbox_ and notice its end. Messages sent early
 * wait in pending_ and leave in order when the connect event comes. Every ending sets closed_, and
 * Drop forgets the peer but leaves inbox_ readable. ENet objects are touched from the calling
 * thread only, with no locking here.
 */
#include "platform/netenet/EnetClientTransport.h"

#include <enet/enet.h>

#include "platform/core/Log.h"

namespace engine::net {

// Each failed step logs, sets closed_ and returns with peer_ still null, so later calls see a
// closed link. A host already created stays in host_ for the destructor to free.
EnetClientTransport::EnetClientTransport(EnetClientOptions options)
    : options_(std::move(options)), started_(std::chrono::steady_clock::now()) {
    if (enet_initialize() != 0) {
        Log("the network library could not start");
        closed_ = true;
        return;
    }
    // A null address means this host does not listen; it has room for the one outgoing peer.
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host_) {
        Log("no local network endpoint could be made");
        closed_ = true;
        return;
    }
    host_->maximumPacketSize = options_.maxMessageBytes;
    ENetAddress address{};
    if (enet_address_set_host(&address, options_.server.host.c_str()) != 0) {
        Log("unknown room server host '" + options_.server.host + "'");
        closed_ = true;
        return;
    }
    address.port = options_.server.port;
    peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    if (!peer_) {
        Log("could not start connecting to " + options_.server.ToString());
        closed_ = true;
        return;
    }
    // Minimum and maximum are equal, so the time without an acknowledgement decides, not the
    // number of resends. Values below 100 ms are raised to 100.
    auto timeout = static_cast<enet_uint32>(std::max(100, options_.peerTimeoutMs));
    enet_peer_timeout(peer_, 0, timeout, timeout);
    // Sends the connection request now instead of at the first Service call.
    enet_host_flush(host_);
}

// Close needs the host to send its goodbye, and the peer lives inside the host, so the host is
// destroyed after it.
EnetClientTransport::~EnetClientTransport() {
    Close();
    if (host_) enet_host_destroy(host_);
    enet_deinitialize();
}

void EnetClientTransport::Log(const std::string& line) const {
    if (options_.log)
        options_.log(line);
    else
        Debug::LogWarning("Room server link: " + line);
}

// Forgets the peer without touching it, so a caller whose peer is still live must reset it first.
// inbox_ is left alone for a last Receive.
void EnetClientTransport::Drop() {
    closed_ = true;
    peer_ = nullptr;
    pending_.clear();
}

// Needs a non-null peer_. ENet owns the packet once enet_peer_send succeeds; after a failure it is
// still ours and must be destroyed here.
bool EnetClientTransport::SendNow(const Packet& message, bool reliable) {
    ENetPacket* packet = enet_packet_create(message->data(), message->size(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return false;
    if (enet_peer_send(peer_, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

// ENet refuses data for a peer that is not connected yet, so early messages are queued. The
// Service call then lets the handshake move on even if the caller does nothing but send.
void EnetClientTransport::Send(const Packet& message, bool reliable) {
    if (closed_ || !message || message->empty()) return;
    if (!established_) {
        pending_.emplace_back(message, reliable);
        Service(0);
        return;
    }
    if (!SendNow(message, reliable)) Log("a message could not be queued");
    enet_host_flush(host_);
}

void EnetClientTransport::Service(int waitMs) {
    if (closed_ || !host_) return;
    ENetEvent event;
    int result = enet_host_service(host_, &event, static_cast<enet_uint32>(std::max(0, waitMs)));
    // enet_host_service hands out one event at most; the loop takes the rest from ENet's queue
    // without waiting again.
    while (result > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                established_ = true;
                // Early messages go out before Send can pass newer ones straight to ENet, which
                // keeps their order.
                while (!pending_.empty()) {
                    SendNow(pending_.front().first, pending_.front().second);
                    pending_.pop_front();
                }
                enet_host_flush(host_);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::size_t size = event.packet->dataLength;
                // An empty or oversized message costs only itself; the link stays up.
                if (size == 0 || size > options_.maxMessageBytes)
                    Log("dropped a server message of " + std::to_string(size) + " bytes");
                else
                    inbox_.push_back(std::make_shared<const std::vector<std::uint8_t>>(
                        event.packet->data, event.packet->data + size));
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                // The disconnect data carries the server's CloseReason. Before the handshake this
                // same event means that the connection attempt failed, hence the different log
                // line.
                closeReason_ = static_cast<CloseReason>(event.data);
                if (!established_)
                    Log("no room server answered at " + options_.server.ToString());
                else if (closeReason_ != CloseReason::None)
                    Log(std::string("the server closed the link: ") + CloseReasonName(closeReason_));
                Drop();
                // The peer is gone, so the remaining checks are skipped.
                return;
            case ENET_EVENT_TYPE_NONE: break;
        }
        result = enet_host_check_events(host_, &event);
    }
    if (result < 0) {
        Log("the network link failed");
        Drop();
        return;
    }
    // The wait is counted from construction and checked only when Service runs. With the default
    // 5000 ms, the first call after five seconds gives up.
    if (!established_) {
        auto waited = std::chrono::steady_clock::now() - started_;
        if (waited > std::chrono::milliseconds(options_.connectTimeoutMs)) {
            Log("no room server answered at " + options_.server.ToString() + " within " +
                std::to_string(options_.connectTimeoutMs) + " ms");
            // The reset must precede Drop, which clears peer_.
            enet_peer_reset(peer_);
            Drop();
        }
    }
}

// Appends to `out` without clearing it, and ignores the time passed in.
void EnetClientTransport::Receive(double, std::vector<Packet>& out) {
    Service(0);
    // Messages that arrived before the link went down stay receivable.
    out.insert(out.end(), inbox_.begin(), inbox_.end());
    inbox_.clear();
}

// With no peer it only marks the link closed; a half-open connection is reset without a goodbye;
// an established one is closed politely, which can block for about 200 ms.
void EnetClientTransport::Close() {
    if (closed_ || !peer_) {
        closed_ = true;
        return;
    }
    if (!established_) {
        enet_peer_reset(peer_);
        Drop();
        return;
    }
    // The "later" form lets ENet deliver what is already queued before the disconnect.
    enet_peer_disconnect_later(peer_, 0);
    // A short wait lets the goodbye reach the server; it times the link out otherwise.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    ENetEvent event;
    while (std::chrono::steady_clock::now() < deadline) {
        int r = enet_host_service(host_, &event, 10);
        if (r < 0) break;
        // Messages arriving during the goodbye are discarded, but their packets still have to be
        // freed.
        if (r > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (r > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT) {
            // ENet has already released the peer, so the reset below must not run on it.
            peer_ = nullptr;
            break;
        }
    }
    if (peer_) enet_peer_reset(peer_);
    Drop();
}

void EnetClientTransport::Sever() {
    if (closed_) return;
    if (peer_) enet_peer_reset(peer_);  // local only: the server hears nothing
    Drop();
}

// ENet gives a new peer a preset round trip before it has measured one, so the value is used only
// once the link is established.
int EnetClientTransport::RoundTripMs() const {
    return peer_ && established_ ? static_cast<int>(peer_->roundTripTime) : 0;
}

// The options are captured by value, so the factory may outlive the caller's copy and each call
// makes a separate link.
std::function<std::unique_ptr<ClientTransport>()> EnetTransportFactory(EnetClientOptions options) {
    return [options] { return std::make_unique<EnetClientTransport>(options); };
}

std::function<std::unique_ptr<ClientTransport>(const std::string&)> EnetRegionTransportFactory(EnetClientOptions options) {
    return [options](const std::string& endpoint) -> std::unique_ptr<ClientTransport> {
        std::optional<Endpoint> parsed = ParseEndpoint(endpoint);
        if (!parsed) return nullptr;
        EnetClientOptions link = options;
        link.server = *parsed;
        if (link.server.host == "::1") link.server.host = "127.0.0.1";
        return std::make_unique<EnetClientTransport>(link);
    };
}

}  // namespace engine::net
