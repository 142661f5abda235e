#pragma once
// Builds navigation meshes with Recast from world geometry.

#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshData.h"

namespace engine {

struct NavMeshBuilder {
    // The colliders without a body in the loaded scenes on `layerMask`: enabled, solid,
    // not moved by a body. NavMeshModifier components on their objects (or
    // parents) leave them out or give them an area.
    static std::vector<NavMeshBuildSource> CollectSources(int layerMask = -1);

    // Null (and an error logged) when the sources hold no walkable surface.
    static std::shared_ptr<NavMeshData> Build(const std::vector<NavMeshBuildSource>& sources,
                                              const NavMeshBuildSettings& settings);

    // The mesh saved at `path` when it was built from the same sources and
    // settings; otherwise builds it and saves it there.
    static std::shared_ptr<NavMeshData> LoadOrBuild(const std::string& path,
                                                    const std::vector<NavMeshBuildSource>& sources,
                                                    const NavMeshBuildSettings& settings);

    // A fingerprint of sources and settings (what a saved mesh is checked against).
    static std::uint64_t Hash(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings);
};

}  // namespace engine
