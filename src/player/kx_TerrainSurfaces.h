#pragma once
// The surfaces of a terrain by its painted layers: a footstep on the terrain
// takes the tag of the layer that weighs most under the foot.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "platform/render/Terrain.h"

namespace Vantor {

class kx_TerrainSurfaces : public engine::Behaviour {
public:
    struct TerrainSurface {
        std::string Tag;
        std::string MainTexture;
        int terrainLayer = 0;
    };

    std::vector<TerrainSurface> terrainSurfaces;
    engine::Ref<engine::Terrain> terrain;

    // The tag of the heaviest layer at the position (the lower layer on ties,
    // layer 0 when all weigh 0); empty for a layer past the surface list.
    std::string GetSurfaceTag(const engine::Vector3& position);
    // The layer index that GetSurfaceTag reads.
    int GetMainLayer(const engine::Vector3& position);
};

}  // namespace Vantor
