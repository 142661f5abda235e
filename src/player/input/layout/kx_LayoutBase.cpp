/*
 * Caches a rectangle's placement and does the rectangle arithmetic shared by controls and marks.
 * The cache is filled once, on first use, and afterwards changes only when a caller fetches again
 * or sets it. Scale and render mode are read from the root canvas, so a nested canvas does not
 * affect them.
 */
#include "player/input/layout/kx_LayoutBase.h"

#include "platform/core/Transform.h"

namespace Vantor::Addon::LayoutCustomizer {

LayoutRectData& kx_LayoutBase::ThisRectData() {
    if (!hasData_) {
        data_.Fetch(ThisRectangle());
        hasData_ = true;
    }
    return data_;
}

float kx_LayoutBase::CanvasScale() const {
    const engine::ui::Canvas* canvas = ParentCanvas();
    const engine::ui::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    return root ? root->scaleFactor() : 1.0f;
}

bool kx_LayoutBase::OnOverlayCanvas() const {
    const engine::ui::Canvas* canvas = ParentCanvas();
    const engine::ui::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    return root && root->renderMode == engine::ui::RenderMode::ScreenSpaceOverlay;
}

void kx_LayoutCustomizerUtility::CopyRectProperties(const engine::ui::RectTransform* source,
                                                    engine::ui::RectTransform* target) {
    if (!source || !target) return;
    // Local scale is not part of the copy; a caller that needs it sets it separately, as
    // CalculateLayoutMark does.
    target->SetPivot(source->pivot());
    target->SetAnchors(source->anchorMin(), source->anchorMax());
    target->SetAnchoredPosition(source->anchoredPosition());
    target->transform()->SetRotation(source->transform()->rotation());
    target->SetSizeDelta(source->sizeDelta());
}

void kx_LayoutCustomizerUtility::SetRectanglePivot(engine::ui::RectTransform* rect, engine::Vector2 pivot) {
    if (!rect) return;
    // Size, scale and old pivot are read first, because the shift depends on the pivot before the
    // change. With size 100 by 40, scale 1 and a pivot going from (0, 0) to (0.5, 0.5), the
    // position moves by (50, 20).
    const engine::Vector2 size = rect->rect().size();
    const engine::Vector2 change = pivot - rect->pivot();
    const engine::Vector3 scale = rect->transform()->localScale();
    rect->SetPivot(pivot);
    // The pivot is where the anchored position points: move it with the pivot.
    rect->SetAnchoredPosition(rect->anchoredPosition() +
                              engine::Vector2{change.x * size.x * scale.x, change.y * size.y * scale.y});
}

}  // namespace Vantor::Addon::LayoutCustomizer
