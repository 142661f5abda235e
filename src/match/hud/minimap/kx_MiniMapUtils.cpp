/*
 * Finds a minimap by index and converts map camera viewport points to panel positions. Neither
 * function keeps state.
 */
#include "match/hud/minimap/kx_MiniMapUtils.h"

#include "match/hud/minimap/kx_MiniMap.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace Vantor {

kx_MiniMap* kx_MiniMapUtils::GetMiniMap(int id) {
    const auto maps = engine::FindObjectsOfType<kx_MiniMap>(true);
    // Negative and too large indices both give null, as does a scene without minimaps, so callers
    // must check the result.
    if (id < 0 || static_cast<std::size_t>(id) >= maps.size()) return nullptr;
    return maps[static_cast<std::size_t>(id)];
}

engine::Vector2 kx_MiniMapUtils::CalculateMiniMapPosition(const engine::Vector3& viewportPoint,
                                                          const engine::ui::RectTransform* root) {
    if (!root) return {};
    const engine::Vector2 size = root->sizeDelta();
    // With a 200 by 100 panel, viewport (0.75, 0.5) becomes (50, 0). Nothing is clamped: a point
    // outside 0..1 lands beyond the panel edge.
    return {viewportPoint.x * size.x - size.x * 0.5f, viewportPoint.y * size.y - size.y * 0.5f};
}

}  // namespace Vantor
