/*
 * Gives the layout this group's settings, gathers the children that take part, and turns padding
 * and alignment into positions for them. Enabling and disabling go through LayoutRebuilder, which
 * marks the layout. The placing helpers work on one axis at a time, with 0 for horizontal and 1
 * for vertical.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/Transform.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"

namespace engine::ui {

void LayoutGroup::OnEnable() { LayoutRebuilder::SourceEnabled(this, this); }
void LayoutGroup::OnDisable() { LayoutRebuilder::SourceDisabled(this); }

void LayoutGroup::LayoutInputs(LayoutInputWords& out) const {
    out.Add(padding.left);
    out.Add(padding.right);
    out.Add(padding.top);
    out.Add(padding.bottom);
    out.Add(childAlignment);
    const Transform* t = transform();
    out.Add(static_cast<const void*>(t->parent()));
    // Children are added in sibling order with their active flag, so reordering, adding or
    // toggling one changes the words.
    for (int i = 0; i < t->childCount(); ++i) {
        const GameObject* child = t->GetChild(i)->gameObject();
        out.Add(static_cast<const void*>(child));
        out.Add(child->activeSelf());
    }
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* rt = t->GetChild(i)->gameObject()->GetComponent<RectTransform>();
        if (rt && !LayoutUtility::IgnoresLayout(rt)) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = rectTransform()->rect().size()[axis];
    const float surplus = available - required;
    // With width 200, padding 10 left and 20 right and content 100, the surplus is 70; an
    // alignment factor of 0.5 gives 10 + 35 = 45.
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    if (size < 0) size = child->sizeDelta()[axis];
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

}  // namespace engine::ui
