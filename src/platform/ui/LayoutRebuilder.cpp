/*
 * Runs layout passes and decides which rectangles need one. Rebuild does each axis in two walks,
 * inputs from the leaves up and placement from the root down, both skipping inactive objects. The
 * marking functions climb from a changed rectangle to the topmost group that places it and hand
 * that root to UIService. Marks asked for while a rebuild is running are dropped, since placing
 * children changes rectangles too.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/Transform.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIService.h"

namespace engine::ui {
namespace {

// Components that are not Behaviours always take part; Behaviours when active and enabled.
bool TakesPart(Component* c) { return !c->isBehaviour() || static_cast<Behaviour*>(c)->isActiveAndEnabled(); }

void CalculateInputs(GameObject* go, int axis) {
    if (!go->activeInHierarchy()) return;
    Transform* t = go->transform();
    // Children come first, so a group that adds up its children's sizes reads values already
    // computed for this axis.
    for (int i = 0; i < t->childCount(); ++i) CalculateInputs(t->GetChild(i)->gameObject(), axis);
    go->ForEachComponent<ILayoutElement>([&](ILayoutElement* e, Component* c) {
        if (!TakesPart(c)) return;
        if (axis == 0) e->CalculateLayoutInputHorizontal();
        else e->CalculateLayoutInputVertical();
    });
}

void SetLayout(GameObject* go, int axis) {
    if (!go->activeInHierarchy()) return;
    // Self controllers size the rectangle before anything places the children.
    const auto run = [axis](ILayoutController* c) {
        if (axis == 0) c->SetLayoutHorizontal();
        else c->SetLayoutVertical();
    };
    go->ForEachComponent<ILayoutSelfController>([&](ILayoutSelfController* s, Component* c) {
        if (TakesPart(c)) run(s);
    });
    go->ForEachComponent<ILayoutController>([&](ILayoutController* l, Component* c) {
        // A self controller is an ILayoutController as well, so this walk can meet it again; the
        // cast keeps it from running twice.
        if (TakesPart(c) && !ComponentCast<ILayoutSelfController>(c)) run(l);
    });
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) SetLayout(t->GetChild(i)->gameObject(), axis);
}

// An active, enabled layout group places this rectangle's children.
bool HasActiveGroup(const RectTransform* rt) {
    if (!rt->gameObject()->activeInHierarchy()) return false;
    bool any = false;
    rt->gameObject()->ForEachComponent<LayoutGroup>([&](LayoutGroup* g) { any = any || g->isActiveAndEnabled(); });
    return any;
}

bool HasActiveController(const RectTransform* rt) {
    bool any = false;
    rt->gameObject()->ForEachComponent<ILayoutController>([&](ILayoutController*, Component* c) {
        any = any || TakesPart(c);
    });
    return any;
}

// The UI of the current client when a mark can be taken.
UIService* Marking() {
    UIService* s = UIService::Find();
    return s && !s->rebuildingLayout() ? s : nullptr;
}

}  // namespace

bool LayoutRebuilder::TakesPartInLayout(const RectTransform* rect) {
    const RectTransform* parent = rect->parentRect();
    return (parent && HasActiveGroup(parent)) || HasActiveController(rect);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    UIService* s = rect ? Marking() : nullptr;
    if (!s) return;
    RectTransform* root = rect;
    // The climb stops at the first parent without an active group: in A > B > C > rect, with
    // groups on A and B but none on C, the root stays rect.
    for (RectTransform* p = rect->parentRect(); p && HasActiveGroup(p); p = p->parentRect()) root = p;
    if (root == rect && !HasActiveController(rect)) return;
    s->MarkLayoutRoot(root);
}

void LayoutRebuilder::MarkRectChanged(RectTransform* rect) {
    UIService* s = rect ? Marking() : nullptr;
    if (!s) return;
    MarkLayoutForRebuild(rect);
    // Marked even when the call above found a root higher up or none at all.
    s->MarkLayoutRoot(rect);  // whatever lays out below it sees a new size
}

void LayoutRebuilder::SourceEnabled(Behaviour* owner, ILayoutSource* source) {
    UIService& s = UIService::Get();
    s.AddLayoutSource(owner, source);
    auto* rt = owner->GetComponent<RectTransform>();
    s.BumpHitGeneration(rt);
    if (rt) MarkLayoutForRebuild(rt);
}

void LayoutRebuilder::SourceDisabled(Behaviour* owner) {
    // Unlike enabling, this accepts that there is no UI: then there is no list or layout to
    // update.
    UIService* s = UIService::Find();
    if (!s) return;
    s->LayoutSourceDisabled(owner);
    auto* rt = owner->GetComponent<RectTransform>();
    s->BumpHitGeneration(rt);
    if (rt) MarkLayoutForRebuild(rt);
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    GameObject* go = root->gameObject();
    // The horizontal axis is finished before vertical inputs are computed, so heights that depend
    // on the final width, such as wrapped text, can use it.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(go, axis);
        SetLayout(go, axis);
    }
}

}  // namespace engine::ui
