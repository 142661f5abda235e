/*
 * Checks a screen point against the masks on an object and its ancestors: the point must lie
 * inside the rectangle of each enabled one, and a null object passes.
 */
#include "platform/ui/Mask.h"

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

bool PassesMasks(const GameObject* go, Vector2 screenPoint, const Camera* camera) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        bool masked = false;
        o->ForEachComponent<Mask>([&](Mask* m) { masked = masked || m->enabled(); });
        o->ForEachComponent<RectMask2D>([&](RectMask2D* m) { masked = masked || m->enabled(); });
        if (!masked) continue;
        auto* rt = o->GetComponent<RectTransform>();
        // A masked object without a RectTransform excludes nothing.
        if (rt && !rt->ContainsScreenPoint(screenPoint, camera)) return false;
    }
    return true;
}

}  // namespace engine::ui
