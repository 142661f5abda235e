/*
 * Keeps a terrain's layer weights in one flat array and maps world positions to its cells.
 * SetAlphamapResolution sizes the array, and the other methods check or clamp against the counts
 * it stores.
 */
#include "platform/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace engine {

void Terrain::SetAlphamapResolution(int width, int height, int layers) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    layers_ = std::max(0, layers);
    weights_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(layers_), 0.0f);
}

float Terrain::GetAlphamap(int x, int z, int layer) const {
    if (x < 0 || z < 0 || layer < 0 || x >= width_ || z >= height_ || layer >= layers_) return 0;
    // Layers of a cell lie side by side, then cells run along x, then z. With width 4 and 3
    // layers, cell (1, 2) layer 2 is at (2 * 4 + 1) * 3 + 2 = 29.
    return weights_[(static_cast<std::size_t>(z) * width_ + x) * layers_ + layer];
}

void Terrain::SetAlphamap(int x, int z, int layer, float weight) {
    if (x < 0 || z < 0 || layer < 0 || x >= width_ || z >= height_ || layer >= layers_) return;
    weights_[(static_cast<std::size_t>(z) * width_ + x) * layers_ + layer] = weight;
}

void Terrain::WorldToAlphamap(const Vector3& world, int& x, int& z) const {
    const Vector3 local = world - transform()->position();
    // With size.x 100 and width 50, a local x of 37 gives 18.5, so cell 18.
    const float fx = size.x > 0 ? local.x / size.x * static_cast<float>(width_) : 0.0f;
    const float fz = size.z > 0 ? local.z / size.z * static_cast<float>(height_) : 0.0f;
    x = std::clamp(static_cast<int>(std::floor(fx)), 0, std::max(0, width_ - 1));
    z = std::clamp(static_cast<int>(std::floor(fz)), 0, std::max(0, height_ - 1));
}

}  // namespace engine
