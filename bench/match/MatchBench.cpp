// Building the Depot map scene: colliders, match objects and the navigation
// mesh, once built from scratch (no cache) and once read from its cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "content/Scenes.h"
#include "content/maps/MapBuilder.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {

struct Client {
    Engine engine{EngineOptions{1, "", false}};
    std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("vantor-bench-match-" + std::to_string(::getpid()));
    Client() {
        Assets::SetDataDirectory(VANTOR_SOURCE_DIR "/data");
        Application::SetProfileDirectory(profile.string());
        content::RegisterScenes();
    }
    ~Client() { std::filesystem::remove_all(profile); }
    void Load() {
        SceneManager::LoadScene("Depot");
        engine.Tick(1.0f / 60.0f);
    }
};

void BM_BuildDepotCold(benchmark::State& state) {
    Client client;
    for (auto _ : state) {
        std::filesystem::remove(content::maps::NavMeshCachePath("Depot"));
        client.Load();
    }
}
BENCHMARK(BM_BuildDepotCold)->Unit(benchmark::kMillisecond);

void BM_BuildDepotCached(benchmark::State& state) {
    Client client;
    client.Load();  // writes the cache
    for (auto _ : state) client.Load();
}
BENCHMARK(BM_BuildDepotCached)->Unit(benchmark::kMillisecond);

}  // namespace
