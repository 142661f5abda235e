#pragma once
// Hits the graphics of its canvas (and of nested canvases without a raycaster
// of their own) whose rectangle contains the pointer, skipping graphics that
// are not raycast targets, lie under a canvas group that blocks nothing, or
// are clipped by a mask. Depth is the draw order: later in the hierarchy is
// drawn later, on top.

#include "platform/ui/BaseRaycaster.h"

namespace engine::ui {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
public:
    // Skip graphics facing away from the camera.
    bool ignoreReversedGraphics = true;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    // Root canvases draw in the order they were enabled.
    int renderOrderPriority() const override;
    Canvas* canvas() const;

private:
    void Visit(GameObject& go, bool blocks, bool root, int& depth, Vector2 point, const Camera* cam,
               std::vector<RaycastResult>& hits);
};

}  // namespace engine::ui
