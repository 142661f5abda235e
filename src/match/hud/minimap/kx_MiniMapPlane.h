#pragma once
// Minimap pieces with no game logic of their own: the map plane (the level's
// picture or the live image, with the area grid over it) and the mask that
// gives the panel its minimap or full-screen shape.

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace engine {
class Texture;
namespace ui {
class RawImage;
}
}  // namespace engine

namespace Vantor {

class kx_MiniMapPlane : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RawImage> planeImage;
    engine::Ref<engine::GameObject> grid;
    float gridSize = 4;

    void SetUp(std::shared_ptr<engine::Texture> texture, bool showGrid, float areaSize, const engine::Color& tint);
    void SetHeight(float height);
};

class kx_MaskHelper : public engine::Behaviour {
public:
    // The minimap's (round or square) mask and the full-screen one.
    engine::Ref<engine::GameObject> miniMapMask, fullScreenMask;
    bool isFullScreenForm = false;

    void OnChange(bool fullScreen);
};

}  // namespace Vantor
