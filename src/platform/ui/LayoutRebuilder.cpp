#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {
namespace {

template <class T>
std::vector<T*> Active(GameObject* go) {
    std::vector<T*> out;
    for (Component* c : go->GetAllComponents()) {
        auto* t = dynamic_cast<T*>(c);
        if (!t) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
        out.push_back(t);
    }
    return out;
}

void CalculateInputs(GameObject* go, int axis) {
    if (!go->activeInHierarchy()) return;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) CalculateInputs(t->GetChild(i)->gameObject(), axis);
    for (ILayoutElement* e : Active<ILayoutElement>(go)) {
        if (axis == 0) e->CalculateLayoutInputHorizontal();
        else e->CalculateLayoutInputVertical();
    }
}

void SetLayout(GameObject* go, int axis) {
    if (!go->activeInHierarchy()) return;
    auto controllers = Active<ILayoutController>(go);
    // Self controllers size the rectangle before anything places the children.
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](ILayoutController* c) { return dynamic_cast<ILayoutSelfController*>(c) != nullptr; });
    for (ILayoutController* c : controllers) {
        if (axis == 0) c->SetLayoutHorizontal();
        else c->SetLayoutVertical();
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) SetLayout(t->GetChild(i)->gameObject(), axis);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root) return;
    GameObject* go = root->gameObject();
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(go, axis);
        SetLayout(go, axis);
    }
}

}  // namespace engine::ui
