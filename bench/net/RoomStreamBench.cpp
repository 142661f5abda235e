// One room of 16 clients on the in-process transport; each sends a 60-byte
// stream update 20 times per second to all others. Reports the messages the
// server routed per second of CPU (encode, route, deliver, decode included)
// and the bytes of one routed message.

#include <benchmark/benchmark.h>

#include "platform/net/InProcessServer.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/NetStream.h"

using namespace engine;
using namespace engine::net;

namespace {

constexpr int kClients = 16;
constexpr double kInterval = 1.0 / 20.0;

// The values of one player update: two vectors, a rotation, three bytes, two
// shorts and a float (60 bytes with their type tags).
NetArray PlayerUpdate(int n) {
    float f = static_cast<float>(n);
    return NetArray{Vector3{f, 1, 2},  Quaternion{0, 0.38f, 0, 0.92f}, Vector3{0, 1.6f, 5}, std::uint8_t{3},
                    std::int16_t{1}, std::uint8_t{7}, std::uint8_t{1}, 0.25f, std::int16_t{-4}};
}

std::size_t PayloadBytes(const NetArray& a) {
    WireWriter w;
    for (auto& v : a) WriteValue(w, v);
    return w.size();
}

// Reads every value of an update through a stream, as a receiving view does.
std::size_t ReadAll(const WireViewUpdate& u) {
    NetStream stream = NetStream::ForReading(u.values);
    std::size_t read = 0;
    while (stream.Remaining() > 0) read += stream.ReceiveNext().IsNull() ? 0 : 1;
    return read;
}

// One room of 16 clients; each client decodes what it receives and, when
// `read`, reads every value of every update through a NetStream.
void RoomStreams16(benchmark::State& state, bool read) {
    auto server = InProcessServer::Create();
    std::vector<std::unique_ptr<ClientTransport>> clients;
    std::vector<Packet> inbox;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(server->Connect());
        clients.back()->Send(Encode(AuthenticateOp{"1", "eu", "p" + std::to_string(i), "u" + std::to_string(i), {}}), true);
        JoinRoomOp join;
        join.name = "bench";
        join.createIfMissing = true;
        clients.back()->Send(Encode(join), true);
    }
    for (auto& c : clients) {
        c->Receive(0, inbox);
        inbox.clear();
    }
    double now = 0;
    std::uint64_t decoded = 0, tick = 0, values = 0;
    auto before = server->Counters();
    for (auto _ : state) {
        now += kInterval;
        ++tick;
        for (int i = 0; i < kClients; ++i) {
            SerializeOp op;
            op.updates.push_back(WireViewUpdate{(i + 1) * 1000 + 1, PlayerUpdate(static_cast<int>(tick))});
            clients[i]->Send(Encode(op), false);
        }
        for (auto& c : clients) {
            c->Receive(now, inbox);
            for (auto& p : inbox) {
                SerializedMsg m;
                std::string error;
                if (!Decode(*p, m, error)) continue;
                decoded += m.updates.size();
                if (read)
                    for (const auto& u : m.updates) values += ReadAll(u);
            }
            inbox.clear();
        }
    }
    auto after = server->Counters();
    double routed = static_cast<double>(after.messagesOut - before.messagesOut);
    state.counters["routed_per_cpu_s"] = benchmark::Counter(routed, benchmark::Counter::kIsRate);
    state.counters["bytes_per_message"] =
        routed > 0 ? static_cast<double>(after.bytesOut - before.bytesOut) / routed : 0;
    state.counters["stream_payload_bytes"] = static_cast<double>(PayloadBytes(PlayerUpdate(1)));
    state.counters["decoded_updates"] = static_cast<double>(decoded);
    if (read) state.counters["values_read"] = static_cast<double>(values);
    state.SetLabel(read ? "16 clients x 20 updates/s, each to 15 others, every value read"
                        : "16 clients x 20 updates/s, each to 15 others");
}
void BM_RoomStreams16(benchmark::State& state) { RoomStreams16(state, false); }
void BM_RoomStreams16ReadEveryValue(benchmark::State& state) { RoomStreams16(state, true); }
BENCHMARK(BM_RoomStreams16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomStreams16ReadEveryValue)->Unit(benchmark::kMicrosecond);

}  // namespace
