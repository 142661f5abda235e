/*
 * Looks for a map's navigation mesh in the shipped file, then in the cache, and builds one when
 * neither fits. A saved file counts only if its stored hash equals the hash of the current sources
 * and settings. While the baking flag is set that search is bypassed: each load builds, saves and
 * records its result. The flag and the records are thread-local, so turning baking on, loading the
 * maps and taking the records have to happen on one thread.
 */
#include "content/maps/MapNavMesh.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshData.h"

using namespace engine;

namespace content::maps {

namespace {

thread_local bool tBaking = false;
thread_local std::vector<NavMeshBake> tBakes;

bool Exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a failed lookup read as false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The saved mesh at `path` when it was made from the sources with `hash`.
std::shared_ptr<NavMeshData> LoadMatching(const std::string& path, std::uint64_t hash, bool& stale) {
    stale = false;
    auto saved = NavMeshData::Load(path);
    if (saved && saved->sourceHash() == hash) return saved;
    // Separates the two failures for the caller's warning: a file that loaded with another hash is
    // stale, one that did not load is not.
    stale = saved != nullptr;
    return nullptr;
}

MapNavMesh Bake(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings,
                const std::string& shippedPath) {
    MapNavMesh out;
    NavMeshBake bake;
    bake.path = shippedPath;
    out.data = NavMeshBuilder::Build(sources, settings);
    if (out.data) {
        out.origin = NavMeshOrigin::Baked;
        bake.tiles = out.data->tileCount();
        // The order of the && keeps Save from running with an empty path; the mesh is still
        // returned, with written left false.
        bake.written = !shippedPath.empty() && out.data->Save(shippedPath);
        std::error_code ec;
        if (bake.written) bake.bytes = static_cast<std::size_t>(std::filesystem::file_size(shippedPath, ec));
    }
    // Failed builds and saves are recorded too, so the written field tells success, not the number
    // of records.
    tBakes.push_back(bake);
    return out;
}

}  // namespace

const char* NavMeshOriginName(NavMeshOrigin origin) {
    switch (origin) {
        case NavMeshOrigin::Shipped: return "shipped";
        case NavMeshOrigin::Cached: return "cached";
        case NavMeshOrigin::Built: return "built";
        case NavMeshOrigin::Baked: return "baked";
        case NavMeshOrigin::None: break;
    }
    return "none";
}

MapNavMesh LoadMapNavMesh(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings,
                          const std::string& shippedPath, const std::string& cachePath) {
    if (tBaking) return Bake(sources, settings, shippedPath);
    MapNavMesh out;
    const std::uint64_t hash = NavMeshBuilder::Hash(sources, settings);
    bool stale = false;
    if (Exists(shippedPath)) {
        out.data = LoadMatching(shippedPath, hash, stale);
        if (out.data) {
            out.origin = NavMeshOrigin::Shipped;
            return out;
        }
        Debug::LogWarningFormat("NavMesh: the shipped '{0}' {1}; building the map's mesh (bake the maps' meshes again)",
                                shippedPath, stale ? "was baked from other sources or settings" : "cannot be read");
    }
    if (Exists(cachePath)) {
        out.data = LoadMatching(cachePath, hash, stale);
        if (out.data) {
            out.origin = NavMeshOrigin::Cached;
            return out;
        }
        Debug::LogFormat("NavMesh: '{0}' is out of date; building it again", cachePath);
    }
    out.data = NavMeshBuilder::Build(sources, settings);
    // After a failed build data stays null and origin stays None, and the cache file is left as it
    // was.
    if (out.data) {
        out.origin = NavMeshOrigin::Built;
        // The result of Save is not checked, as the mesh in memory is usable either way.
        if (!cachePath.empty()) out.data->Save(cachePath);
    }
    return out;
}

void SetNavMeshBaking(bool on) { tBaking = on; }
bool NavMeshBaking() { return tBaking; }

std::vector<NavMeshBake> TakeNavMeshBakes() {
    std::vector<NavMeshBake> out;
    // The swap leaves the list empty, so a second call in a row returns no records.
    out.swap(tBakes);
    return out;
}

}  // namespace content::maps
