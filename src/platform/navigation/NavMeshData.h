#pragma once
// A built navigation mesh: the polygons agents walk on, the settings it was
// built with and a hash of its sources. Saved to and loaded from a binary
// file so maps need not rebuild it on every start.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/math/Bounds.h"
#include "platform/navigation/NavMeshTypes.h"

class dtNavMesh;

namespace engine {

class NavMeshData {
public:
    NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, std::uint64_t sourceHash, const Bounds& bounds);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const NavMeshBuildSettings& settings() const { return settings_; }
    std::uint64_t sourceHash() const { return sourceHash_; }
    const Bounds& bounds() const { return bounds_; }
    int tileCount() const;
    int polygonCount() const;

    // Writes the mesh; false (and an error logged) when the file cannot be written.
    bool Save(const std::string& path) const;
    // Reads a mesh; null (and an error logged) when the file is missing, damaged or
    // from another version.
    static std::shared_ptr<NavMeshData> Load(const std::string& path);
    // The same from a file's bytes; `name` says which in the log.
    static std::shared_ptr<NavMeshData> FromBytes(std::span<const unsigned char> bytes, const std::string& name);

    dtNavMesh* mesh() const { return mesh_; }

private:
    dtNavMesh* mesh_;
    NavMeshBuildSettings settings_;
    std::uint64_t sourceHash_;
    Bounds bounds_;
};

}  // namespace engine
