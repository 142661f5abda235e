// More connections than one network host takes: the server runs several
// hosts on one UDP port. Clients spread over them by the kernel meet in rooms
// that cross host boundaries, and the server's limit holds over all hosts.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <set>
#include <thread>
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

    void SetUp() override { StartServer(kClients, 64); }  // small hosts, so that 200 clients need several

    // A quiet server on an ephemeral loopback port, its connections on hosts of `peersPerHost` slots.
    void StartServer(std::size_t maxConnections, std::size_t peersPerHost) {
        RoomServerOptions o;
        o.bind = {"127.0.0.1", 0};
        o.maxConnections = maxConnections;
        o.peersPerHost = peersPerHost;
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

namespace {

// Small hosts (16 slots each, room for 96 connections on nine), so that one
// room's clients sit on many of them, among connections that only keep their
// link alive.
class CrossHostDelivery : public SharedPort {
protected:
    static constexpr int kInRoom = 16;
    static constexpr int kIdle = 24;

    void SetUp() override {
        StartServer(96, 16);
        if (HasFatalFailure()) return;
        for (int i = 0; i < kInRoom + kIdle; ++i) Add();
        ASSERT_TRUE(PumpUntil([&] { return server->Stats().connections == std::size_t{kInRoom + kIdle}; }));
        for (int i = 0; i < kInRoom; ++i) {
            auto& link = *clients[i]->link;
            link.Send(Encode(AuthenticateOp{"1.0", "eu", "p" + std::to_string(i), "u" + std::to_string(i), {}}),
                      true);
            JoinRoomOp join;
            join.name = "all";
            join.createIfMissing = true;
            join.options.maxPlayers = kInRoom;
            link.Send(Encode(join), true);
        }
        ASSERT_TRUE(PumpUntil([&] {
            return std::all_of(clients.begin(), clients.begin() + kInRoom, [](auto& c) { return c->joined; });
        }));
        const auto held = server->Stats().hostConnections;
        ASSERT_GE(std::count_if(held.begin(), held.end(), [](std::size_t n) { return n > 0; }), 4)
            << "the clients spread over several hosts";
    }

    void SendEvent(int from, std::int32_t payload) {
        RaiseEventOp op;
        op.code = 1;
        op.payload = NetValue(payload);
        clients[from]->link->Send(Encode(op), true);
    }
};

// Three senders, each sending a run of events: every room mate, on whichever
// host, hears each sender's run whole and in the order sent.
TEST_F(CrossHostDelivery, EveryReceiverHearsEachSendersEventsInOrder) {
    constexpr int kRun = 40;
    const int senders[] = {0, kInRoom / 2, kInRoom - 1};
    for (int n = 0; n < kRun; ++n)
        for (int s : senders) SendEvent(s, s * 1000 + n);
    ASSERT_TRUE(PumpUntil([&] {
        for (int i = 0; i < kInRoom; ++i) {
            const bool sends = std::find(std::begin(senders), std::end(senders), i) != std::end(senders);
            const std::size_t expected = (std::size(senders) - (sends ? 1 : 0)) * kRun;
            if (clients[i]->eventsFrom.size() < expected) return false;
        }
        return true;
    }));
    for (int i = 0; i < kInRoom; ++i)
        for (int s : senders) {
            if (s == i) continue;
            std::vector<std::int32_t> run, expected;
            for (std::int32_t v : clients[i]->eventsFrom)
                if (v / 1000 == s) run.push_back(v);
            for (int n = 0; n < kRun; ++n) expected.push_back(s * 1000 + n);
            EXPECT_EQ(run, expected) << "client " << i << " from " << s;
        }
    for (int i = kInRoom; i < kInRoom + kIdle; ++i) EXPECT_TRUE(clients[i]->eventsFrom.empty());
}

// The service that reads a message sends it on to every receiver, on every
// host: nothing waits for a later service, however many other connections
// the hosts hold. The server is serviced until it has read the event and then
// no more; the receivers still get it.
TEST_F(CrossHostDelivery, TheServiceThatReadsAnEventSendsItToEveryHost) {
    for (int round = 0; round < 3; ++round) {
        const int from = round * 5;
        const std::uint64_t before = server->Stats().counters.messagesIn;
        for (auto& c : clients) c->eventsFrom.clear();
        SendEvent(from, 7 + round);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server->Stats().counters.messagesIn == before && std::chrono::steady_clock::now() < until) {
            server->Service(1);
            for (auto& c : clients) {
                std::vector<Packet> got;
                c->link->Receive(0, got);
                for (auto& p : got) Read(*c, p);
            }
        }
        ASSERT_EQ(server->Stats().counters.messagesIn, before + 1) << "round " << round;
        auto heard = [&] {
            int n = 0;
            for (int i = 0; i < kInRoom; ++i)
                n += std::count(clients[i]->eventsFrom.begin(), clients[i]->eventsFrom.end(), 7 + round) > 0;
            return n;
        };
        const auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (heard() < kInRoom - 1 && std::chrono::steady_clock::now() < wait) {
            for (auto& c : clients) {
                std::vector<Packet> got;
                c->link->Receive(0, got);
                for (auto& p : got) Read(*c, p);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(heard(), kInRoom - 1) << "round " << round << ": receivers heard it without another service";
    }
}

// The server pings a silent connection after a fifth of the time-out, within
// ENet's default and 2 s, each connection a little earlier by its own share:
// connections that came together ping apart.
TEST(KeepAlive, ShareOfTheTimeOutSpreadOverConnections) {
    struct Case {
        int timeoutMs;
        std::uint32_t base;
    };
    for (const Case& c : {Case{100, 500}, Case{2500, 500}, Case{5000, 1000}, Case{10000, 2000}, Case{600000, 2000}}) {
        std::set<std::uint32_t> seen;
        for (ConnectionId id = 1; id <= 400; ++id) {
            const std::uint32_t ms = EnetRoomServer::KeepAliveMs(c.timeoutMs, id);
            EXPECT_LE(ms, c.base) << c.timeoutMs << " ms, connection " << id;
            EXPECT_GE(ms, c.base - c.base / 4) << c.timeoutMs << " ms, connection " << id;
            seen.insert(ms);
        }
        EXPECT_GE(seen.size(), 60u) << c.timeoutMs << " ms: consecutive connections get spread intervals";
        EXPECT_GE(*seen.rbegin() - *seen.begin(), c.base / 5) << c.timeoutMs << " ms";
    }
}

// Every host's socket gets the receive buffer asked for, as far as the system
// allows (net.core.rmem_max), and never less than ENet's own 256 KiB; the
// server says when the system gives less.
TEST(ReceiveBuffers, EveryHostsSocketGetsTheBufferAskedForWithinTheSystemsLimit) {
    std::size_t systemMost = 0;
    std::ifstream("/proc/sys/net/core/rmem_max") >> systemMost;
    ASSERT_GT(systemMost, 0u);
    constexpr std::size_t kEnets = 256 * 1024;
    struct Case {
        std::size_t maxConnections, peersPerHost, asked;
    };
    const Case cases[] = {
        {100, 4000, 4 * 1024 * 1024},  // one host, the default
        {8000, 4000, 4 * 1024 * 1024}, // three hosts on one port
        {8000, 4000, 1024 * 1024},
        {8000, 4000, 64 * 1024},       // below ENet's: ENet's stays
        {8000, 4000, 1u << 30},        // above the system's limit
    };
    for (const Case& c : cases) {
        RoomServerOptions o;
        o.bind = {"127.0.0.1", 0};
        o.maxConnections = c.maxConnections;
        o.peersPerHost = c.peersPerHost;
        o.receiveBufferBytes = c.asked;
        o.summaryIntervalSeconds = 0;
        std::vector<std::string> lines;
        o.log = [&](LogLevel, const std::string& line) { lines.push_back(line); };
        EnetRoomServer server(o);
        ASSERT_TRUE(server.Start());
        const std::size_t expected = std::min(std::max(c.asked, kEnets), systemMost);
        const auto sizes = server.ReceiveBufferBytes();
        EXPECT_EQ(sizes.size(), EnetRoomServer::HostCount(c.maxConnections, c.peersPerHost));
        for (std::size_t h = 0; h < sizes.size(); ++h)
            EXPECT_EQ(sizes[h], expected) << c.asked << " bytes asked, host " << h;
        const bool told = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("net.core.rmem_max") != std::string::npos;
        });
        EXPECT_EQ(told, std::max(c.asked, kEnets) > systemMost) << c.asked << " bytes asked";
    }
}

// A newcomer that takes one of the top 16 slots of a host's window grows the
// window in the service that read its request, not at the next housekeeping
// round: the next newcomers find free slots at once.
TEST(PeerWindowGrowth, TheServiceThatReadsARequestForATopSlotGrowsTheWindow) {
    ASSERT_EQ(enet_initialize(), 0);
    RoomServerOptions o;
    o.bind = {"127.0.0.1", 0};
    o.maxConnections = 200;
    o.peersPerHost = 200;  // one host
    o.summaryIntervalSeconds = 0;
    o.log = [](LogLevel, const std::string&) {};
    auto server = std::make_unique<EnetRoomServer>(o);
    ASSERT_TRUE(server->Start());
    ASSERT_EQ(server->PeerWindows(), std::vector<std::size_t>{64});
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = server->bound().port;
    std::vector<ENetHost*> clients;
    for (int k = 0; k < 50; ++k) {
        ENetHost* c = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        ASSERT_NE(c, nullptr);
        clients.push_back(c);
        ASSERT_NE(enet_host_connect(c, &to, kChannelCount, 0), nullptr);
        // Serviced until the server holds it; ENet gives it slot k.
        bool connected = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(connected && server->Stats().connections == std::size_t(k + 1)) &&
               std::chrono::steady_clock::now() < until) {
            server->Service(0);
            ENetEvent e;
            while (enet_host_service(c, &e, 0) > 0)
                if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
        }
        ASSERT_TRUE(connected) << "client " << k;
        // Slot 48 is the first of the window's top 16.
        EXPECT_EQ(server->PeerWindows().front(), k < 48 ? 64u : 128u) << "after slot " << k << " was taken";
    }
    server.reset();
    for (ENetHost* c : clients) enet_host_destroy(c);
    enet_deinitialize();
}

}  // namespace
