#pragma once
// Structural checks of Detour tile data read from a file, so a damaged or forged file is refused
// instead of being walked by Detour: every field Detour trusts without checking it itself.

#include <cstddef>
#include <string>

namespace engine::nav_detail {

// What a tile must fit: the mesh it is added to.
struct TileFrame {
    int maxPolys = 0;          // polygons a tile may hold (the polygon bits of a reference)
    float origin[3] = {};      // of the tile grid
    float tileWidth = 0, tileHeight = 0;
    int tilesX = 0, tilesZ = 0;  // grid cells that the mesh's bounds cover
    float boundsMin[3] = {}, boundsMax[3] = {};  // of the mesh, already checked finite and bounded
};

// Empty when the tile is well formed, else what is wrong with it.
std::string CheckTile(const unsigned char* data, std::size_t size, const TileFrame& frame);

}  // namespace engine::nav_detail
