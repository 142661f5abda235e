/*
 * Finds the canvases above an object and fits a screen-space root to the screen. Which canvas is
 * the root is worked out from the parents on every call, so enabling, disabling or reparenting a
 * canvas takes effect at once with nothing to refresh. Nested canvases take their render mode,
 * event camera and, unless overridden, sorting order from that root.
 */
#include "platform/ui/Canvas.h"

#include "platform/app/Display.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UIService.h"

namespace engine::ui {

Canvas* FindCanvas(const GameObject* go) {
    // Starts at the object itself, so a canvas's own object finds that canvas. Disabled canvases
    // are passed over, and null comes back for a null object or when no enabled canvas is found.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        Canvas* found = nullptr;
        t->gameObject()->ForEachComponent<Canvas>([&](Canvas* c) {
            if (!found && c->enabled()) found = c;
        });
        if (found) return found;
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !FindCanvas(p->gameObject());
}

// Keeps overwriting the result while climbing, so the outermost enabled canvas wins; with none
// above, the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* p = transform()->parent(); p; p = p->parent())
        p->gameObject()->ForEachComponent<Canvas>([&](Canvas* c) {
            if (c->enabled()) root = c;
        });
    return root;
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    return rootCanvas()->sortingOrder;
}

// Null on screen space, where screen points already are canvas space. A world-space root without a
// camera of its own falls back to the main one.
Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) return nullptr;
    if (Camera* c = root->worldCamera.get()) return c;
    return Camera::main();
}

Rect Canvas::pixelRect() const {
    if (isScreenSpace()) return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return rectTransform()->WorldRect();
}

void Canvas::UpdateRootPlacement() {
    UpdateRootPlacement({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

void Canvas::UpdateRootPlacement(Vector2 screen) {
    RectTransform* rt = rectTransform();
    // Nested and world-space canvases keep their own placement; only their rectangles are brought
    // up to date.
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) {
        rt->ForceUpdateRectTransforms();
        return;
    }
    const float w = screen.x;
    const float h = screen.y;
    Transform* t = transform();
    // Written only where they differ: a write marks every pose below stale.
    const Quaternion& q = t->localRotation();
    if (q.x != 0 || q.y != 0 || q.z != 0 || q.w != 1) t->SetLocalRotation(Quaternion::identity());
    const Vector3& s = t->localScale();
    if (s.x != scaleFactor_ || s.y != scaleFactor_ || s.z != 1) t->SetLocalScale({scaleFactor_, scaleFactor_, 1});
    const Vector3 at{w * 0.5f, h * 0.5f, 0};
    const Vector3 p = t->position();
    if (p.x != at.x || p.y != at.y || p.z != at.z) t->SetPosition(at);
    // Size times scale gives back the screen: 1600 x 900 at factor 2 makes a rectangle of 800 x
    // 450 units.
    rt->SetAnchorsPivotAndSize({0, 0}, {0, 0}, {0.5f, 0.5f}, {w / scaleFactor_, h / scaleFactor_});
}

void Canvas::ForceUpdateCanvases() { UIService::Get().UpdateCanvases(); }

void Canvas::OnEnable() {
    UIService::Get().AddCanvas(this);
    if (isRootCanvas()) UpdateRootPlacement();
    LayoutRebuilder::MarkRectChanged(rectTransform());  // laid out whole at the next update
}

void Canvas::OnDisable() {
    if (UIService* s = UIService::Find()) s->RemoveCanvas(this);
}

}  // namespace engine::ui
