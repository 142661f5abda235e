// A room of 16 clients over loopback, each sending a player update 20 times
// per second to the whole room (itself included, which times the round trip).
// Runs one after the other, from one bench process:
//   - a raw ENet relay (one host, no room logic: each datagram to every peer),
//     the floor any server over ENet stands on, in a process of its own as
//     the server is (and the same relay on a thread of the bench);
//   - a real vantor-roomd with its defaults (8,000 connections);
//   - the same server holding 7,984 idle connections besides the 16 (8,000 in
//     all, its limit).
//   - BM_SideBySide16x20: the relay, the server (and the baseline's, see
//     below) at the same time, each with its own 16 clients served from one
//     thread. The load on a shared machine swings between runs a few seconds
//     apart (a round's p50 by 1.5x, its p99 by 2.5x, both servers alike), so
//     ratios of runs one after the other say more of the machine than of the
//     server; side by side they see the same machine. Its side_* ratios are
//     the ones to trust.
// Each reports the relay's or server's CPU per routed message and the round
// trip's percentiles; BM_Ratios gives the server against the relay and the
// idle-loaded server against the plain one, from this one run, with the
// machine's load average. The idle connections are served by a thread of
// this process: its share of a core is reported beside the figures.
//
// With VANTOR_BASELINE_ROOMD naming another build of vantor-roomd, each
// server run is made with both, one after the other (this build first), and
// BM_Ratios gives this build's figures against the baseline's too. With
// VANTOR_BENCH_ROUNDS=N the whole set runs N times in turn and BM_Ratios
// takes the median of each figure over the rounds (a p99 of one round on a
// loaded machine varies by 2x and more), every second round in the reverse
// order, with the smallest and largest ratio of a single round beside it.
//
// Besides the round trip of each sender's own copy (3,200 a run) every copy
// is timed from its send to its arrival at each receiver (all_*: 51,200 a
// run, every place in the server's order of sends alike): the clients share
// one clock. The server's CPU is read through its process CPU clock.

#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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
// Long enough for the CPU read in clock ticks and for a p99 of 3,200 round trips.
constexpr double kSeconds = 10.0;
constexpr int kIdle = 8000 - kClients;
constexpr int kIdlePerHost = 50;  // idle peers per client socket (the kernel spreads sockets over the server's hosts)

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// User plus system CPU seconds of a process (all its threads), to the
// nanosecond through its CPU clock; /proc's clock ticks (10 ms) when that
// clock cannot be read. Ticks alone put an error of several per cent on the
// ~0.3 s a run takes.
double CpuSeconds(pid_t pid) {
    clockid_t clock{};
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &t) == 0)
        return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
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

// The relay runs as a thread of this process, where process-wide CPU time would include the
// clients' work.
double ThreadCpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double LoadAverage() {
    // Stays 0 if the file cannot be read; otherwise it takes the first field, the one-minute
    // average.
    double one = 0;
    std::ifstream("/proc/loadavg") >> one;
    return one;
}

// The send time and the sender's index, then two vectors, a rotation, bytes, shorts and a float.
NetArray Update(double sentAt, int client, int n) {
    float f = static_cast<float>(n);
    // Measure reads the first two elements by position, so the send time and the client index must
    // stay in front.
    return NetArray{sentAt,          std::int32_t{client}, Vector3{f, 1, 2}, Quaternion{0, 0.38f, 0, 0.92f},
                    Vector3{0, 1.6f, 5}, std::uint8_t{3},  std::int16_t{1},  std::uint8_t{7}, 0.25f};
}

struct Figures {
    double cpuPerMessageUs = 0, p50Ms = 0, p99Ms = 0, messagesPerSecond = 0, load = 0;
    // From the send to every copy's arrival, at each of the 16 receivers (the
    // sender's own copy among them): 16 times the samples of the round trip,
    // every place in the server's order of sends alike.
    double allP50Ms = 0, allP99Ms = 0;
    bool valid = false;
};
// One entry a round.
std::vector<Figures> sideRelayRuns, sideRoomdRuns, sideBaseRuns;  // BM_SideBySide16x20's
std::vector<Figures> relayRuns, threadRelayRuns, roomdRuns, idleRuns, baseRoomdRuns, baseIdleRuns;

// The median of one figure over the rounds that measured.
struct Medians {
    double cpuPerMessageUs = 0, p50Ms = 0, p99Ms = 0, allP50Ms = 0, allP99Ms = 0;
    bool valid = false;
};
Medians MedianOf(const std::vector<Figures>& runs) {
    Medians m;
    std::vector<double> cpu, p50, p99, allP50, allP99;
    for (const Figures& f : runs)
        if (f.valid) {
            cpu.push_back(f.cpuPerMessageUs);
            p50.push_back(f.p50Ms);
            p99.push_back(f.p99Ms);
            allP50.push_back(f.allP50Ms);
            allP99.push_back(f.allP99Ms);
        }
    if (cpu.empty()) return m;
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    m.cpuPerMessageUs = median(cpu);
    m.p50Ms = median(p50);
    m.p99Ms = median(p99);
    m.allP50Ms = median(allP50);
    m.allP99Ms = median(allP99);
    m.valid = true;
    return m;
}

std::string BaselineRoomd() {
    const char* path = std::getenv("VANTOR_BASELINE_ROOMD");
    return path ? path : "";
}

struct Client {
    std::unique_ptr<EnetClientTransport> link;
    // In seconds on the clock of Now().
    double nextSend = 0;
    int sent = 0;
};

// One relaying side under measure: its 16 clients and its CPU clock.
struct Target {
    std::vector<Client>* clients = nullptr;
    std::function<double()> cpu;
    bool viaRoom = false;
};

// The traffic of every target's 16 clients for kSeconds, all at once from
// this one thread: side by side, the targets see the same machine (its load
// comes and goes over seconds) and the same scheduling of the clients. Their
// sends are staggered (a target's client i a fraction of a slot after the
// previous target's), and each pass over the clients starts with another
// target, so none is looked at first.
// `turn` moves each target's place in the stagger along by one (a round's number).
std::vector<Figures> MeasureTogether(std::vector<Target>& targets, std::size_t turn = 0) {
    prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
    struct Tally {
        std::vector<double> rtts, all;
        std::uint64_t routed = 0;
        double cpuStart = 0;
    };
    const std::size_t n = targets.size();
    std::vector<Tally> tallies(n);
    std::vector<Packet> in;
    double load = LoadAverage();
    for (std::size_t t = 0; t < n; ++t) tallies[t].cpuStart = targets[t].cpu();
    double start = Now();
    for (std::size_t t = 0; t < n; ++t)
        for (int i = 0; i < kClients; ++i)
            (*targets[t].clients)[i].nextSend =
                start + kInterval * (i + static_cast<double>((t + turn) % n) / static_cast<double>(n)) / kClients;
    for (std::size_t pass = 0; Now() - start < kSeconds; ++pass) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t t = (pass + k) % n;
            std::vector<Client>& clients = *targets[t].clients;
            Tally& tally = tallies[t];
            double now = Now();
            for (int i = 0; i < kClients; ++i) {
                Client& c = clients[i];
                if (now >= c.nextSend) {
                    RaiseEventOp op;
                    op.code = 1;
                    op.payload = NetValue(Update(now, i, c.sent++));
                    op.receivers = static_cast<std::uint8_t>(ReceiverGroup::All);
                    c.link->Send(Encode(op), false);
                    c.nextSend += kInterval;
                }
                c.link->Service(0);
                in.clear();
                c.link->Receive(0, in);
                for (auto& p : in) {
                    std::string error;
                    NetValue payload;
                    if (targets[t].viaRoom) {
                        EventMsg m;
                        if (!Decode(*p, m, error)) continue;
                        payload = std::move(m.payload);
                    } else {
                        RaiseEventOp m;
                        if (!Decode(*p, m, error)) continue;
                        payload = std::move(m.payload);
                    }
                    ++tally.routed;
                    const NetArray* a = payload.Get<NetArray>();
                    if (!a || a->size() < 2) continue;
                    const double* sentAt = (*a)[0].Get<double>();
                    const std::int32_t* from = (*a)[1].Get<std::int32_t>();
                    if (!sentAt || !from) continue;
                    const double took = Now() - *sentAt;
                    tally.all.push_back(took);
                    if (*from == i) tally.rtts.push_back(took);
                }
            }
        }
        // The clients look for their messages every ~0.1 ms: a round trip is
        // seen that late at most (the timer's slack is cut to 1 us below, else
        // a sleep takes 50 us more and the percentiles come in steps of 0.16 ms).
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    double wall = Now() - start;
    load = (load + LoadAverage()) / 2;
    auto pctOf = [](const std::vector<double>& v, double q) {
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
    };
    std::vector<Figures> figures(n);
    for (std::size_t t = 0; t < n; ++t) {
        Tally& tally = tallies[t];
        const double used = targets[t].cpu() - tally.cpuStart;
        std::sort(tally.rtts.begin(), tally.rtts.end());
        std::sort(tally.all.begin(), tally.all.end());
        Figures& f = figures[t];
        f.cpuPerMessageUs = tally.routed ? used * 1e6 / static_cast<double>(tally.routed) : 0;
        f.p50Ms = pctOf(tally.rtts, 0.50) * 1000;
        f.p99Ms = pctOf(tally.rtts, 0.99) * 1000;
        f.allP50Ms = pctOf(tally.all, 0.50) * 1000;
        f.allP99Ms = pctOf(tally.all, 0.99) * 1000;
        f.messagesPerSecond = static_cast<double>(tally.routed) / std::max(wall, 1e-9);
        f.load = load;
        f.valid = tally.routed > 0 && !tally.rtts.empty();
    }
    return figures;
}

// The 16 clients' traffic for kSeconds; cpu() reads the relaying side's CPU seconds.
Figures Measure(std::vector<Client>& clients, std::function<double()> cpu, bool viaRoom) {
    std::vector<Target> one{Target{&clients, std::move(cpu), viaRoom}};
    return MeasureTogether(one).front();
}

void Report(benchmark::State& state, const Figures& f) {
    state.counters["cpu_us_per_msg"] = f.cpuPerMessageUs;
    state.counters["rtt_p50_ms"] = f.p50Ms;
    state.counters["rtt_p99_ms"] = f.p99Ms;
    state.counters["all_p50_ms"] = f.allP50Ms;
    state.counters["all_p99_ms"] = f.allP99Ms;
    state.counters["routed_msgs_per_s"] = f.messagesPerSecond;
    state.counters["load_avg"] = f.load;
}

// Links the 16 clients; viaRoom: authenticated and in one room of the server.
bool ConnectClients(std::vector<Client>& clients, const Endpoint& server, bool viaRoom) {
    EnetClientOptions options;
    options.server = server;
    options.connectTimeoutMs = 20000;
    options.log = [](const std::string&) {};
    clients.resize(kClients);
    std::vector<bool> ready(kClients, false);
    for (int i = 0; i < kClients; ++i) {
        clients[i].link = std::make_unique<EnetClientTransport>(options);
        // The relay knows no users or rooms, so its clients send nothing during setup.
        if (!viaRoom) continue;
        clients[i].link->Send(Encode(AuthenticateOp{"1", "eu", "p" + std::to_string(i), "u" + std::to_string(i), {}}),
                              true);
        JoinRoomOp join;
        join.name = "bench";
        join.createIfMissing = true;
        join.options.maxPlayers = kClients;
        clients[i].link->Send(Encode(join), true);
    }
    std::vector<Packet> in;
    double deadline = Now() + 30;
    while (Now() < deadline) {
        for (int i = 0; i < kClients; ++i) {
            clients[i].link->Service(0);
            in.clear();
            clients[i].link->Receive(0, in);
            // For the relay, an established link is all there is to wait for. It is read anew on
            // each pass, so a link that drops counts as not ready again.
            if (!viaRoom) ready[i] = clients[i].link->established();
            for (auto& p : in) {
                JoinedRoomMsg m;
                std::string error;
                // In a room run, only a message that decodes as the join confirmation makes the
                // client ready; other replies are ignored, and the mark then stays set.
                if (Decode(*p, m, error)) ready[i] = true;
            }
        }
        if (std::all_of(ready.begin(), ready.end(), [](bool r) { return r; })) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// The raw relay: one ENet host sized for the room, every datagram to every
// peer. It runs as a process of its own, as the server does (a thread of
// this process shares its address space with the clients: each wake of the
// relay then skips the switch to another process's memory, which the server
// always pays); `inThread` keeps the relay on a thread here, for comparison.
class RawRelay {
public:
    explicit RawRelay(bool inThread) {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        host_ = enet_host_create(&address, kClients + 8, kChannelCount, 0, 0);
        if (!host_) return;
        ENetAddress bound{};
        enet_socket_get_address(host_->socket, &bound);
        if (inThread) {
            thread_ = std::thread([this] { Run(); });
            pthread_getcpuclockid(thread_.native_handle(), &clock_);
        } else {
            child_ = fork();
            if (child_ == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL, 0UL, 0UL, 0UL);
                signal(SIGTERM, [](int) { stopChild = 1; });
                Run();
                _exit(0);
            }
            // This copy of the host only closes its copy of the socket.
            enet_host_destroy(host_);
            host_ = nullptr;
            if (child_ < 0 || clock_getcpuclockid(child_, &clock_) != 0) return;
        }
        port_ = bound.port;
    }
    ~RawRelay() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (child_ > 0) {
            kill(child_, SIGTERM);
            waitpid(child_, nullptr, 0);
        }
        if (host_) enet_host_destroy(host_);
        enet_deinitialize();
    }
    std::uint16_t port() const { return port_; }
    double CpuSeconds() const { return ThreadCpuSeconds(clock_); }

private:
    static inline volatile sig_atomic_t stopChild = 0;
    void Run() {
        std::vector<ENetPeer*> peers;
        while (!stop_ && !stopChild) {
            ENetEvent e;
            for (int r = enet_host_service(host_, &e, 5); r > 0; r = enet_host_check_events(host_, &e)) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) peers.push_back(e.peer);
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) std::erase(peers, e.peer);
                if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
                ENetPacket* out = enet_packet_create(e.packet->data, e.packet->dataLength, e.packet->flags);
                for (ENetPeer* p : peers) enet_peer_send(p, e.channelID, out);
                if (out->referenceCount == 0) enet_packet_destroy(out);
                enet_packet_destroy(e.packet);
            }
            enet_host_flush(host_);
        }
    }
    ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    clockid_t clock_{};
    std::thread thread_;
    pid_t child_ = -1;
    std::atomic<bool> stop_{false};
};

// Idle connections on their own thread: connected and kept alive, silent otherwise.
class IdleCrowd {
public:
    double CpuSeconds() const { return ThreadCpuSeconds(clock_); }
    IdleCrowd(const Endpoint& server, int count) {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, server.host.c_str());
        address.port = server.port;
        for (int made = 0; made < count; made += kIdlePerHost) {
            const int n = std::min(kIdlePerHost, count - made);
            ENetHost* host = enet_host_create(nullptr, static_cast<std::size_t>(n), kChannelCount, 0, 0);
            if (!host) break;
            hosts_.push_back(host);
            for (int k = 0; k < n; ++k) enet_host_connect(host, &address, kChannelCount, 0);
        }
        thread_ = std::thread([this] { Run(); });
        pthread_getcpuclockid(thread_.native_handle(), &clock_);
    }
    ~IdleCrowd() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (ENetHost* h : hosts_) enet_host_destroy(h);
        enet_deinitialize();
    }
    int connected() const { return connected_.load(); }

private:
    void Run() {
        while (!stop_) {
            for (ENetHost* h : hosts_) {
                ENetEvent e;
                for (int r = enet_host_service(h, &e, 0); r > 0; r = enet_host_check_events(h, &e)) {
                    if (e.type == ENET_EVENT_TYPE_CONNECT) ++connected_;
                    if (e.type == ENET_EVENT_TYPE_DISCONNECT) --connected_;
                    if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::vector<ENetHost*> hosts_;
    std::thread thread_;
    clockid_t clock_{};
    std::atomic<bool> stop_{false};
    std::atomic<int> connected_{0};
};

void RunRelay(benchmark::State& state, std::vector<Figures>& runs, bool inThread) {
    Figures& figures = runs.emplace_back();  // one a round, measured or not
    RawRelay relay(inThread);
    if (relay.port() == 0) return state.SkipWithError("the relay did not start");
    std::vector<Client> clients;
    if (!ConnectClients(clients, Endpoint{"127.0.0.1", relay.port()}, false))
        return state.SkipWithError("the clients did not connect");
    for (auto _ : state) figures = Measure(clients, [&] { return relay.CpuSeconds(); }, false);
    Report(state, figures);
    for (auto& c : clients) c.link->Sever();
}

void BM_RawRelay16x20(benchmark::State& state) { RunRelay(state, relayRuns, false); }
void BM_RawRelayInThread16x20(benchmark::State& state) { RunRelay(state, threadRelayRuns, true); }

std::vector<std::string> RoomdArgs() {
    return {"--log-level", "warning", "--summary-interval", "0", "--idle-timeout", "3600"};
}

void RunRoomd(benchmark::State& state, std::vector<Figures>& runs, int idle, const std::string& program = {}) {
    Figures& figures = runs.emplace_back();
    nettest::RoomdProcess roomd(RoomdArgs(), program);
    if (roomd.endpoint().port == 0) return state.SkipWithError("vantor-roomd did not start");
    std::unique_ptr<IdleCrowd> crowd;
    if (idle > 0) {
        crowd = std::make_unique<IdleCrowd>(roomd.endpoint(), idle);
        double deadline = Now() + 120;
        while (crowd->connected() < idle && Now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        state.counters["idle_connected"] = crowd->connected();
        if (crowd->connected() < idle) return state.SkipWithError("the idle connections did not all connect");
    }
    std::vector<Client> clients;
    if (!ConnectClients(clients, roomd.endpoint(), true)) return state.SkipWithError("the clients did not all join");
    const double crowdStart = crowd ? crowd->CpuSeconds() : 0, wallStart = Now();
    for (auto _ : state) figures = Measure(clients, [&] { return CpuSeconds(roomd.pid()); }, true);
    Report(state, figures);
    if (crowd) state.counters["idle_crowd_cores"] = (crowd->CpuSeconds() - crowdStart) / (Now() - wallStart);
    for (auto& c : clients) c.link->Close();
    crowd.reset();
    roomd.Stop(SIGTERM);
}

void BM_Roomd16x20(benchmark::State& state) { RunRoomd(state, roomdRuns, 0); }
void BM_Roomd16x20With7984Idle(benchmark::State& state) { RunRoomd(state, idleRuns, kIdle); }
void BM_Roomd16x20Baseline(benchmark::State& state) { RunRoomd(state, baseRoomdRuns, 0, BaselineRoomd()); }
void BM_Roomd16x20With7984IdleBaseline(benchmark::State& state) {
    RunRoomd(state, baseIdleRuns, kIdle, BaselineRoomd());
}

// The relay (a process), this build's server and the baseline's when one is
// named, each with its own 16 clients, all measured at once (see
// MeasureTogether): their ratios do not follow the load's swings between
// runs, which the runs one after the other do.
void BM_SideBySide16x20(benchmark::State& state) {
    Figures& relayFigures = sideRelayRuns.emplace_back();
    Figures& roomdFigures = sideRoomdRuns.emplace_back();
    const std::string baseline = BaselineRoomd();
    Figures* baseFigures = baseline.empty() ? nullptr : &sideBaseRuns.emplace_back();
    RawRelay relay(false);
    if (relay.port() == 0) return state.SkipWithError("the relay did not start");
    nettest::RoomdProcess roomd(RoomdArgs());
    if (roomd.endpoint().port == 0) return state.SkipWithError("vantor-roomd did not start");
    std::unique_ptr<nettest::RoomdProcess> base;
    if (baseFigures) {
        base = std::make_unique<nettest::RoomdProcess>(RoomdArgs(), baseline);
        if (base->endpoint().port == 0) return state.SkipWithError("the baseline vantor-roomd did not start");
    }
    std::vector<Client> relayClients, roomdClients, baseClients;
    if (!ConnectClients(relayClients, Endpoint{"127.0.0.1", relay.port()}, false) ||
        !ConnectClients(roomdClients, roomd.endpoint(), true) ||
        (base && !ConnectClients(baseClients, base->endpoint(), true)))
        return state.SkipWithError("the clients did not all connect");
    std::vector<Target> targets{Target{&relayClients, [&] { return relay.CpuSeconds(); }, false},
                                Target{&roomdClients, [&] { return CpuSeconds(roomd.pid()); }, true}};
    if (base) targets.push_back(Target{&baseClients, [&] { return CpuSeconds(base->pid()); }, true});
    std::vector<Figures> figures;
    for (auto _ : state) figures = MeasureTogether(targets, sideRelayRuns.size());
    relayFigures = figures[0];
    roomdFigures = figures[1];
    if (baseFigures) *baseFigures = figures[2];
    Report(state, roomdFigures);
    auto ratios = [&](const std::string& name, const Figures& f) {
        if (!f.valid || !relayFigures.valid) return;
        state.counters[name + "_cpu_x_relay"] = f.cpuPerMessageUs / relayFigures.cpuPerMessageUs;
        state.counters[name + "_all_p50_x_relay"] = f.allP50Ms / relayFigures.allP50Ms;
        state.counters[name + "_all_p99_x_relay"] = f.allP99Ms / relayFigures.allP99Ms;
    };
    ratios("roomd", roomdFigures);
    if (baseFigures) ratios("base", *baseFigures);
    for (auto& c : relayClients) c.link->Sever();
    for (auto& c : roomdClients) c.link->Close();
    for (auto& c : baseClients) c.link->Close();
    roomd.Stop(SIGTERM);
    if (base) base->Stop(SIGTERM);
}

// The median over the rounds of one figure's ratio within each round (runs
// measured at once), with the smallest and largest.
template <class Field>
void PairedRatios(benchmark::State& state, const std::string& name, const std::vector<Figures>& runs,
                  const std::vector<Figures>& against, Field field) {
    std::vector<double> ratios;
    for (std::size_t r = 0; r < runs.size() && r < against.size(); ++r)
        if (runs[r].valid && against[r].valid && field(against[r]) > 0)
            ratios.push_back(field(runs[r]) / field(against[r]));
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    const std::size_t m = ratios.size();
    state.counters[name] = m % 2 ? ratios[m / 2] : (ratios[m / 2 - 1] + ratios[m / 2]) / 2;
    if (m > 1) {
        state.counters[name + "_min"] = ratios.front();
        state.counters[name + "_max"] = ratios.back();
    }
}

// Per round, one figure of `runs` against the same round's relay: the
// smallest and largest such ratio (how far one round can be trusted).
template <class Field>
void RoundSpread(benchmark::State& state, const std::string& name, const std::vector<Figures>& runs, Field field) {
    double lo = 0, hi = 0;
    bool any = false;
    for (std::size_t r = 0; r < runs.size() && r < relayRuns.size(); ++r) {
        if (!runs[r].valid || !relayRuns[r].valid || field(relayRuns[r]) <= 0) continue;
        const double ratio = field(runs[r]) / field(relayRuns[r]);
        lo = any ? std::min(lo, ratio) : ratio;
        hi = any ? std::max(hi, ratio) : ratio;
        any = true;
    }
    if (!any) return;
    state.counters[name + "_min"] = lo;
    state.counters[name + "_max"] = hi;
}

// The goals' ratios from the runs above (this process, one after the other;
// medians over the rounds).
void BM_Ratios(benchmark::State& state) {
    for (auto _ : state) {
    }
    // Side by side (the figures to trust): this build and the baseline against the relay, and against each other.
    auto cpu = [](const Figures& f) { return f.cpuPerMessageUs; };
    auto p50 = [](const Figures& f) { return f.allP50Ms; };
    auto p99 = [](const Figures& f) { return f.allP99Ms; };
    auto rtt50 = [](const Figures& f) { return f.p50Ms; };
    auto rtt99 = [](const Figures& f) { return f.p99Ms; };
    PairedRatios(state, "side_roomd_cpu_x_relay", sideRoomdRuns, sideRelayRuns, cpu);
    PairedRatios(state, "side_roomd_all_p50_x_relay", sideRoomdRuns, sideRelayRuns, p50);
    PairedRatios(state, "side_roomd_all_p99_x_relay", sideRoomdRuns, sideRelayRuns, p99);
    PairedRatios(state, "side_roomd_p50_x_relay", sideRoomdRuns, sideRelayRuns, rtt50);
    PairedRatios(state, "side_roomd_p99_x_relay", sideRoomdRuns, sideRelayRuns, rtt99);
    PairedRatios(state, "side_base_cpu_x_relay", sideBaseRuns, sideRelayRuns, cpu);
    PairedRatios(state, "side_base_all_p50_x_relay", sideBaseRuns, sideRelayRuns, p50);
    PairedRatios(state, "side_base_all_p99_x_relay", sideBaseRuns, sideRelayRuns, p99);
    PairedRatios(state, "side_roomd_cpu_x_base", sideRoomdRuns, sideBaseRuns, cpu);
    PairedRatios(state, "side_roomd_all_p50_x_base", sideRoomdRuns, sideBaseRuns, p50);
    PairedRatios(state, "side_roomd_all_p99_x_base", sideRoomdRuns, sideBaseRuns, p99);
    const Medians relay = MedianOf(relayRuns), roomd = MedianOf(roomdRuns), idle = MedianOf(idleRuns),
                  baseRoomd = MedianOf(baseRoomdRuns), baseIdle = MedianOf(baseIdleRuns);
    if (!relay.valid || !roomd.valid) {
        if (sideRoomdRuns.empty()) return state.SkipWithError("a run above did not measure");
        state.counters["load_avg"] = LoadAverage();
        return;
    }
    state.counters["rounds"] = static_cast<double>(relayRuns.size());
    state.counters["roomd_cpu_x_relay"] = roomd.cpuPerMessageUs / relay.cpuPerMessageUs;
    state.counters["roomd_p50_x_relay"] = roomd.p50Ms / relay.p50Ms;
    state.counters["roomd_p99_x_relay"] = roomd.p99Ms / relay.p99Ms;
    state.counters["roomd_all_p50_x_relay"] = roomd.allP50Ms / relay.allP50Ms;
    if (const Medians inThread = MedianOf(threadRelayRuns); inThread.valid) {
        state.counters["thread_relay_cpu_x_relay"] = inThread.cpuPerMessageUs / relay.cpuPerMessageUs;
        state.counters["thread_relay_all_p50_x_relay"] = inThread.allP50Ms / relay.allP50Ms;
        state.counters["thread_relay_all_p99_x_relay"] = inThread.allP99Ms / relay.allP99Ms;
    }
    state.counters["roomd_all_p99_x_relay"] = roomd.allP99Ms / relay.allP99Ms;
    if (relayRuns.size() > 1) {
        RoundSpread(state, "roomd_cpu_x_relay", roomdRuns, [](const Figures& f) { return f.cpuPerMessageUs; });
        RoundSpread(state, "roomd_all_p50_x_relay", roomdRuns, [](const Figures& f) { return f.allP50Ms; });
        RoundSpread(state, "roomd_all_p99_x_relay", roomdRuns, [](const Figures& f) { return f.allP99Ms; });
    }
    if (idle.valid) state.counters["idle_p99_x_plain"] = idle.p99Ms / roomd.p99Ms;
    if (baseRoomd.valid) {
        state.counters["base_cpu_x_relay"] = baseRoomd.cpuPerMessageUs / relay.cpuPerMessageUs;
        state.counters["base_p50_x_relay"] = baseRoomd.p50Ms / relay.p50Ms;
        state.counters["base_p99_x_relay"] = baseRoomd.p99Ms / relay.p99Ms;
        state.counters["base_all_p50_x_relay"] = baseRoomd.allP50Ms / relay.allP50Ms;
        state.counters["base_all_p99_x_relay"] = baseRoomd.allP99Ms / relay.allP99Ms;
        if (baseIdle.valid) {
            state.counters["base_idle_p99_x_plain"] = baseIdle.p99Ms / baseRoomd.p99Ms;
            if (idle.valid) {
                state.counters["idle_cpu_x_base"] = idle.cpuPerMessageUs / baseIdle.cpuPerMessageUs;
                state.counters["idle_p99_x_base"] = idle.p99Ms / baseIdle.p99Ms;
            }
        }
    }
    state.counters["load_avg"] = LoadAverage();
}

// The relay, then the server runs, with the baseline's beside this build's
// when one is named; every second round in the reverse order, so that a load
// rising or falling over a round favours none of them.
int RegisterServerRuns() {
    const bool baseline = !BaselineRoomd().empty();
    const char* roundsText = std::getenv("VANTOR_BENCH_ROUNDS");
    const int rounds = std::clamp(roundsText ? std::atoi(roundsText) : 1, 1, 20);
    for (int round = 0; round < rounds; ++round) {
        auto add = [round, rounds](const std::string& name, void (*run)(benchmark::State&)) {
            const std::string named = rounds > 1 ? name + "/round:" + std::to_string(round + 1) : name;
            benchmark::RegisterBenchmark(named.c_str(), run)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        };
        std::vector<std::pair<std::string, void (*)(benchmark::State&)>> runs{
            {"BM_SideBySide16x20", BM_SideBySide16x20},
            {"BM_RawRelay16x20", BM_RawRelay16x20},
            {"BM_RawRelayInThread16x20", BM_RawRelayInThread16x20},
            {"BM_Roomd16x20", BM_Roomd16x20}};
        if (baseline) runs.emplace_back("BM_Roomd16x20Baseline", BM_Roomd16x20Baseline);
        if (round % 2 == 1) std::reverse(runs.begin(), runs.end());
        std::vector<std::pair<std::string, void (*)(benchmark::State&)>> idle{
            {"BM_Roomd16x20With7984Idle", BM_Roomd16x20With7984Idle}};
        if (baseline) idle.emplace_back("BM_Roomd16x20With7984IdleBaseline", BM_Roomd16x20With7984IdleBaseline);
        if (round % 2 == 1) std::reverse(idle.begin(), idle.end());
        for (auto& [name, run] : runs) add(name, run);
        for (auto& [name, run] : idle) add(name, run);
    }
    benchmark::RegisterBenchmark("BM_Ratios", BM_Ratios)->Iterations(1);
    return 0;
}
[[maybe_unused]] const int registered = RegisterServerRuns();

}  // namespace

