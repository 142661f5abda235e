/*
 * Resizes its own rectangle along each axis to the size the layout utility reports, and registers
 * as a layout source while enabled.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::OnEnable() { LayoutRebuilder::SourceEnabled(this, this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::SourceDisabled(this); }

// Both fit modes are reported as this component's layout inputs; a new setting that affects Fit
// belongs here as well.
void ContentSizeFitter::LayoutInputs(LayoutInputWords& out) const {
    out.Add(horizontalFit);
    out.Add(verticalFit);
}

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    // An unconstrained axis keeps whatever size it has.
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

}  // namespace engine::ui
