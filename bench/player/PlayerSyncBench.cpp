// The player stream of 16 players: the owner's write, a copy's read and the
// copy's interpolation per frame, and the encoded size of one update.

#include <benchmark/benchmark.h>

#include <vector>

#include "content/player/PlayerTemplates.h"
#include "foundation/config/kx_GameData.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkService.h"
#include "platform/net/ValueCodec.h"
#include "platform/net/Wire.h"
#include "player/sync/kx_PlayerNetwork.h"

using namespace engine;
using Vantor::kx_PlayerNetwork;

namespace {
// Times both directions of the player stream and the sampling of the buffers behind smooth
// movement. Match builds an offline room with the players in it, and Write turns one player's
// state into a value array. The write benchmark times that for every player, while the read
// benchmark takes one such array and feeds it to all of them with rising timestamps. Interpolation
// needs no Match: it fills position and rotation buffers directly and only asks them for poses.
constexpr int kPlayers = 16;

struct Match {
    // Game data and templates are set up before the first Instantiate, and the room is created
    // before any player. The ticks let a frame run after each stage.
    Match() {
        Vantor::kx_GameData::RuntimeInitialize();
        content::player::RegisterTemplates();
        net::Network().SetOfflineMode(true);
        net::Network().CreateRoom("bench");
        engine.Tick(0.016f);
        for (int i = 0; i < kPlayers; ++i) {
            GameObject* go = Templates::Instantiate(content::player::kPlayerTeam1,
                                                    Vector3{static_cast<float>(i), 0, 0}, Quaternion::identity());
            players.push_back(go->GetComponent<kx_PlayerNetwork>());
        }
        engine.Tick(0.016f);
    }
    // Although declared below the constructor, the engine is built before its body runs. The
    // vector holds plain pointers and owns none of the players.
    Engine engine{EngineOptions{1, "", false}};
    std::vector<kx_PlayerNetwork*> players;
};

// OnSerializeView serves both directions; the kind of stream passed in decides whether it writes
// or reads.
net::NetArray Write(kx_PlayerNetwork* p) {
    auto stream = net::NetStream::ForWriting();
    p->OnSerializeView(stream, net::MessageInfo{});
    return stream.Take();
}

void BM_StreamWrite16(benchmark::State& state) {
    Match m;
    for (auto _ : state)
        for (auto* p : m.players) benchmark::DoNotOptimize(Write(p));
    state.SetItemsProcessed(state.iterations() * kPlayers);
    // The size is taken once from the first player after the loop, so encoding to bytes is not
    // part of the measured time.
    net::WireWriter w;
    net::WriteArray(w, Write(m.players[0]));
    state.counters["bytes_per_update"] = static_cast<double>(w.size());
}
BENCHMARK(BM_StreamWrite16);

void BM_StreamRead16(benchmark::State& state) {
    Match m;
    const net::NetArray update = Write(m.players[0]);
    double time = 0;
    for (auto _ : state) {
        // Each round is 0.1 s later than the last, so every player sees a newer update, as at ten
        // updates a second.
        time += 0.1;
        for (auto* p : m.players) {
            // Each player gets a fresh stream, so each read starts at the first value of the
            // update.
            auto stream = net::NetStream::ForReading(update);
            net::MessageInfo info;
            info.timestamp = time;
            p->OnSerializeView(stream, info);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_StreamRead16);

void BM_Interpolate16(benchmark::State& state) {
    std::vector<Vantor::kx_PositionSync> positions(kPlayers);
    std::vector<Vantor::kx_RotationSync> rotations(kPlayers);
    // Eight samples 0.1 s apart cover 0 to 0.7 s, with 1 m and 10 degrees between neighbours.
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < kPlayers; ++i) {
            positions[static_cast<std::size_t>(i)].Push(Vector3{static_cast<float>(k), 0, static_cast<float>(i)}, k * 0.1);
            rotations[static_cast<std::size_t>(i)].Push(Quaternion::Euler(0, 10.0f * static_cast<float>(k), 0), k * 0.1);
        }
    double now = 0.2;
    for (auto _ : state) {
        // The clock runs from 0.2 to about 0.81 and starts over, so queries fall between samples
        // and also just past the newest one at 0.7.
        now = now > 0.8 ? 0.2 : now + 0.016;
        for (int i = 0; i < kPlayers; ++i) {
            benchmark::DoNotOptimize(positions[static_cast<std::size_t>(i)].Evaluate(now));
            benchmark::DoNotOptimize(rotations[static_cast<std::size_t>(i)].Evaluate(now));
        }
    }
    state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_Interpolate16);

}  // namespace
