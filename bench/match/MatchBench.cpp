// Building the Depot map scene: colliders, match objects and the navigation
// mesh, once built from scratch (no cache) and once read from its cache.
// The minimap's frame: 16 player and 100 item icons placed every frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "content/Scenes.h"
#include "content/hud/MapDisplays.h"
#include "content/maps/MapBuilder.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/hud/kx_MiniMapItem.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {

// The engine member is constructed before the constructor body runs, so the static setters and the
// scene registration find an engine in place. The destructor body deletes the profile directory
// before the members are destroyed.
struct Client {
    Engine engine{EngineOptions{1, "", false}};
    // The process id in the name keeps benchmarks running at the same time from sharing, and
    // deleting, one profile.
    std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("vantor-bench-match-" + std::to_string(::getpid()));
    Client() {
        Assets::SetDataDirectory(VANTOR_SOURCE_DIR "/data");
        Application::SetProfileDirectory(profile.string());
        content::RegisterScenes();
    }
    ~Client() { std::filesystem::remove_all(profile); }
    // One tick follows the load, so a timed Load covers the scene's first frame as well as the
    // call itself.
    void Load() {
        SceneManager::LoadScene("Depot");
        engine.Tick(1.0f / 60.0f);
    }
};

void BM_BuildDepotCold(benchmark::State& state) {
    Client client;
    for (auto _ : state) {
        // Each load leaves a cache behind, so it has to go before every iteration or only the
        // first would build from scratch. Removing a file that does not exist is no error, and the
        // small cost of the deletion is part of the timing.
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

void BM_MiniMapFrame(benchmark::State& state) {
    Engine engine{EngineOptions{1, "", false}};
    GameObject::Create("Update Manager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<ui::Canvas>();
    content::hud::BuildMapDisplays(*hud);
    // The instance is used at once, so BuildMapDisplays must already have created the minimap.
    Vantor::kx_MiniMap* map = Vantor::kx_MiniMap::Instance();
    map->UpdateRate = 1;  // every icon placed on every frame
    GameObject* player = GameObject::Create("Local Player");
    map->SetTarget(player);
    map->ItemPrefabSimple.clear();
    // Indices 0 to 15 become players and 16 to 115 become items; the same test on i picks both the
    // name and the icon type.
    for (int i = 0; i < 116; ++i) {
        GameObject* tracked = GameObject::Create(i < 16 ? "Player" : "Item");
        tracked->transform()->SetPosition({Random::Range(-60.0f, 60.0f), 0, Random::Range(-60.0f, 60.0f)});
        auto* item = tracked->AddComponent<Vantor::kx_MiniMapItem>();
        item->Target = tracked->transform();
        item->m_IconType = i < 16 ? Vantor::kx_MiniMapItem::IconType::Player : Vantor::kx_MiniMapItem::IconType::General;
    }
    // An untimed tick takes the first-frame work of the new objects out of the measurement.
    engine.Tick(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        // The player walks in a circle and turns: every icon moves on the map.
        const float t = static_cast<float>(++frame) / 60.0f;
        // The angle is t in radians on a circle of radius 10, while the yaw turns 30 degrees per
        // second. At frame 60, t is 1: the player stands near (5.4, 0, 8.4) with a yaw of 30.
        player->transform()->SetPositionAndRotation({10 * std::cos(t), 0, 10 * std::sin(t)},
                                                    Quaternion::Euler(0, t * 30, 0));
        engine.Tick(1.0f / 60.0f);
    }
    // Read from the map's own list after the loop, so the figure shows how many items really
    // registered.
    state.counters["icons"] = static_cast<double>(map->miniMapItems.size());
}
BENCHMARK(BM_MiniMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
