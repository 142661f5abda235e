/*
 * Reduces the sizes that the layout components on one object report to a single minimum, preferred
 * or flexible size per axis, where axis 0 is width and other values mean height. The size queries
 * hand a getter to Property, which picks the winning value, and the preferred size is then raised
 * to the minimum.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/ui/LayoutElement.h"

namespace engine::ui {
namespace {

// The enabled component with the highest layoutPriority decides, and at equal priority the larger
// value wins. A negative value is skipped before priorities are compared: priority 1 reporting -1
// and priority 0 reporting 30 give 30.
template <class F>
float Property(const RectTransform* rt, float fallback, F&& get) {
    if (!rt) return fallback;
    float best = fallback;
    int bestPriority = -1000000;
    bool found = false;
    rt->gameObject()->ForEachComponent<ILayoutElement>([&](ILayoutElement* e, Component* c) {
        if (c->isBehaviour() && !static_cast<Behaviour*>(c)->isActiveAndEnabled()) return;
        const float v = get(*e);
        if (v < 0) return;
        const int p = e->layoutPriority();
        if (!found || p > bestPriority) {
            best = v;
            bestPriority = p;
            found = true;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    });
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.minWidth(); })
                     : Property(rt, 0, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    const float pref = axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.preferredWidth(); })
                                 : Property(rt, 0, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // A preferred 20 with a minimum of 50 gives 50.
    return std::max(GetMinSize(rt, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : Property(rt, 0, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
    // A null rectangle counts as ignored too.
    if (!rt || !rt->gameObject()->activeInHierarchy()) return true;
    bool ignores = false;
    rt->gameObject()->ForEachComponent<LayoutElement>([&](LayoutElement* e) { ignores |= e->enabled() && e->ignoreLayout; });
    return ignores;
}

}  // namespace engine::ui
