/*
 * Walks from an object up through its parents and folds the settings of the enabled groups it
 * meets into one answer. Nothing is cached, so a changed group counts at the next query. An object
 * with no groups gets alpha 1 and both permissions.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Transform.h"
#include "platform/ui/UIService.h"

namespace engine::ui {
namespace {

// Every selectable asks this each frame, through every parent: the class id
// is read once and compared in place (a component of unknown class is cast).
template <class F>
void ForEachGroup(const GameObject* go, F&& fn) {
    const ComponentTypeId group = ComponentTypeOf<CanvasGroup>();
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        t->gameObject()->ForEachComponent<Component>([&](Component* c) {
            const ComponentTypeId id = c->typeId();
            if (id != group && id != 0) return;
            CanvasGroup* g = id == group ? static_cast<CanvasGroup*>(c) : ComponentCast<CanvasGroup>(c);
            if (!g || !g->enabled()) return;
            fn(*g);
            // Only noted here: the other groups on this object still count, and the climb ends
            // after them.
            stop = stop || g->ignoreParentGroups;
        });
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::OnEnable() { UIService::Get().AddCanvasGroup(this); }

void CanvasGroup::OnDisable() {
    if (UIService* s = UIService::Find()) s->RemoveCanvasGroup(this);
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    // Two nested groups at 0.5 give 0.25, unless the inner one ignores its parents, which gives
    // 0.5.
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    // One group that refuses is enough; a group further up cannot allow it again.
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine::ui
