#pragma once
// Build sources turned into one triangle soup with a Recast area per triangle.

#include <vector>

#include "platform/math/Bounds.h"
#include "platform/navigation/NavMeshTypes.h"

namespace engine::nav_detail {

struct Soup {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;
    std::vector<unsigned char> areas;  // Recast area: 0 not walkable, else area index + 1
    Bounds bounds;
    bool any = false;
    bool anyWalkable = false;

    int vertexCount() const { return static_cast<int>(verts.size() / 3); }
    int triangleCount() const { return static_cast<int>(tris.size() / 3); }
};

// Adds a source; triangles steeper than `slopeDegrees` are not walkable.
void AddSource(Soup& soup, const NavMeshBuildSource& source, float slopeDegrees);

}  // namespace engine::nav_detail
