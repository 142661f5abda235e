#pragma once
// The combined layout sizes of an element from all its layout components.

#include "platform/ui/RectTransform.h"

namespace engine::ui {

struct LayoutUtility {
    static float GetMinSize(const RectTransform* rt, int axis);
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    // Excluded from its parent's layout (inactive, or a LayoutElement says so).
    static bool IgnoresLayout(const RectTransform* rt);
};

}  // namespace engine::ui
