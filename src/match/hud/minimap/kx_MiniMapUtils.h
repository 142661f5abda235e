#pragma once
// Minimap look-ups and the viewport-to-panel placement of icons.

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine::ui {
class RectTransform;
}

namespace Vantor {

class kx_MiniMap;

class kx_MiniMapUtils {
public:
    // The minimap with that index among the scene's minimaps, or null.
    static kx_MiniMap* GetMiniMap(int id = 0);
    // A viewport point of the map camera as a position in the panel (its centre is zero).
    static engine::Vector2 CalculateMiniMapPosition(const engine::Vector3& viewportPoint,
                                                    const engine::ui::RectTransform* root);
};

}  // namespace Vantor
