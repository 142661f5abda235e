#pragma once
// Base of the components that place their children: padding, child
// alignment, and the list of children that take part (active, not ignoring
// layout). A group is also a layout element reporting the size its children
// need, so a size fitter can grow the group around them.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

namespace engine::ui {

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController, public ILayoutSource {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Padding, alignment, the parent and the children that may take part.
    void LayoutInputs(LayoutInputWords& out) const override;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float minWidth() const override { return total_[0].min; }
    float preferredWidth() const override { return total_[0].preferred; }
    float flexibleWidth() const override { return total_[0].flexible; }
    float minHeight() const override { return total_[1].min; }
    float preferredHeight() const override { return total_[1].preferred; }
    float flexibleHeight() const override { return total_[1].flexible; }

    RectTransform* rectTransform() const { return RectTransform::Of(gameObject()); }
    // The children that take part, in order.
    std::vector<RectTransform*> rectChildren() const;

protected:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
        total_[axis] = {min, preferred, flexible};
    }
    // Offset from the start edge (left / top) for content of that size along an axis.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child at `pos` from the start edge; size < 0 keeps its size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);

private:
    Totals total_[2];
};

}  // namespace engine::ui
