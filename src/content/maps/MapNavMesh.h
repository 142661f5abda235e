#pragma once
// A map's navigation mesh: the one baked ahead of time and shipped beside the
// map file (data/maps/<map>.navmesh) when it was baked from the same sources
// and settings, else the one cached in the profile, else built with Recast
// (and cached). The bake tool turns on baking: every map then builds its mesh
// and writes it where it ships.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshTypes.h"

namespace engine {
class NavMeshData;
}

namespace content::maps {

// Where a map's navigation mesh came from (the word in the map's summary line).
enum class NavMeshOrigin { None, Shipped, Cached, Built, Baked };
const char* NavMeshOriginName(NavMeshOrigin origin);

struct MapNavMesh {
    std::shared_ptr<engine::NavMeshData> data;
    NavMeshOrigin origin = NavMeshOrigin::None;
};

// The mesh for `sources` and `settings`: from `shippedPath` (empty: the map ships none) when
// its hash matches, else from `cachePath` when that matches, else built and saved to
// `cachePath`. A shipped file that is stale or damaged is skipped with a warning. While
// baking, always built and written to `shippedPath`.
MapNavMesh LoadMapNavMesh(const std::vector<engine::NavMeshBuildSource>& sources,
                          const engine::NavMeshBuildSettings& settings, const std::string& shippedPath,
                          const std::string& cachePath);

// One mesh written while baking.
struct NavMeshBake {
    std::string path;
    int tiles = 0;
    std::size_t bytes = 0;
    bool written = false;
};

// Baking on this thread: maps loaded meanwhile build their meshes and write them where they ship.
void SetNavMeshBaking(bool on);
bool NavMeshBaking();
// The meshes written since the last call.
std::vector<NavMeshBake> TakeNavMeshBakes();

}  // namespace content::maps
