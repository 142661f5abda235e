// vantor-navbake: builds the navigation mesh of every map in the data folder and
// writes it beside its map file (maps/<map>.navmesh), where the game loads it from
// instead of building it on a player's first start. Run it after editing a map:
//
//   cmake --build build/default --target bake-navmeshes
//
//   vantor-navbake [--data DIR] [MAP...]   bake the named maps (default: every map of DIR/maps)
//   vantor-navbake --help

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/Scenes.h"
#include "content/maps/MapNavMesh.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace fs = std::filesystem;

namespace {

int Usage(bool asked) {
    std::fputs(
        "Usage: vantor-navbake [--data DIR] [MAP...]   bake the maps' navigation meshes into DIR/maps\n"
        "                                              (default DIR: the game's data folder; default MAP: all)\n"
        "       vantor-navbake --help                  show this text\n",
        asked ? stdout : stderr);
    return asked ? 0 : 2;
}

std::vector<std::string> MapsIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    std::vector<std::string> maps;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") return Usage(true);
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage(false);
        } else {
            maps.push_back(arg);
        }
    }

    engine::Engine client{engine::EngineOptions{1, "", false}};
    if (!data.empty()) engine::Engine::Current().GetService<engine::AssetService>().SetDataDirectory(data);
    const fs::path mapsDir = fs::path(engine::Assets::dataDirectory()) / "maps";
    if (maps.empty()) maps = MapsIn(mapsDir);
    if (maps.empty()) {
        std::fprintf(stderr, "vantor-navbake: no maps in '%s'\n", mapsDir.string().c_str());
        return 1;
    }
    // A profile of its own: nothing of the player's is read or written.
    const fs::path profile = fs::temp_directory_path() / ("vantor-navbake-" + std::to_string(::getpid()));
    engine::Application::SetProfileDirectory(profile.string());
    content::RegisterScenes();
    content::maps::SetNavMeshBaking(true);

    int failed = 0;
    for (const std::string& map : maps) {
        const bool loaded = engine::SceneManager::LoadScene(map);
        if (loaded) client.Tick(1.0f / 60.0f);
        const std::vector<content::maps::NavMeshBake> bakes = content::maps::TakeNavMeshBakes();
        if (!loaded || bakes.size() != 1 || !bakes.front().written) {
            std::fprintf(stderr, "vantor-navbake: %s: no navigation mesh was written\n", map.c_str());
            ++failed;
            continue;
        }
        std::printf("%s: %d tiles, %zu bytes -> %s\n", map.c_str(), bakes.front().tiles, bakes.front().bytes,
                    bakes.front().path.c_str());
    }
    content::maps::SetNavMeshBaking(false);
    std::error_code ec;
    fs::remove_all(profile, ec);
    return failed == 0 ? 0 : 1;
}
