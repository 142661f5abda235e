#pragma once
// What a customisable control and its mark share: the cached placement, the
// rectangle and the nearest canvas above it.

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/input/layout/LayoutRectData.h"

namespace Vantor::Addon::LayoutCustomizer {

class kx_LayoutBase : public engine::Behaviour {
public:
    // The cached placement, made from the rectangle on first use.
    LayoutRectData& ThisRectData();
    void SetThisRectData(const LayoutRectData& data) {
        data_ = data;
        hasData_ = true;
    }
    engine::ui::RectTransform* ThisRectangle() const { return engine::ui::RectTransform::Of(gameObject()); }
    engine::ui::Canvas* ParentCanvas() const { return engine::ui::FindCanvas(gameObject()); }
    // The scale factor of the canvas above (1 without one).
    float CanvasScale() const;
    // The canvas above is a screen overlay.
    bool OnOverlayCanvas() const;

private:
    LayoutRectData data_;
    bool hasData_ = false;
};

// Rectangle helpers of the customizer.
struct kx_LayoutCustomizerUtility {
    // Pivot, anchors, anchored position, rotation and size.
    static void CopyRectProperties(const engine::ui::RectTransform* source, engine::ui::RectTransform* target);
    // Changes the pivot and shifts the position so the rectangle stays where it is.
    static void SetRectanglePivot(engine::ui::RectTransform* rect, engine::Vector2 pivot);
};

}  // namespace Vantor::Addon::LayoutCustomizer
