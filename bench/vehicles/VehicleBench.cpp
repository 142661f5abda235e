// The physics cost of cars: one physics step (0.02 s) of 1, 8 and 32 "Car"
// copies driving at full throttle on Depot in an offline match without bots
// (driving model, wheels, the physics world's step and the match's own frame),
// reported per car; and the step of a remote copy that follows a pose stream
// (reads at 10 a second, a follow every step). Tanks: one "Tank" per physics step in each driving
// mode (default: velocity set directly; real wheels: torque on its twelve wheel colliders), and one
// flying "Tank Shell".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "content/vehicles/CarTemplate.h"
#include "content/vehicles/TankTemplate.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetStream.h"
#include "platform/scene/SceneManager.h"
#include "vehicles/car/kx_CarController.h"
#include "vehicles/sync/kx_VehicleTransformView.h"
#include "vehicles/tank/kx_TankController.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;
namespace V = Vantor::Runtime::Vehicles;

namespace {

constexpr float kStep = 0.02f;

struct Client {
    Engine engine{EngineOptions{1, "", false}};
    std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("vantor-bench-vehicles-" + std::to_string(::getpid()));
    Client() {
        Assets::SetDataDirectory(VANTOR_SOURCE_DIR "/data");
        Application::SetProfileDirectory(profile.string());
        content::RegisterScenes();
        // An offline match on the first map (Depot), as the runner's --offline-match sets it up.
        std::string error;
        const auto scene = Vantor::zt_OfflineModeManager::PrepareOfflineMatch(Vantor::GameMode::TDM, std::nullopt, error);
        // No bots: the frame holds the match's own objects, the local player and the cars.
        Vantor::zt_OfflineModeManager::OfflineModeRoomInfo::WithBots = false;
        SceneManager::LoadScene(scene ? *scene : std::string("Depot"));
        for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);
        Time::SetFixedDeltaTime(kStep);
        if (!Templates::Has(content::vehicles::kCar)) content::vehicles::RegisterVehicleTemplates();
    }
    ~Client() { std::filesystem::remove_all(profile); }
    // `count` cars in rows across the open middle of the map, all heading the same way.
    std::vector<V::kx_CarController*> Cars(int count) {
        std::vector<V::kx_CarController*> cars;
        for (int i = 0; i < count; ++i) {
            const Vector3 at(-24.0f + 6.0f * static_cast<float>(i % 8), 0.2f, -28.0f + 7.0f * static_cast<float>(i / 8));
            GameObject* car = Templates::Instantiate(content::vehicles::kCar, at, Quaternion::identity());
            car->SetActive(true);
            cars.push_back(car->GetComponent<V::kx_CarController>());
        }
        engine.Tick(kStep);
        return cars;
    }
};

void BM_CarsDriving(benchmark::State& state) {
    Client client;
    const std::vector<V::kx_CarController*> cars = client.Cars(static_cast<int>(state.range(0)));
    int steps = 0;
    for (auto _ : state) {
        for (V::kx_CarController* car : cars) car->Move(0.2f, 1, 1, 0, false);
        client.engine.Tick(kStep);
        // Back to the start line now and then, so that every car keeps driving.
        if (++steps % 200 == 0) {
            state.PauseTiming();
            for (std::size_t i = 0; i < cars.size(); ++i)
                cars[i]->transform()->SetPositionAndRotation(
                    Vector3(-24.0f + 6.0f * static_cast<float>(i % 8), 0.2f, -28.0f + 7.0f * static_cast<float>(i / 8)),
                    Quaternion::identity());
            state.ResumeTiming();
        }
    }
    state.counters["per car"] = benchmark::Counter(static_cast<double>(cars.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CarsDriving)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_RemoteCopyFollowing(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    GameObject* copy = GameObject::Create("Copy");
    auto* view = copy->AddComponent<V::kx_VehicleTransformView>();
    Vector3 at;
    int steps = 0;
    for (auto _ : state) {
        if (steps++ % 5 == 0) {
            at += Vector3(1, 0, 0.5f);
            net::NetStream stream = net::NetStream::ForReading({net::NetValue(at), net::NetValue(Vector3(1, 0, 0.5f)),
                                                      net::NetValue(Quaternion::Euler(0, 10.0f * static_cast<float>(steps % 36), 0))});
            view->OnSerializeView(stream, net::MessageInfo{});
        }
        view->Follow(kStep, 10);
        benchmark::DoNotOptimize(copy->transform()->localPosition());
    }
}
BENCHMARK(BM_RemoteCopyFollowing)->Unit(benchmark::kNanosecond);

// One tank driving at full throttle with a slight turn, in the default mode (0) or on real wheels (1).
void BM_TankDriving(benchmark::State& state) {
    Client client;
    const bool realWheels = state.range(0) == 1;
    const Vector3 start(24, 0.2f, -28);
    GameObject* object = Templates::Instantiate(content::vehicles::kTank, start, Quaternion::identity());
    auto* tank = object->GetComponent<V::kx_TankController>();
    tank->realWheels = realWheels;
    object->SetActive(true);
    client.engine.Tick(kStep);
    int steps = 0;
    for (auto _ : state) {
        tank->Move(1, 0.2f);
        client.engine.Tick(kStep);
        if (++steps % 200 == 0) {
            state.PauseTiming();
            object->transform()->SetPositionAndRotation(start, Quaternion::identity());
            state.ResumeTiming();
        }
    }
    state.SetLabel(realWheels ? "real wheels" : "default mode");
}
BENCHMARK(BM_TankDriving)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One shell in flight across the open map (a new one when it is gone), per physics step.
void BM_TankShellFlying(benchmark::State& state) {
    Client client;
    Ref<GameObject> shell;
    for (auto _ : state) {
        if (!shell) {
            state.PauseTiming();
            shell = Templates::Instantiate(content::vehicles::kTankShell, Vector3(-30, 30, -30),
                                           Quaternion::LookRotation(Vector3(1, 0, 1)));
            if (auto* body = shell->GetComponent<Rigidbody>()) body->SetUseGravity(false);
            if (auto* body = shell->GetComponent<Rigidbody>()) body->SetVelocity(Vector3(1, 0, 1).normalized() * 20);
            state.ResumeTiming();
        }
        client.engine.Tick(kStep);
    }
}
BENCHMARK(BM_TankShellFlying)->Unit(benchmark::kMicrosecond);

}  // namespace
