/*
 * Stores the points of a line and computes the box around them. Positions are kept as given;
 * useWorldSpace decides only when bounds are computed whether the transform applies to them.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

// A negative count empties the line.
void LineRenderer::SetPositionCount(int count) { positions_.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " out of bounds");
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.GetPosition: index " + std::to_string(index) + " out of bounds");
        return Vector3::zero();
    }
    return positions_[static_cast<std::size_t>(index)];
}

// The list must not view this renderer's own points, since a vector cannot be assigned from a
// range inside itself.
void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform()->position(), Vector3::zero());
    const Transform* t = transform();
    auto place = [&](const Vector3& p) { return useWorldSpace ? p : t->TransformPoint(p); };
    // Starts at the first point, so the origin is not drawn into the box.
    Bounds b(place(positions_[0]), Vector3::zero());
    for (const Vector3& p : positions_) b.Encapsulate(place(p));
    // The wider end counts for the whole line: widths 0.2 and 0.5 with multiplier 2 expand the box
    // by 1. The transform's scale does not affect this width.
    const float w = Mathf::Max(startWidth, endWidth) * widthMultiplier;
    b.Expand(w);
    return b;
}

}  // namespace engine
