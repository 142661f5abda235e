// The server shows ENet only the connections with work; what ENet does for
// every connection still happens for each: a burst of reliable messages from
// many connections is acknowledged whole, a silent connection is pinged (and
// stays while it answers), a dead one is found and dropped. Raw ENet clients,
// each on its own socket so that the kernel spreads them over the hosts.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/net/MessageCodec.h"
#include "platform/netenet/EnetRoomServer.h"

using namespace engine::net;

namespace {

struct RawClient {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false, disconnected = false;
    int received = 0;
    bool serviced = true;  // false: dead, never serviced again
};

class PeerWalks : public ::testing::Test {
protected:
    static constexpr int kClients = 80;

    void SetUp() override {
        ASSERT_EQ(enet_initialize(), 0);
        RoomServerOptions o;
        o.bind = {"127.0.0.1", 0};
        o.maxConnections = 192;
        o.peersPerHost = 32;  // nine hosts, room to spare for how the kernel spreads the clients
        o.peerTimeoutMs = 1000;
        o.summaryIntervalSeconds = 0;
        o.log = [](LogLevel, const std::string&) {};
        server = std::make_unique<EnetRoomServer>(o);
        ASSERT_TRUE(server->Start());
        ENetAddress to{};
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = server->bound().port;
        for (int i = 0; i < kClients; ++i) {
            RawClient& c = clients.emplace_back();
            c.host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
            ASSERT_NE(c.host, nullptr);
            c.peer = enet_host_connect(c.host, &to, kChannelCount, 0);
            ASSERT_NE(c.peer, nullptr);
        }
        ASSERT_TRUE(PumpUntil([&] {
            return server->Stats().connections == std::size_t{kClients} &&
                   std::all_of(clients.begin(), clients.end(), [](const RawClient& c) { return c.connected; });
        })) << server->Stats().connections << " connected, per host "
            << ::testing::PrintToString(server->Stats().hostConnections);
        const auto held = server->Stats().hostConnections;
        ASSERT_GE(std::count_if(held.begin(), held.end(), [](std::size_t n) { return n > 0; }), 4);
    }

    void TearDown() override {
        server.reset();
        for (RawClient& c : clients)
            if (c.host) enet_host_destroy(c.host);
        enet_deinitialize();
    }

    void ServiceClients() {
        for (RawClient& c : clients) {
            if (!c.serviced) continue;
            ENetEvent e;
            while (enet_host_service(c.host, &e, 0) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) c.connected = true;
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) c.disconnected = true;
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    ++c.received;
                    enet_packet_destroy(e.packet);
                }
            }
        }
    }

    bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            server->Service(1);
            ServiceClients();
            if (done()) return true;
        }
        return false;
    }

    void PumpFor(double seconds) {
        PumpUntil([] { return false; }, seconds);
    }

    std::unique_ptr<EnetRoomServer> server;
    std::vector<RawClient> clients;
};

// Every client sends a reliable message at once, more than the server
// acknowledges in one service: messages the server answers, then keep-alive
// pings (which only an acknowledgement answers). Each is acknowledged within
// the next few services (loopback delivers at once), not left for a later
// turn of the sweep.
TEST_F(PeerWalks, ABurstOfReliableMessagesIsAcknowledgedWhole) {
    for (const bool pings : {false, true}) {
        std::vector<int> answersBefore;
        for (int i = 0; i < kClients; ++i) {
            answersBefore.push_back(clients[i].received);
            if (pings) {
                enet_peer_ping(clients[i].peer);
            } else {
                const auto bytes =
                    EncodeBytes(AuthenticateOp{"1.0", "eu", "p" + std::to_string(i), "u" + std::to_string(i), {}});
                enet_peer_send(clients[i].peer, kReliableChannel,
                               enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
            }
            enet_host_flush(clients[i].host);
        }
        auto done = [&] {
            for (int i = 0; i < kClients; ++i) {
                if (!enet_list_empty(&clients[i].peer->sentReliableCommands)) return false;
                if (!pings && clients[i].received == answersBefore[i]) return false;
            }
            return true;
        };
        for (int services = 0; services < 20 && !done(); ++services) {
            server->Service(0);
            ServiceClients();
        }
        EXPECT_TRUE(done()) << (pings ? "pings" : "messages") << ": some were not acknowledged or answered";
    }
    EXPECT_EQ(server->Stats().lobby.players, static_cast<std::uint32_t>(kClients));
}

// A client that never pings on its own is pinged by the server and stays as
// long as it answers; a client that stops answering is dropped. Nothing but
// the server's own pings touch either.
TEST_F(PeerWalks, ASilentConnectionIsPingedAndKeptADeadOneDropped) {
    RawClient& silent = clients[3];
    enet_peer_ping_interval(silent.peer, 600000);
    enet_peer_timeout(silent.peer, 0, 600000, 600000);
    RawClient& dead = clients[kClients - 5];
    dead.serviced = false;
    PumpFor(0.5);  // what was due from before goes
    const enet_uint32 heardBefore = silent.host->totalReceivedPackets;
    ASSERT_TRUE(PumpUntil([&] { return server->Stats().connections == std::size_t{kClients - 1}; }))
        << "the dead client was never dropped";
    PumpFor(1.5);
    EXPECT_FALSE(silent.disconnected);
    EXPECT_EQ(silent.peer->state, ENET_PEER_STATE_CONNECTED);
    EXPECT_GE(silent.host->totalReceivedPackets - heardBefore, 3u) << "the server pings the silent client";
    EXPECT_EQ(server->Stats().connections, std::size_t{kClients - 1});
}

}  // namespace
