// The standalone server over real sockets: clients in rooms of 8 spread over
// several network hosts on one UDP port, each sending one event a tick to its
// room. Measured: the server's time per routed message (its service calls
// only; the clients run in the same thread, outside the timing).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/net/MessageCodec.h"
#include "platform/netenet/EnetClientTransport.h"
#include "platform/netenet/EnetRoomServer.h"

using namespace engine::net;

namespace {

void BM_RoomdRoutedMessageAcrossHosts(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const int perHost = static_cast<int>(state.range(1));
    RoomServerOptions o;
    // Port 0 lets the system pick a free port; the clients read the real one from server.bound()
    // after Start.
    o.bind = {"127.0.0.1", 0};
    o.maxConnections = static_cast<std::size_t>(clients);
    o.peersPerHost = static_cast<std::size_t>(perHost);
    o.summaryIntervalSeconds = 0;
    o.messagesPerSecond = 1e6;
    o.messageBurst = 1e6;
    o.log = [](LogLevel, const std::string&) {};
    EnetRoomServer server(o);
    if (!server.Start()) {
        state.SkipWithError("the server did not start");
        return;
    }
    std::vector<std::unique_ptr<EnetClientTransport>> links;
    for (int i = 0; i < clients; ++i) {
        EnetClientOptions c;
        c.server = {"127.0.0.1", server.bound().port};
        c.log = [](const std::string&) {};
        links.push_back(std::make_unique<EnetClientTransport>(c));
    }
    std::vector<Packet> inbox;
    // Server and clients share this thread, so waiting for a condition means driving both sides in
    // turn. What the clients receive is thrown away. After 30 seconds the wait ends, and the last
    // done() call tells the caller whether the condition was met.
    auto pump = [&](auto done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < until) {
            server.Service(0);
            for (auto& l : links) {
                inbox.clear();
                l->Receive(0, inbox);
            }
        }
        return done();
    };
    if (!pump([&] { return server.Stats().connections == static_cast<std::size_t>(clients); })) {
        state.SkipWithError("not every client connected");
        return;
    }
    for (int i = 0; i < clients; ++i) {
        links[i]->Send(Encode(AuthenticateOp{"1", "eu", "p" + std::to_string(i), "u" + std::to_string(i), {}}), true);
        JoinRoomOp join;
        // Integer division fills the rooms in order: clients 0 to 7 share room0, clients 8 to 15
        // share room1. Whichever client comes first creates the room.
        join.name = "room" + std::to_string(i / 8);
        join.createIfMissing = true;
        join.options.maxPlayers = 8;
        links[i]->Send(Encode(join), true);
    }
    if (!pump([&] { return server.Stats().lobby.playersInRooms == static_cast<std::uint32_t>(clients); })) {
        state.SkipWithError("not every client joined");
        return;
    }
    RaiseEventOp op;
    op.code = 1;
    op.payload = NetValue(NetArray{engine::Vector3{1, 2, 3}, std::int32_t{7}});
    // Encoded once and shared by all sends, so the loop repeats no encoding work.
    const Packet event = Encode(op);
    std::uint64_t routed = 0;
    double serverSeconds = 0;
    for (auto _ : state) {
        // One tick: every client sends, the server serves until all arrived.
        for (auto& l : links) {
            l->Send(event, true);
            l->Service(0);
        }
        // Taken after the clients have sent but before the server is serviced again, so this
        // tick's messages are still to be counted. With 64 clients and 1,000 messages so far, the
        // tick ends at 1,064. The 5 second limit keeps a missing message from hanging the run.
        const std::uint64_t target = server.Stats().counters.messagesIn + static_cast<std::uint64_t>(clients);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server.Stats().counters.messagesIn < target && std::chrono::steady_clock::now() < until) {
            // Only the Service call lies between the two clock readings; the Stats calls of the
            // loop condition are left out. Passes that find little to do still add their time.
            auto t0 = std::chrono::steady_clock::now();
            server.Service(0);
            serverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        // Counts messages sent to the server, not the copies it passes on to the other players of
        // a room.
        routed += static_cast<std::uint64_t>(clients);
        for (auto& l : links) {
            inbox.clear();
            l->Receive(0, inbox);
        }
    }
    const RoomServerStats s = server.Stats();
    int used = 0;
    // Adds 1 for each host that holds at least one connection.
    for (std::size_t n : s.hostConnections) used += n > 0;
    state.counters["server_ns_per_routed_message"] = serverSeconds * 1e9 / static_cast<double>(std::max<std::uint64_t>(1, routed));
    state.counters["hosts"] = static_cast<double>(s.hostConnections.size());
    state.counters["hosts_used"] = used;
    state.SetLabel(std::to_string(clients) + " clients, hosts of " + std::to_string(perHost));
    for (auto& l : links) l->Sever();
}
// The arguments are clients and peers per host. The two runs with 256 clients differ only in the
// second: at 32 peers per host they need at least 8 hosts, while 4,000 leaves room for all on one.
BENCHMARK(BM_RoomdRoutedMessageAcrossHosts)
    ->Args({64, 4000})
    ->Args({256, 4000})
    ->Args({256, 32})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
