// The server core under many rooms: the cost of one routed message with 1 to
// 1,000 rooms of 8 (it should not grow with the rooms), and a late joiner
// replaying a full room cache while another room's players measure their
// round trip through the same service loop.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/net/MessageCodec.h"
#include "platform/net/ServerCore.h"

using namespace engine;
using namespace engine::net;

namespace {

// Counts what the core sends; keeps nothing.
class CountingOutput : public IServerOutput {
public:
    void Send(ConnectionId, const Packet& packet, bool) override {
        ++sent;
        bytes += packet->size();
    }
    void Close(ConnectionId) override {}
    std::uint64_t sent = 0, bytes = 0;
};

ConnectionId Join(ServerCore& core, const std::string& room, int n) {
    ConnectionId id = core.Open();
    core.Receive(id, EncodeBytes(AuthenticateOp{"1", "eu", "p" + std::to_string(n), "u" + std::to_string(n), {}}));
    JoinRoomOp join;
    join.name = room;
    join.createIfMissing = true;
    join.options.maxPlayers = 8;
    core.Receive(id, EncodeBytes(join));
    return id;
}

// A server with `rooms` rooms of 8 players; senders[r][p] is player p of room r.
struct RoomsOfEight {
    explicit RoomsOfEight(int rooms) : core(out, ServerOptions{{}, [](std::string_view) {}}) {
        int n = 0;
        senders.resize(static_cast<std::size_t>(rooms));
        for (int r = 0; r < rooms; ++r)
            for (int p = 0; p < 8; ++p) senders[r].push_back(Join(core, "room" + std::to_string(r), n++));
        core.Advance(1);
    }
    CountingOutput out;
    ServerCore core;
    std::vector<std::vector<ConnectionId>> senders;
};

std::vector<std::uint8_t> RoutedEvent() {
    RaiseEventOp op;
    op.code = 1;
    op.payload = NetValue(NetArray{Vector3{1, 2, 3}, std::int32_t{7}});
    return EncodeBytes(op);
}

// The same work for every message at every room count: one event of 24
// bytes from a player to the 7 others of its room, the core advanced once
// per 64 messages (a service tick). `order` lists the senders of one round
// (flat, so that picking the next one costs the same at every room count).
template <class Order>
void RouteMessages(benchmark::State& state, Order order) {
    const int rooms = static_cast<int>(state.range(0));
    RoomsOfEight server(rooms);
    const std::vector<ConnectionId> round = order(server.senders);
    const auto bytes = RoutedEvent();
    double now = 1;
    std::size_t i = 0, next = 0;
    std::uint64_t before = server.out.sent;
    std::uint64_t buffersBefore = server.core.PacketBuffersMade();
    for (auto _ : state) {
        server.core.Receive(round[next], bytes);
        if (++next == round.size()) next = 0;
        if (++i % 64 == 0) server.core.Advance(now += 0.001);
    }
    const double messages = static_cast<double>(std::max<std::size_t>(1, i));
    state.counters["receivers_per_message"] = static_cast<double>(server.out.sent - before) / messages;
    state.counters["buffers_made_per_message"] =
        static_cast<double>(server.core.PacketBuffersMade() - buffersBefore) / messages;
    state.SetLabel(std::to_string(rooms) + " rooms of 8");
}

// Each message from another room, round robin (its first player): the worst
// case for memory, every message touches a room the previous ones did not.
void BM_CoreRoutedMessageByRooms(benchmark::State& state) {
    RouteMessages(state, [](const std::vector<std::vector<ConnectionId>>& rooms) {
        std::vector<ConnectionId> round;
        for (auto& room : rooms) round.push_back(room[0]);
        return round;
    });
}
// The messages of a tick grouped by room, as a service tick delivers a
// room's traffic: the 8 players of a room in turn, then the next room.
void BM_CoreRoutedMessageByRoomsGrouped(benchmark::State& state) {
    RouteMessages(state, [](const std::vector<std::vector<ConnectionId>>& rooms) {
        std::vector<ConnectionId> round;
        for (auto& room : rooms) round.insert(round.end(), room.begin(), room.end());
        return round;
    });
}
// Medians of several runs: a single run on a busy machine says little.
BENCHMARK(BM_CoreRoutedMessageByRooms)
    ->Arg(1)->Arg(10)->Arg(100)->Arg(1000)
    ->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CoreRoutedMessageByRoomsGrouped)
    ->Arg(1)->Arg(10)->Arg(100)->Arg(1000)
    ->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

// Room "full" holds a whole cache budget (2,000 events of 2 KB); a player
// joins it while the 8 players of room "timed" each send one event per tick.
// A tick is one pass of a service loop: the messages that arrived, then
// Advance (which paces the replay). An event waits at most one tick, so the
// tick's duration is its round trip through the server; p50 / p99 / max are
// over the ticks of the replay.
void BM_LateJoinerReplayWhileAnotherRoomPlays(benchmark::State& state) {
    for (auto _ : state) {
        CountingOutput out;
        ServerOptions options{{}, [](std::string_view) {}};
        options.cache.actorPercent = 100;  // one writer fills the room's whole budget
        ServerCore core(out, options);
        ConnectionId writer = Join(core, "full", 0);
        Join(core, "full", 1);
        const std::string filler(2000, 'x');
        std::size_t kept = 0;
        for (int k = 0; k < 4000 && kept < options.cache.roomEntries; ++k) {
            RaiseEventOp op;
            op.code = 2;
            op.payload = NetValue(NetArray{std::int32_t{k}, filler});
            op.caching = static_cast<std::uint8_t>(EventCaching::AddToRoomCacheGlobal);
            core.Receive(writer, EncodeBytes(op));
            kept = core.FindRoom("1", "full")->cache.size();
        }
        std::vector<ConnectionId> timed;
        for (int p = 0; p < 8; ++p) timed.push_back(Join(core, "timed", 10 + p));
        RaiseEventOp ping;
        ping.code = 3;
        ping.payload = NetValue(std::int32_t{1});
        const auto pingBytes = EncodeBytes(ping);

        double now = 2;
        core.Advance(now);
        const std::size_t cacheBytes = core.FindRoom("1", "full")->cacheUse.bytes;
        std::uint64_t sentBefore = out.bytes;
        Join(core, "full", 99);  // the late joiner
        std::vector<double> ticks;
        // Ticks of 1 ms of server time until the replay has gone out.
        while (out.bytes - sentBefore < cacheBytes && ticks.size() < 20000) {
            auto t0 = std::chrono::steady_clock::now();
            for (ConnectionId id : timed) core.Receive(id, pingBytes);
            core.Advance(now += 0.001);
            ticks.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(ticks.begin(), ticks.end());
        auto at = [&](double q) { return ticks.empty() ? 0 : ticks[static_cast<std::size_t>(q * (ticks.size() - 1))]; };
        state.counters["cache_entries"] = static_cast<double>(kept);
        state.counters["cache_bytes"] = static_cast<double>(cacheBytes);
        state.counters["replay_ticks"] = static_cast<double>(ticks.size());
        state.counters["rtt_p50_us"] = at(0.5);
        state.counters["rtt_p99_us"] = at(0.99);
        state.counters["rtt_max_us"] = at(1.0);
    }
}
BENCHMARK(BM_LateJoinerReplayWhileAnotherRoomPlays)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
