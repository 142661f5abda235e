#pragma once
// A terrain's data as the game reads it: its size from the object's position
// and the alpha map that paints its surface layers (per cell, one weight per
// layer). Cells run along x (width) and z (height) from the position.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {

class Terrain : public Behaviour {
public:
    Vector3 size{100, 30, 100};

    // Resizes the alpha map; every weight starts at 0.
    void SetAlphamapResolution(int width, int height, int layers);
    int alphamapWidth() const { return width_; }
    int alphamapHeight() const { return height_; }
    int alphamapLayers() const { return layers_; }
    // Weight of a layer in a cell (0 outside the map).
    float GetAlphamap(int x, int z, int layer) const;
    void SetAlphamap(int x, int z, int layer, float weight);

    // The cell under a world position (clamped to the map).
    void WorldToAlphamap(const Vector3& world, int& x, int& z) const;

private:
    int width_ = 0, height_ = 0, layers_ = 0;
    std::vector<float> weights_;
};

}  // namespace engine
