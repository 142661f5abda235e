// A room of 16 clients on a real vantor-roomd over loopback, each sending a
// player update 20 times per second to the whole room (itself included, which
// times the round trip through the server's routing). Reports the server
// process's CPU per routed message and the round-trip percentiles.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "RoomdProcess.h"
#include "platform/net/MessageCodec.h"
#include "platform/netenet/EnetClientTransport.h"

using namespace engine;
using namespace engine::net;

namespace {

constexpr int kClients = 16;
constexpr double kInterval = 1.0 / 20.0;
constexpr double kSeconds = 5.0;  // the server's CPU is read in clock ticks

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// User plus system CPU seconds of a process.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Two vectors, a rotation, bytes, shorts and a float, after the send time.
NetArray Update(double sentAt, int n) {
    float f = static_cast<float>(n);
    return NetArray{sentAt,          Vector3{f, 1, 2}, Quaternion{0, 0.38f, 0, 0.92f}, Vector3{0, 1.6f, 5},
                    std::uint8_t{3}, std::int16_t{1},  std::uint8_t{7},               0.25f};
}

struct Client {
    std::unique_ptr<EnetClientTransport> link;
    std::int32_t actor = 0;
    double nextSend = 0;
    int sent = 0;
};

void BM_RoomdLoopback16x20(benchmark::State& state) {
    nettest::RoomdProcess roomd({"--log-level", "warning", "--summary-interval", "0", "--rate", "1000"});
    if (roomd.endpoint().port == 0) {
        state.SkipWithError("vantor-roomd did not start");
        return;
    }
    EnetClientOptions options;
    options.server = roomd.endpoint();
    std::vector<Client> clients(kClients);
    for (int i = 0; i < kClients; ++i) {
        clients[i].link = std::make_unique<EnetClientTransport>(options);
        clients[i].link->Send(Encode(AuthenticateOp{"1", "eu", "p" + std::to_string(i), "u" + std::to_string(i), {}}),
                              true);
        JoinRoomOp join;
        join.name = "bench";
        join.createIfMissing = true;
        join.options.maxPlayers = kClients;
        clients[i].link->Send(Encode(join), true);
    }
    std::vector<Packet> in;
    auto joined = [&] {
        return std::all_of(clients.begin(), clients.end(), [](const Client& c) { return c.actor != 0; });
    };
    double deadline = Now() + 5;
    while (!joined() && Now() < deadline) {
        for (auto& c : clients) {
            c.link->Service(0);
            in.clear();
            c.link->Receive(0, in);
            for (auto& p : in) {
                JoinedRoomMsg m;
                std::string error;
                if (Decode(*p, m, error)) c.actor = m.localActor;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!joined()) {
        state.SkipWithError("the clients did not all join");
        return;
    }

    std::vector<double> rtts;
    std::uint64_t routed = 0, routedBytes = 0;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        double cpuStart = CpuSeconds(roomd.pid());
        double start = Now();
        for (int i = 0; i < kClients; ++i) clients[i].nextSend = start + kInterval * i / kClients;
        while (Now() - start < kSeconds) {
            double now = Now();
            for (auto& c : clients) {
                if (now >= c.nextSend) {
                    RaiseEventOp op;
                    op.code = 1;
                    op.payload = NetValue(Update(now, c.sent++));
                    op.receivers = static_cast<std::uint8_t>(ReceiverGroup::All);
                    c.link->Send(Encode(op), false);
                    c.nextSend += kInterval;
                }
                c.link->Service(0);
                in.clear();
                c.link->Receive(0, in);
                for (auto& p : in) {
                    EventMsg m;
                    std::string error;
                    if (!Decode(*p, m, error)) continue;
                    ++routed;
                    routedBytes += p->size();
                    const NetArray* a = m.payload.Get<NetArray>();
                    if (m.sender == c.actor && a && a->size() > 0)
                        if (const double* sentAt = (*a)[0].Get<double>()) rtts.push_back(Now() - *sentAt);
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        wall += Now() - start;
        cpu += CpuSeconds(roomd.pid()) - cpuStart;
    }
    std::sort(rtts.begin(), rtts.end());
    auto pct = [&](double q) {
        return rtts.empty() ? 0.0 : rtts[std::min(rtts.size() - 1, static_cast<std::size_t>(q * rtts.size()))];
    };
    state.counters["routed_msgs_per_s"] = routed / std::max(wall, 1e-9);
    state.counters["server_cpu_us_per_msg"] = routed ? cpu * 1e6 / routed : 0;
    state.counters["server_cpu_share"] = cpu / std::max(wall, 1e-9);
    state.counters["bytes_per_msg"] = routed ? double(routedBytes) / routed : 0;
    state.counters["rtt_p50_ms"] = pct(0.50) * 1000;
    state.counters["rtt_p99_ms"] = pct(0.99) * 1000;
    state.counters["rtt_samples"] = static_cast<double>(rtts.size());
    for (auto& c : clients) c.link->Close();
    roomd.Stop(SIGTERM);
}

}  // namespace

BENCHMARK(BM_RoomdLoopback16x20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
