// More connections than one network host takes: the server runs several
// hosts on one UDP port. Clients spread over them by the kernel meet in rooms
// that cross host boundaries, and the server's limit holds over all hosts.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/net/MessageCodec.h"
#include "platform/netenet/EnetClientTransport.h"
#include "platform/netenet/EnetRoomServer.h"

using namespace engine::net;

namespace {

struct Client {
    std::unique_ptr<EnetClientTransport> link;
    std::vector<Packet> inbox;
    bool joined = false;
    std::vector<std::int32_t> eventsFrom;  // payloads of the events received
};

MessageKind KindOf(const Packet& p) {
    return p && p->size() > 2 ? static_cast<MessageKind>((*p)[2]) : MessageKind{};
}

class SharedPort : public ::testing::Test {
protected:
    static constexpr int kClients = 200;
    static constexpr int kRoomSize = 8;

    void SetUp() override {
        RoomServerOptions o;
        o.bind = {"127.0.0.1", 0};
        o.maxConnections = kClients;
        o.peersPerHost = 64;  // small hosts, so that 200 clients need several
        o.summaryIntervalSeconds = 0;
        o.log = [](LogLevel, const std::string&) {};
        server = std::make_unique<EnetRoomServer>(o);
        ASSERT_TRUE(server->Start());
    }

    // Without goodbyes: a client's goodbye waits for a server nobody services here.
    void TearDown() override {
        for (auto& c : clients) c->link->Sever();
    }

    Client& Add() {
        auto& c = clients.emplace_back(std::make_unique<Client>());
        EnetClientOptions link;
        link.server = {"127.0.0.1", server->bound().port};
        link.log = [](const std::string&) {};
        c->link = std::make_unique<EnetClientTransport>(link);
        return *c;
    }

    // Services the server and every client until done() or 20 s pass.
    bool PumpUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < until) {
            server->Service(1);
            double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (auto& c : clients) {
                std::vector<Packet> got;
                c->link->Receive(now, got);
                for (auto& p : got) Read(*c, p);
            }
            if (done()) return true;
        }
        return false;
    }

    static void Read(Client& c, const Packet& p) {
        std::string error;
        if (KindOf(p) == MessageKind::JoinedRoom) c.joined = true;
        EventMsg e;
        if (KindOf(p) == MessageKind::EventMsg && Decode(*p, e, error))
            c.eventsFrom.push_back(e.payload.ValueOr<std::int32_t>(-1));
    }

    std::unique_ptr<EnetRoomServer> server;
    std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(SharedPort, RoomsAcrossHostsRouteEveryEventAndTheLimitHoldsOverAllHosts) {
    for (int i = 0; i < kClients; ++i) Add();
    ASSERT_TRUE(PumpUntil([&] { return server->Stats().connections == std::size_t{kClients}; }));
    RoomServerStats stats = server->Stats();
    ASSERT_GE(stats.hostConnections.size(), 4u) << "200 connections need at least four hosts of 64";
    EXPECT_EQ(std::accumulate(stats.hostConnections.begin(), stats.hostConnections.end(), std::size_t{0}),
              std::size_t{kClients});
    int used = 0;
    for (std::size_t n : stats.hostConnections) {
        EXPECT_LE(n, 64u);
        used += n > 0;
    }
    EXPECT_GE(used, 3) << "the kernel spreads clients over the hosts";

    // Rooms of 8 consecutive clients: each room's clients sit on different
    // hosts (the kernel chose by their addresses).
    for (int i = 0; i < kClients; ++i) {
        auto& link = *clients[i]->link;
        link.Send(Encode(AuthenticateOp{"1.0", "eu", "p" + std::to_string(i), "u" + std::to_string(i), {}}), true);
        JoinRoomOp join;
        join.name = "room" + std::to_string(i / kRoomSize);
        join.createIfMissing = true;
        join.options.maxPlayers = kRoomSize;
        link.Send(Encode(join), true);
    }
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->joined; });
    }));
    EXPECT_EQ(server->Stats().lobby.rooms, static_cast<std::uint32_t>(kClients / kRoomSize));
    EXPECT_EQ(server->Stats().lobby.playersInRooms, static_cast<std::uint32_t>(kClients));

    // Every client tells its room who it is; each hears its 7 room mates, and
    // nobody of another room.
    for (int i = 0; i < kClients; ++i) {
        RaiseEventOp op;
        op.code = 1;
        op.payload = NetValue(std::int32_t{i});
        clients[i]->link->Send(Encode(op), true);
    }
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(clients.begin(), clients.end(),
                           [](auto& c) { return c->eventsFrom.size() >= kRoomSize - 1; });
    }));
    server->Service(20);
    for (int i = 0; i < kClients; ++i) {
        std::vector<std::int32_t> expected;
        for (int k = i / kRoomSize * kRoomSize; k < (i / kRoomSize + 1) * kRoomSize; ++k)
            if (k != i) expected.push_back(k);
        auto got = clients[i]->eventsFrom;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << "client " << i;
    }

    // The server's limit counts every host: one more client is refused,
    // whichever host it reaches.
    Client& late = Add();
    ASSERT_TRUE(PumpUntil([&] { return !late.link->connected(); }));
    EXPECT_EQ(late.link->closeReason(), CloseReason::ServerFull);
    EXPECT_EQ(server->Stats().lobby.players, static_cast<std::uint32_t>(kClients));
}

}  // namespace

namespace {

// The default limit (several hosts of 4,000 slots): ENet is shown only a
// window of each host's slots, which grows as clients come and shrinks when
// they go, while every client connects and is served.
class PeerWindows : public SharedPort {
protected:
    void SetUp() override {
        RoomServerOptions o;
        o.bind = {"127.0.0.1", 0};
        o.summaryIntervalSeconds = 0;
        o.peerTimeoutMs = 500;  // the clients go without a goodbye
        o.log = [](LogLevel, const std::string&) {};
        server = std::make_unique<EnetRoomServer>(o);
        ASSERT_TRUE(server->Start());
    }
};

TEST_F(PeerWindows, FollowTheConnectionsHeldNotTheLimit) {
    const auto first = server->PeerWindows();
    ASSERT_GE(first.size(), 2u) << "8,000 connections take several hosts";
    for (std::size_t w : first) EXPECT_EQ(w, 64u);

    for (int i = 0; i < kClients; ++i) Add();
    ASSERT_TRUE(PumpUntil([&] { return server->Stats().connections == std::size_t{kClients}; }))
        << server->Stats().connections << " of " << kClients << " connected";
    const auto held = server->Stats().hostConnections;
    const auto grown = server->PeerWindows();
    for (std::size_t h = 0; h < held.size(); ++h) {
        EXPECT_GE(grown[h], held[h]) << "host " << h;
        EXPECT_LE(grown[h], std::max<std::size_t>(64, 4 * held[h])) << "host " << h;
    }
    // Everyone is served: each client hears its own echo through a room of all.
    for (int i = 0; i < kClients; ++i) {
        auto& link = *clients[i]->link;
        link.Send(Encode(AuthenticateOp{"1.0", "eu", "p" + std::to_string(i), "u" + std::to_string(i), {}}), true);
        JoinRoomOp join;
        join.name = "room" + std::to_string(i / kRoomSize);
        join.createIfMissing = true;
        join.options.maxPlayers = kRoomSize;
        link.Send(Encode(join), true);
        RaiseEventOp op;
        op.code = 1;
        op.payload = NetValue(std::int32_t{i});
        op.receivers = static_cast<std::uint8_t>(ReceiverGroup::All);
        link.Send(Encode(op), true);
    }
    ASSERT_TRUE(PumpUntil([&] {
        for (int i = 0; i < kClients; ++i) {
            auto& got = clients[i]->eventsFrom;
            if (std::find(got.begin(), got.end(), i) == got.end()) return false;
        }
        return true;
    }));

    // All go: the windows come back to their first size.
    for (auto& c : clients) c->link->Sever();
    ASSERT_TRUE(PumpUntil([&] {
        auto w = server->PeerWindows();
        return server->Stats().connections == 0 && std::all_of(w.begin(), w.end(), [](std::size_t n) { return n == 64; });
    })) << server->Stats().connections << " connections; windows " << ::testing::PrintToString(server->PeerWindows());
}

}  // namespace
