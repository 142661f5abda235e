/*
 * Lays out children in a row or column in two steps per axis. CalcAlongAxis combines the
 * children's sizes into group totals, and SetChildrenAlongAxis reads those totals back to divide
 * the real size, so it must run after the calculation for the same axis. Both use ChildSizes and
 * ScaleOf, which keeps the totals and the placement in agreement. Along the layout direction sizes
 * add up; across it the children are sized independently.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/LayoutUtility.h"

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::LayoutInputs(LayoutInputWords& out) const {
    LayoutGroup::LayoutInputs(out);
    out.Add(spacing);
    for (bool b : {childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight, childScaleWidth,
                   childScaleHeight, reverseArrangement})
        out.Add(b);
}

float HorizontalOrVerticalLayoutGroup::ScaleOf(RectTransform* child, int axis) const {
    const bool use = axis == 0 ? childScaleWidth : childScaleHeight;
    return use ? child->transform()->localScale()[axis] : 1.0f;
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool expand,
                                                 float& min, float& preferred, float& flexible) const {
    // An uncontrolled child keeps its own size, so minimum and preferred are equal and it has no
    // flexibility of its own. Forced expansion still gives it a share of at least 1, which widens
    // its slot rather than the child.
    if (!control) {
        min = preferred = child->sizeDelta()[axis];
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True for a column on axis 1 and for a row on axis 0, where children follow one another.
    const bool along = isVertical == (axis == 1);
    const auto children = rectChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        float min, pref, flex;
        ChildSizes(children[i], axis, control, expand, min, pref, flex);
        const float s = ScaleOf(children[i], axis);
        min *= s;
        pref *= s;
        flex *= s;
        // Two children of 100 and 50 with spacing 10 and no padding total 160 along the axis, but
        // 100 across it, where the largest decides.
        if (along) {
            totalMin += min + (i > 0 ? spacing : 0);
            totalPreferred += pref + (i > 0 ? spacing : 0);
            totalFlexible += flex;
        } else {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(pref + pad, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        }
    }
    // Keeps the preferred total from falling below the minimum, so the interpolation range in
    // SetChildrenAlongAxis is never negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform()->rect().size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(childAlignment, axis);
    auto children = rectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const bool along = isVertical == (axis == 1);

    if (!along) {
        const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float min, pref, flex;
            ChildSizes(child, axis, control, expand, min, pref, flex);
            const float s = ScaleOf(child, axis);
            // A flexible child may fill the inner space, others stop at their preferred size. With
            // 200 inside, a minimum of 50 and a preferred size of 120, the result is 200 or 120.
            const float required = Mathf::Clamp(inner, min, flex > 0 ? size : pref);
            const float start = GetStartOffset(axis, required * s);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is shifted within its slot: a slot of 200, a child
                // of 120 and an alignment of 0.5 move it by 40.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    const float totalMin = axis == 0 ? minWidth() : minHeight();
    const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    float flexibleMultiplier = 0;
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With nothing flexible the whole block is aligned instead of stretched. The preferred
        // total includes padding, which is taken off to leave the content size. Otherwise a
        // surplus of 90 over a flexible total of 3 gives 30 per unit.
        if (totalFlexible == 0) pos = GetStartOffset(axis, totalPreferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (totalFlexible > 0) flexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    // Below the preferred total, children shrink by a common fraction: size 150 between totals of
    // 100 and 200 gives 0.5, so a child with 20 and 60 gets 40. Equal totals would divide by zero
    // and leave 0.
    if (totalMin != totalPreferred) minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : children) {
        float min, pref, flex;
        ChildSizes(child, axis, control, expand, min, pref, flex);
        const float s = ScaleOf(child, axis);
        float childSize = Mathf::Lerp(min, pref, minMaxLerp) + flex * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // childSize is unscaled, but the totals were summed with scale, so the scale is applied
        // here for the positions to match them.
        pos += childSize * s + spacing;
    }
}

}  // namespace engine::ui
