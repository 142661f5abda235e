// Zombie waves on Compound, two clients of one in-process room: the master's
// frame with 10, 30 and 60 living zombies chasing four players (their agents
// on the navigation mesh, their bodies' animators, root motion and sounds,
// and their stream writes), and the other client's frame mirroring 30
// (smoothing the streamed zombies, animating their bodies). Milliseconds per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "modes/zombies/kx_ZombieAIAgent.h"
#include "modes/zombies/kx_ZombieSpawnPoint.h"
#include "modes/zombies/kx_ZombieWaveSurvival.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/net/InProcessServer.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/ClientHarness.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A room with two clients on one server: client 0 creates it and spawns the zombies, client 1
// joins and receives them over the network. The constructor does all of the setup, so a benchmark
// only has to call Frame in its loop and Zombies at the end.
class ZombieRoom {
public:
    explicit ZombieRoom(int zombies) {
        dir_ = std::filesystem::temp_directory_path() / ("vantor-zombie-bench-" + std::to_string(::getpid()));
        HarnessOptions options;
        // Runs per client with that client's engine. It reads dir_ and server_, so both must be
        // set before the harness is made: server_ by its initializer, dir_ by the first line of
        // the constructor. Separate directories keep the clients' preferences and profiles apart,
        // while the shared server lets them meet in one room.
        options.setup = [this](int i, Engine& e) {
            const auto dir = dir_ / std::to_string(i);
            std::filesystem::create_directories(dir);
            PlayerPrefs::SetDirectory(dir.string());
            Application::SetProfileDirectory(dir.string());
            auto& net = e.GetService<net::NetworkService>();
            // The server has to be chosen before Connect is called below.
            net.UseServer(server_);
            net.SetNickName("p" + std::to_string(i));
            Vantor::kx_GameData::RuntimeInitialize();
            if (auto* data = Vantor::kx_GameData::Instance()) data->lobbyJoinMethod = Vantor::LobbyJoinMethod::DirectToMap;
            content::RegisterScenes();
        };
        harness_ = std::make_unique<ClientHarness>(2, options);
        harness_->RunAll([](int, Engine&) { net::Network().Connect(); });
        // The frames stepped after each network call or scene load give it time to take effect,
        // because the next step depends on it: connect, create, load on client 0, then join and
        // load on client 1.
        harness_->StepFrames(10);
        harness_->Run(0, [](Engine&) {
            net::RoomOptions room;
            room.customRoomProperties = {{"rGm", net::NetValue("ZM")}, {"rG", net::NetValue(std::int32_t{9})},
                                         {"rTr", net::NetValue(std::int32_t{600})}};
            net::Network().CreateRoom("arena", room);
        });
        harness_->StepFrames(10);
        harness_->Run(0, [](Engine&) { SceneManager::LoadScene("Compound"); });
        harness_->Run(1, [](Engine&) { net::Network().JoinRoom("arena"); });
        harness_->StepFrames(10);
        harness_->Run(1, [](Engine&) { SceneManager::LoadScene("Compound"); });
        harness_->StepFrames(30);
        // No waves: the bench places the zombies itself and four still players stand in the house.
        harness_->RunAll([](int, Engine&) {
            // Switched off on both clients, or the mode could add zombies of its own and change
            // the measured count.
            if (auto* mode = Vantor::kx_ZombieWaveSurvival::Instance()) mode->SetEnabled(false);
        });
        harness_->Run(0, [zombies](Engine&) {
            auto* mode = Vantor::kx_ZombieWaveSurvival::Instance();
            // The players stand 3 m apart on the x axis, at -4.5, -1.5, 1.5 and 4.5. They are
            // created and entered in allActors on client 0 only, the client that spawns the
            // zombies.
            for (int p = 0; p < 4; ++p) {
                GameObject* player = GameObject::Create("Player " + std::to_string(p));
                player->transform()->SetPosition(Vector3(-4.5f + 3.0f * static_cast<float>(p), 0, 0));
                if (mode) mode->allActors.emplace_back(player->transform());
            }
            auto* points = Vantor::kx_ZombieSpawnPointHandler::Instance();
            // Without a spawn point handler the loop ends at once and no zombie is placed; the
            // zombies counter would then show it.
            for (int z = 0; z < zombies && points; ++z) {
                Transform* at = points->GetSpawnPoint();
                // Instantiated through the network as a room object, so the other client gets its
                // own copy to mirror.
                net::Network().InstantiateRoomObject("Zombie", at->position(), at->rotation());
            }
        });
        // A simulated second lets the spawned zombies reach both clients and start moving before
        // any timing.
        harness_->StepFrames(60);
    }
    ~ZombieRoom() {
        // The harness goes first, so its clients are gone before their directories are deleted.
        // The error_code overload reports a failed deletion without throwing, which a destructor
        // must not do.
        harness_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Advances both clients by one frame but times only the given one. With client 0, index 1 - 0
    // = 1 ticks while the clock is paused, then client 0 ticks with it running. Skipping the other
    // tick would leave the measured client with a peer that stands still.
    void Frame(int client, benchmark::State& state) {
        state.PauseTiming();
        harness_->Run(1 - client, [](Engine& e) { e.Tick(kFrame); });
        state.ResumeTiming();
        harness_->Run(client, [](Engine& e) { e.Tick(kFrame); });
    }
    // Counts the agents in the given client's own world, so for client 1 it tells how many copies
    // arrived.
    int Zombies(int client) {
        return harness_->Get<int>(client, [](Engine&) {
            return static_cast<int>(FindObjectsOfType<Vantor::kx_ZombieAIAgent>().size());
        });
    }

private:
    std::shared_ptr<net::InProcessServer> server_ = net::InProcessServer::Create();
    std::filesystem::path dir_;
    std::unique_ptr<ClientHarness> harness_;
};

void BM_ZombieMasterFrame(benchmark::State& state) {
    ZombieRoom room(static_cast<int>(state.range(0)));
    for (auto _ : state) room.Frame(0, state);
    state.counters["zombies"] = room.Zombies(0);
}
// A fixed 600 iterations make every size cover the same ten simulated seconds, since the load
// changes as the zombies move.
BENCHMARK(BM_ZombieMasterFrame)->Arg(10)->Arg(30)->Arg(60)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_ZombieMirrorFrame(benchmark::State& state) {
    ZombieRoom room(static_cast<int>(state.range(0)));
    // Client 0 ticks untimed before each of these frames, which keeps the zombies moving for
    // client 1 to follow.
    for (auto _ : state) room.Frame(1, state);
    state.counters["zombies"] = room.Zombies(1);
}
BENCHMARK(BM_ZombieMirrorFrame)->Arg(30)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
