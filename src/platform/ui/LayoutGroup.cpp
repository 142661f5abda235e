/*
 * Supplies what concrete layout groups share: registration as a layout source, a digest of the
 * settings and children, the list of children to place, and the arithmetic for positioning them.
 * Axis 0 is horizontal, measured from the left, and axis 1 is vertical, measured from the top.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/Transform.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"

namespace engine::ui {

void LayoutGroup::OnEnable() { LayoutRebuilder::SourceEnabled(this, this); }
void LayoutGroup::OnDisable() { LayoutRebuilder::SourceDisabled(this); }

std::size_t LayoutGroup::LayoutInputs() const {
    std::size_t h = 0;
    MixLayoutInput(h, padding.left);
    MixLayoutInput(h, padding.right);
    MixLayoutInput(h, padding.top);
    MixLayoutInput(h, padding.bottom);
    MixLayoutInput(h, childAlignment);
    const Transform* t = transform();
    MixLayoutInput(h, static_cast<const void*>(t->parent()));
    // Children are mixed in sibling order and the mixing depends on order, so reordering them
    // alters the digest as well as adding, removing or toggling one.
    for (int i = 0; i < t->childCount(); ++i) {
        const GameObject* child = t->GetChild(i)->gameObject();
        MixLayoutInput(h, static_cast<const void*>(child));
        MixLayoutInput(h, child->activeSelf());
    }
    return h;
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
    // Surplus is negative when the content overflows, which moves the start before the padding for
    // any non-zero alignment factor. With width 200, padding 10 on both sides, content 100 and
    // factor 0.5, surplus is 80 and the offset 10 + 40 = 50.
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    if (size < 0) size = child->sizeDelta()[axis];
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

}  // namespace engine::ui
