// What was queued for a host's connections goes out in runs of nearby slots,
// one ENet walk a run: every connection something was queued for gets it,
// whatever the order it was queued in, the idle ones between get nothing, and
// each flush starts afresh. Raw ENet clients on one host's 48 slots.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/netenet/Endpoint.h"
#include "platform/netenet/EnetHostWalks.h"

using namespace engine::net;

namespace {

struct Client {
    ENetHost* host = nullptr;
    bool connected = false;
    int received = 0;
};

class QueuedRuns : public ::testing::Test {
protected:
    static constexpr int kSlots = 48;

    void SetUp() override {
        ASSERT_EQ(enet_initialize(), 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        server = enet_host_create(&address, kSlots, kChannelCount, 0, 0);
        ASSERT_NE(server, nullptr);
        ENetAddress bound{};
        ASSERT_EQ(enet_socket_get_address(server->socket, &bound), 0);
        enet_address_set_host_ip(&bound, "127.0.0.1");
        for (int i = 0; i < kSlots; ++i) {
            Client& c = clients.emplace_back();
            c.host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
            ASSERT_NE(c.host, nullptr);
            ASSERT_NE(enet_host_connect(c.host, &bound, kChannelCount, 0), nullptr);
        }
        // Plain ENet services until every slot is taken, then the walks.
        ASSERT_TRUE(PumpUntil([&] {
            ENetEvent e;
            while (enet_host_service(server, &e, 0) > 0)
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            return std::all_of(clients.begin(), clients.end(), [](const Client& c) { return c.connected; });
        }));
        for (int slot = 0; slot < kSlots; ++slot)
            ASSERT_EQ(server->peers[slot].state, ENET_PEER_STATE_CONNECTED) << "slot " << slot;
        // ENet gives each newcomer the lowest free slot, in the order they came.
        for (int slot = 0; slot < kSlots; ++slot)
            for (int i = 0; i < kSlots; ++i) {
                ENetAddress local{};
                ASSERT_EQ(enet_socket_get_address(clients[i].host->socket, &local), 0);
                if (local.port == server->peers[slot].address.port) clientAt[slot] = i;
            }
        for (int slot = 0; slot < kSlots; ++slot) ASSERT_GE(clientAt[slot], 0) << "slot " << slot;
        base = server->peers;
        walks = std::make_unique<EnetHostWalks>(server, kSlots);
    }

    void TearDown() override {
        walks.reset();
        for (Client& c : clients)
            if (c.host) enet_host_destroy(c.host);
        if (server) enet_host_destroy(server);
        enet_deinitialize();
    }

    void ServiceClients() {
        for (Client& c : clients) {
            ENetEvent e;
            while (enet_host_service(c.host, &e, 0) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) c.connected = true;
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    ++c.received;
                    enet_packet_destroy(e.packet);
                }
            }
        }
    }

    bool PumpUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            ServiceClients();
            if (done()) return true;
        }
        return false;
    }

    ENetHost* server = nullptr;
    std::vector<Client> clients;
    std::unique_ptr<EnetHostWalks> walks;
    ENetPeer* base = nullptr;
    int clientAt[kSlots];  // the client in each slot

public:
    QueuedRuns() { std::fill(std::begin(clientAt), std::end(clientAt), -1); }
};

TEST_F(QueuedRuns, EveryQueuedConnectionGetsItsMessageInOneWalkARun) {
    static_assert(EnetHostWalks::kQueuedRunGap == 8, "the cases below are written for runs with gaps up to 8");
    struct Case {
        std::vector<int> queued;  // in the order queued
        std::size_t walks;
    };
    const Case cases[] = {
        {{}, 0},
        {{5}, 1},
        {{0, 1, 2, 3}, 1},
        {{0, 8}, 1},                // 8 apart: one run
        {{0, 9}, 2},                // 9 apart: two
        {{3, 40, 11, 47, 12}, 2},   // queued out of order: 3-12 and 40-47
        {{47, 0, 24}, 3},
        {{0, 8, 16, 24, 32, 40, 47}, 1},  // a chain of short gaps is one run
        {{5}, 1},                   // the same slot again after a flush
    };
    for (const Case& c : cases) {
        const std::string label = ::testing::PrintToString(c.queued);
        for (Client& client : clients) client.received = 0;
        for (int slot : c.queued) {
            ENetPacket* packet = enet_packet_create("x", 1, 0);
            ASSERT_EQ(enet_peer_send(&server->peers[slot], 1, packet), 0);
            walks->Touch(&server->peers[slot]);
        }
        EXPECT_EQ(walks->FlushQueued(), c.walks) << label;
        EXPECT_EQ(server->peers, base) << label;
        EXPECT_EQ(walks->window(), std::size_t{kSlots}) << label << ": the window is back as it was";
        ASSERT_TRUE(PumpUntil([&] {
            return std::all_of(c.queued.begin(), c.queued.end(),
                               [&](int slot) { return clients[clientAt[slot]].received > 0; });
        })) << label;
        ServiceClients();
        for (int slot = 0; slot < kSlots; ++slot) {
            const bool queued = std::find(c.queued.begin(), c.queued.end(), slot) != c.queued.end();
            EXPECT_EQ(clients[clientAt[slot]].received, queued ? 1 : 0) << label << " slot " << slot;
        }
    }
}

}  // namespace
