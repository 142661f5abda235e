#pragma once
// Structural checks of Detour tile data read from a file, so a damaged or
// forged file is refused instead of being walked by Detour.

#include <cstddef>
#include <string>

namespace engine::nav_detail {

// Empty when the tile is well formed, else what is wrong with it.
std::string CheckTile(const unsigned char* data, std::size_t size);

}  // namespace engine::nav_detail
