/*
 * Finds the graphics under a pointer for one canvas and reports them topmost first. Raycast starts
 * Visit at the canvas's object; Visit recurses through the children, passing the blocking state
 * down and sharing one depth counter. The hits are then sorted, stamped with the canvas's order
 * and appended to the caller's list. Raycasters are registered with UIService between OnEnable and
 * OnDisable.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIService.h"

namespace engine::ui {

void BaseRaycaster::OnEnable() { UIService::Get().AddRaycaster(this); }

void BaseRaycaster::OnDisable() {
    if (UIService* s = UIService::Find()) s->RemoveRaycaster(this);
}

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    return c ? c->effectiveSortingOrder() : 0;
}

// The root canvas's index in the service's list; 0 also stands for no canvas or a root that is not
// listed.
int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    if (!c) return 0;
    const Canvas* root = c->rootCanvas();
    const auto list = UIService::Get().canvases();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == root) return static_cast<int>(i);
    return 0;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    const Camera* cam = eventCamera();
    int depth = 0;
    std::vector<RaycastResult> hits;
    // Visit ignores canvas groups on the root object, so their effect has to come in through this
    // starting value.
    Visit(*gameObject(), CanvasGroup::AllowsRaycasts(gameObject()), true, depth, eventData.position, cam, hits);
    // Topmost first within this canvas.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.depth > b.depth;
    });
    const int order = c->effectiveSortingOrder();
    for (auto& h : hits) {
        h.module = this;
        h.sortingOrder = order;
        h.screenPosition = eventData.position;
        // Continues from results already in the list: with three present, the first hit here gets
        // 3.
        h.index = static_cast<int>(results.size());
        results.push_back(h);
    }
}

// blocks is passed by value, so a group affects its own subtree and not its siblings; depth is a
// reference, so numbering runs on across the walk.
void GraphicRaycaster::Visit(GameObject& go, bool blocks, bool root, int& depth, Vector2 point, const Camera* cam,
                             std::vector<RaycastResult>& hits) {
    if (!go.activeInHierarchy()) return;
    // The root is exempt because this raycaster would otherwise count as the one that answers,
    // ending the walk at once.
    if (!root) {
        // A nested canvas with its own raycaster answers for itself.
        bool answered = false;
        go.ForEachComponent<GraphicRaycaster>([&](GraphicRaycaster* r) {
            answered = answered || (r->isActiveAndEnabled() && r->canvas() && r->canvas()->enabled());
        });
        if (answered) return;
        go.ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            // A group that ignores its parents can turn blocking back on beneath one that turned
            // it off; otherwise both must block.
            if (g->enabled()) blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
        });
    }
    // Hit tests read the hierarchy only, so the components are walked in place.
    go.ForEachComponent<Graphic>([&](Graphic* g) {
        if (!g->isActiveAndEnabled()) return;
        // Taken before the filters, so graphics that cannot be hit still hold their place in the
        // draw order.
        const int d = depth++;
        if (!blocks || !g->raycastTarget) return;
        if (ignoreReversedGraphics && cam) {
            const Vector3 fwd = g->transform()->forward();
            // Zero means edge-on to the camera, which is skipped like a graphic facing away.
            if (Vector3::Dot(cam->transform()->forward(), fwd) <= 0) return;
        }
        if (!g->Raycast(point, cam)) return;
        RaycastResult r;
        r.gameObject = &go;
        r.depth = d;
        if (cam) {
            // Measured to the graphic's position, not to the point hit on it.
            r.distance = Vector3::Distance(cam->transform()->position(), g->transform()->position());
            r.worldPosition = g->transform()->position();
        }
        hits.push_back(r);
    });
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject(), blocks, false, depth, point, cam, hits);
}

}  // namespace engine::ui
