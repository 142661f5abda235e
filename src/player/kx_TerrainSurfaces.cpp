/*
 * Finds the alphamap layer with the greatest weight at a world position and uses its index to pick
 * a tag from the surface list.
 */
#include "player/kx_TerrainSurfaces.h"

namespace Vantor {

int kx_TerrainSurfaces::GetMainLayer(const engine::Vector3& position) {
    // The terrain is looked up on first use and kept; while there is none, a later call tries
    // again.
    if (!terrain) terrain = GetComponent<engine::Terrain>();
    engine::Terrain* t = terrain.get();
    if (!t) return 0;
    int x = 0, z = 0;
    t->WorldToAlphamap(position, x, z);
    int best = 0;
    float bestWeight = 0;
    for (int layer = 0; layer < t->alphamapLayers(); ++layer) {
        const float w = t->GetAlphamap(x, z, layer);
        if (w > bestWeight) {
            bestWeight = w;
            best = layer;
        }
    }
    return best;
}

std::string kx_TerrainSurfaces::GetSurfaceTag(const engine::Vector3& position) {
    const int layer = GetMainLayer(position);
    // The layer index is the position in the list; an entry's terrainLayer field plays no part in
    // the choice.
    if (layer < 0 || layer >= static_cast<int>(terrainSurfaces.size())) return {};
    return terrainSurfaces[static_cast<std::size_t>(layer)].Tag;
}

}  // namespace Vantor
